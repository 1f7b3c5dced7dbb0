#pragma once

#include <string>
#include <utility>

#include "xml/ValidationMessage.h"

namespace vexa::test {

// A rule of a test's own, for messages of enabled, disabled and required rules.
class TTestRule : public xml::IValidation {
 public:
  TTestRule(std::string name, bool required) : FName(std::move(name)), FRequired(required) {}
  std::string Name() const override { return FName; }
  std::string Description() const override { return FName; }
  bool Required() const override { return FRequired; }

 private:
  std::string FName;
  bool FRequired;
};

}  // namespace vexa::test
