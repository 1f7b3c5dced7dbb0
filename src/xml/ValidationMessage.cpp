/*
 * Ties each message of a rule to the rule's identity and keeps such messages in a list. The Create
 * functions end in the protected constructor, where IdentityOf asks the rule for its identity or
 * refuses a missing rule, so a finished message always had one. The message stores the identity
 * and not the rule, which need not outlive it. The list shares its messages by pointer and counts
 * them afresh at every question.
 */
#include "xml/ValidationMessage.h"

#include <fmt/format.h>

#include <algorithm>

namespace vexa::xml {

namespace {

// Shown to the user as the message type when the public constructor meets a missing rule; a
// subclass passes its own name to the protected constructor instead.
constexpr std::string_view kValidationMessage = "TValidationMessage";

// Runs while the message is being constructed, so a missing rule leaves no half-built message
// behind.
IValidationIdentityPtr IdentityOf(std::string_view messageClass, const IValidationPtr& validation) {
  if (!validation) throw EValidationNotDefinedInMessageException(messageClass);
  return validation->Identity();
}

}  // namespace

EValidationNotDefinedInMessageException::EValidationNotDefinedInMessageException(
    std::string_view messageClass)
    : EXmlException(fmt::format("Validação não definida na mensagem do tipo {}", messageClass)) {}

TValidationIdentity::TValidationIdentity(std::string name, std::string description, bool required)
    : FName(std::move(name)), FDescription(std::move(description)), FRequired(required) {}

std::shared_ptr<TValidationIdentity> TValidationIdentity::Create(std::string name,
                                                                 std::string description,
                                                                 bool required) {
  return std::make_shared<TValidationIdentity>(std::move(name), std::move(description), required);
}

// Two messages of one rule get different identity objects from this default, so compare identities
// by Name and not by pointer.
IValidationIdentityPtr IValidation::Identity() const {
  return TValidationIdentity::Create(Name(), Description(), Required());
}

// ---------------------------------------------------------------------------------------------

TValidationMessage::TValidationMessage(const IValidationPtr& validation, TMessageType msgType,
                                       TMessageText reason, std::string srcText, int line,
                                       int linePos, int filePos)
    : TValidationMessage(kValidationMessage, validation, msgType, std::move(reason),
                         std::move(srcText), line, linePos, filePos) {}

// The base is initialised first and takes over reason and srcText; the rule is checked after that,
// and a refusal destroys the base again.
TValidationMessage::TValidationMessage(std::string_view messageClass,
                                       const IValidationPtr& validation, TMessageType msgType,
                                       TMessageText reason, std::string srcText, int line,
                                       int linePos, int filePos)
    : TXmlMessage(msgType, std::move(reason), std::move(srcText), line, linePos, filePos),
      FValidationIdentity(IdentityOf(messageClass, validation)) {}

std::shared_ptr<TValidationMessage> TValidationMessage::Create(const IValidationPtr& validation,
                                                               TMessageType msgType,
                                                               TMessageText reason,
                                                               std::string srcText, int line,
                                                               int linePos, int filePos) {
  return std::make_shared<TValidationMessage>(validation, msgType, std::move(reason),
                                              std::move(srcText), line, linePos, filePos);
}

std::shared_ptr<TValidationMessage> TValidationMessage::CreateSuccess(
    const IValidationPtr& validation, TMessageText reason, std::string srcText, int line,
    int linePos, int filePos) {
  return Create(validation, mtSuccess, std::move(reason), std::move(srcText), line, linePos,
                filePos);
}

std::shared_ptr<TValidationMessage> TValidationMessage::CreateInfo(const IValidationPtr& validation,
                                                                   TMessageText reason,
                                                                   std::string srcText, int line,
                                                                   int linePos, int filePos) {
  return Create(validation, mtInformation, std::move(reason), std::move(srcText), line, linePos,
                filePos);
}

std::shared_ptr<TValidationMessage> TValidationMessage::CreateWarn(const IValidationPtr& validation,
                                                                   TMessageText reason,
                                                                   std::string srcText, int line,
                                                                   int linePos, int filePos) {
  return Create(validation, mtWarning, std::move(reason), std::move(srcText), line, linePos,
                filePos);
}

// Makes mtError alone. A fatal message has to come from Create with mtFatal, and ErrorCount counts
// both.
std::shared_ptr<TValidationMessage> TValidationMessage::CreateError(
    const IValidationPtr& validation, TMessageText reason, std::string srcText, int line,
    int linePos, int filePos) {
  return Create(validation, mtError, std::move(reason), std::move(srcText), line, linePos, filePos);
}

// ---------------------------------------------------------------------------------------------

void TValidationMessages::AddRange(const TValidationMessages& messages) {
  // By index after reserving, so that adding a list to itself stays valid. The capacity grows
  // geometrically: a list that gains a few messages per guide must not be copied at every guide.
  const std::size_t count = messages.FItems.size();
  const std::size_t needed = FItems.size() + count;
  // With 7 messages in a capacity of 8, adding 3 needs 10 and reserves 16; adding 20 needs 27 and
  // reserves 27.
  if (needed > FItems.capacity()) FItems.reserve(std::max(needed, 2 * FItems.capacity()));
  // The bound is the count taken before the first push_back; reading the size anew would never end
  // when a list is added to itself.
  for (std::size_t i = 0; i < count; ++i) FItems.push_back(messages.FItems[i]);
}

// Compares pointers, not contents: another message with the same text does not match. The messages
// behind the removed one move down by one index.
bool TValidationMessages::Remove(const IValidationMessagePtr& message) {
  auto found = std::find(FItems.begin(), FItems.end(), message);
  if (found == FItems.end()) return false;
  FItems.erase(found);
  return true;
}

int TValidationMessages::CountOf(TMessageType msgType) const {
  // Each entry is dereferenced, so a null message must not be put into the list; Add does not
  // check for it.
  return static_cast<int>(std::count_if(FItems.begin(), FItems.end(), [msgType](const auto& item) {
    return item->MsgType() == msgType;
  }));
}

int TValidationMessages::ErrorCount() const {
  // Walks the list twice: 2 errors, 1 fatal error and 4 warnings give 3.
  return CountOf(mtError) + CountOf(mtFatal);
}

}  // namespace vexa::xml
