// The main of the test programs: every one runs in a home of its own.
#include <gmock/gmock.h>

#include "support/PrivateHome.h"

int main(int argc, char** argv) {
  const vexa::test::TPrivateHome home;
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
