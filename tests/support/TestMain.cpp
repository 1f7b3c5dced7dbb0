// The main of the test programs: every one runs in a home of its own.
#include <gmock/gmock.h>

#include <optional>
#include <string_view>

#include "support/PrivateHome.h"

namespace {

// A death test's child, which Google Test starts anew through this main, runs in its parent's
// home: it may end with _Exit, which would leave a home of its own behind.
bool IsDeathTestChild(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]).starts_with("--gtest_internal_run_death_test")) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<vexa::test::TPrivateHome> home;
  if (!IsDeathTestChild(argc, argv)) home.emplace();
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
