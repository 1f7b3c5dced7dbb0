#pragma once

#include <memory>
#include <string>
#include <vector>

// The summary of a file: captioned groups of captioned, formatted values, shown in list order.
namespace vexa::tiss {

class IInformationValue {
 public:
  virtual ~IInformationValue() = default;
  virtual const std::string& Description() const = 0;
  virtual const std::string& Value() const = 0;
};
using IInformationValuePtr = std::shared_ptr<IInformationValue>;
using TInformationValueList = std::vector<IInformationValuePtr>;

class IInformationGroup {
 public:
  virtual ~IInformationGroup() = default;
  virtual const std::string& Name() const = 0;
  // The group's own items, in order.
  virtual const TInformationValueList& Values() const = 0;
};
using IInformationGroupPtr = std::shared_ptr<IInformationGroup>;
using TInformationGroupList = std::vector<IInformationGroupPtr>;

class TInformationValue final : public IInformationValue {
 public:
  TInformationValue(std::string description, std::string value)
      : FDescription(std::move(description)), FValue(std::move(value)) {}
  const std::string& Description() const override { return FDescription; }
  const std::string& Value() const override { return FValue; }

 private:
  std::string FDescription;
  std::string FValue;
};

// Groups are filled before they are handed out, so AddValue is not part of the interface.
class TInformationGroup final : public IInformationGroup {
 public:
  explicit TInformationGroup(std::string name) : FName(std::move(name)) {}
  const std::string& Name() const override { return FName; }
  const TInformationValueList& Values() const override { return FValues; }
  void AddValue(IInformationValuePtr value) { FValues.push_back(std::move(value)); }
  void AddValue(std::string description, std::string value) {
    AddValue(std::make_shared<TInformationValue>(std::move(description), std::move(value)));
  }

 private:
  std::string FName;
  TInformationValueList FValues;
};

}  // namespace vexa::tiss
