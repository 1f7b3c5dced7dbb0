#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

// Readable names for the cases of parameterised tests.
namespace vexa::test {

// text as a test name: every run of characters other than ASCII letters and digits becomes one
// underscore, none at either end ("a root, first" -> "a_root_first").
std::string TestName(std::string_view text);

// Names each case after its Label.
struct TNamedByLabel {
  template <class TCase>
  std::string operator()(const testing::TestParamInfo<TCase>& testInfo) const {
    return TestName(testInfo.param.Label);
  }
};

}  // namespace vexa::test
