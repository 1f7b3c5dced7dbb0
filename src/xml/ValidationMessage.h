#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xml/XmlExceptions.h"
#include "xml/XmlMessage.h"

// The messages of the validation rules, each carrying a snapshot of the rule that made it.
namespace vexa::xml {

class IValidationIdentity {
 public:
  virtual ~IValidationIdentity() = default;
  virtual bool Required() const = 0;
  virtual const std::string& Name() const = 0;
  virtual const std::string& Description() const = 0;
};
using IValidationIdentityPtr = std::shared_ptr<const IValidationIdentity>;

// A value snapshot of a rule's identity: later changes to the rule do not reach it.
class TValidationIdentity : public IValidationIdentity {
 public:
  TValidationIdentity(std::string name, std::string description, bool required);
  static std::shared_ptr<TValidationIdentity> Create(std::string name, std::string description,
                                                     bool required);

  bool Required() const override { return FRequired; }
  const std::string& Name() const override { return FName; }
  const std::string& Description() const override { return FDescription; }

 private:
  std::string FName;
  std::string FDescription;
  bool FRequired;
};

// A rule of the rule tree, as its messages see it.
class IValidation {
 public:
  virtual ~IValidation() = default;
  // The dotted rule key, e.g. "tiss.mensagem.hash".
  virtual std::string Name() const = 0;
  // The rule's label as shown to the user.
  virtual std::string Description() const = 0;
  // True when the rule cannot be disabled in the settings.
  virtual bool Required() const { return false; }
  // The identity that a message of the rule keeps: a new snapshot of the three above, unless
  // the rule's identity never changes and it hands every message the same one.
  virtual IValidationIdentityPtr Identity() const;
};
using IValidationPtr = std::shared_ptr<IValidation>;

class IValidationMessage : public virtual IXmlMessage {
 public:
  virtual IValidationIdentityPtr Validation() const = 0;
};
using IValidationMessagePtr = std::shared_ptr<IValidationMessage>;

// A message built without its rule.
class EValidationNotDefinedInMessageException : public EXmlException {
 public:
  explicit EValidationNotDefinedInMessageException(std::string_view messageClass);
};

// A message made by a rule. Every constructor refuses a missing rule with
// EValidationNotDefinedInMessageException naming the class being built.
class TValidationMessage : public TXmlMessage, public IValidationMessage {
 public:
  TValidationMessage(const IValidationPtr& validation, TMessageType msgType, TMessageText reason,
                     std::string srcText, int line, int linePos, int filePos);

  static std::shared_ptr<TValidationMessage> Create(const IValidationPtr& validation,
                                                    TMessageType msgType, TMessageText reason,
                                                    std::string srcText, int line, int linePos,
                                                    int filePos);
  static std::shared_ptr<TValidationMessage> CreateSuccess(const IValidationPtr& validation,
                                                           TMessageText reason, std::string srcText,
                                                           int line, int linePos, int filePos);
  static std::shared_ptr<TValidationMessage> CreateInfo(const IValidationPtr& validation,
                                                        TMessageText reason, std::string srcText,
                                                        int line, int linePos, int filePos);
  static std::shared_ptr<TValidationMessage> CreateWarn(const IValidationPtr& validation,
                                                        TMessageText reason, std::string srcText,
                                                        int line, int linePos, int filePos);
  static std::shared_ptr<TValidationMessage> CreateError(const IValidationPtr& validation,
                                                         TMessageText reason, std::string srcText,
                                                         int line, int linePos, int filePos);

  IValidationIdentityPtr Validation() const override { return FValidationIdentity; }

 protected:
  // messageClass names the most derived class in the refusal of a missing rule.
  TValidationMessage(std::string_view messageClass, const IValidationPtr& validation,
                     TMessageType msgType, TMessageText reason, std::string srcText, int line,
                     int linePos, int filePos);

 private:
  IValidationIdentityPtr FValidationIdentity;
};

// The messages of a rule, in insertion order.
class TValidationMessages {
 public:
  using const_iterator = std::vector<IValidationMessagePtr>::const_iterator;

  void Add(IValidationMessagePtr message) { FItems.push_back(std::move(message)); }
  void AddRange(const TValidationMessages& messages);
  // Removes the first occurrence; false when the message is not in the list.
  bool Remove(const IValidationMessagePtr& message);
  void Clear() { FItems.clear(); }
  std::size_t Count() const { return FItems.size(); }
  const IValidationMessagePtr& operator[](std::size_t index) const { return FItems.at(index); }
  const_iterator begin() const { return FItems.begin(); }
  const_iterator end() const { return FItems.end(); }

  int CountOf(TMessageType msgType) const;
  // Errors and fatal errors; information and warnings count for nothing.
  int ErrorCount() const;
  bool HasError() const { return ErrorCount() > 0; }
  int SuccessCount() const { return CountOf(mtSuccess); }

 private:
  std::vector<IValidationMessagePtr> FItems;
};
using IValidationMessages = TValidationMessages;
using IValidationMessagesPtr = std::shared_ptr<TValidationMessages>;

}  // namespace vexa::xml
