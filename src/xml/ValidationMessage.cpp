#include "xml/ValidationMessage.h"

#include <fmt/format.h>

#include <algorithm>

#include "xml/TissExceptions.h"

namespace vexa::tiss::validation {

namespace {

constexpr std::string_view kValidationMessage = "TValidationMessage";
constexpr std::string_view kLoteGuiasValidationMessage = "TLoteGuiasValidationMessage";
constexpr std::string_view kLoteGuiasMonitoramentoValidationMessage =
    "TLoteGuiasMonitoramentoValidationMessage";

IValidationIdentityPtr IdentityOf(std::string_view messageClass, const IValidationPtr& validation) {
  if (!validation) throw EValidationNotDefinedInMessageException(messageClass);
  return TValidationIdentity::Create(validation->Name(), validation->Description(),
                                     validation->Required());
}

// Appends "[label: value]" to a prefix, one blank after what is already there; nothing for an
// empty value.
void AppendPrefixPart(std::string& prefix, std::string_view label, const std::string& value) {
  if (value.empty()) return;
  if (!prefix.empty()) prefix += ' ';
  prefix += fmt::format("[{}: {}]", label, value);
}

}  // namespace

TValidationIdentity::TValidationIdentity(std::string name, std::string description, bool required)
    : FName(std::move(name)), FDescription(std::move(description)), FRequired(required) {}

std::shared_ptr<TValidationIdentity> TValidationIdentity::Create(std::string name,
                                                                 std::string description,
                                                                 bool required) {
  return std::make_shared<TValidationIdentity>(std::move(name), std::move(description), required);
}

// ---------------------------------------------------------------------------------------------

TValidationMessage::TValidationMessage(const IValidationPtr& validation, TMessageType msgType,
                                       std::string reason, std::string srcText, int line,
                                       int linePos, int filePos)
    : TValidationMessage(kValidationMessage, validation, msgType, std::move(reason),
                         std::move(srcText), line, linePos, filePos) {}

TValidationMessage::TValidationMessage(std::string_view messageClass,
                                       const IValidationPtr& validation, TMessageType msgType,
                                       std::string reason, std::string srcText, int line,
                                       int linePos, int filePos)
    : TXmlMessage(msgType, std::move(reason), std::move(srcText), line, linePos, filePos),
      FValidationIdentity(IdentityOf(messageClass, validation)) {}

std::shared_ptr<TValidationMessage> TValidationMessage::Create(const IValidationPtr& validation,
                                                               TMessageType msgType,
                                                               std::string reason,
                                                               std::string srcText, int line,
                                                               int linePos, int filePos) {
  return std::make_shared<TValidationMessage>(validation, msgType, std::move(reason),
                                              std::move(srcText), line, linePos, filePos);
}

std::shared_ptr<TValidationMessage> TValidationMessage::CreateSuccess(
    const IValidationPtr& validation, std::string reason, std::string srcText, int line,
    int linePos, int filePos) {
  return Create(validation, xml::mtSuccess, std::move(reason), std::move(srcText), line, linePos,
                filePos);
}

std::shared_ptr<TValidationMessage> TValidationMessage::CreateInfo(const IValidationPtr& validation,
                                                                   std::string reason,
                                                                   std::string srcText, int line,
                                                                   int linePos, int filePos) {
  return Create(validation, xml::mtInformation, std::move(reason), std::move(srcText), line,
                linePos, filePos);
}

std::shared_ptr<TValidationMessage> TValidationMessage::CreateWarn(const IValidationPtr& validation,
                                                                   std::string reason,
                                                                   std::string srcText, int line,
                                                                   int linePos, int filePos) {
  return Create(validation, xml::mtWarning, std::move(reason), std::move(srcText), line, linePos,
                filePos);
}

std::shared_ptr<TValidationMessage> TValidationMessage::CreateError(
    const IValidationPtr& validation, std::string reason, std::string srcText, int line,
    int linePos, int filePos) {
  return Create(validation, xml::mtError, std::move(reason), std::move(srcText), line, linePos,
                filePos);
}

// ---------------------------------------------------------------------------------------------

TLoteGuiasValidationMessage::TLoteGuiasValidationMessage(const IValidationPtr& validation,
                                                         TMessageType msgType,
                                                         std::string numeroGuia, std::string reason,
                                                         std::string srcText, int line, int linePos,
                                                         int filePos)
    : TValidationMessage(kLoteGuiasValidationMessage, validation, msgType, std::move(reason),
                         std::move(srcText), line, linePos, filePos),
      FNumeroGuia(std::move(numeroGuia)) {}

std::shared_ptr<TLoteGuiasValidationMessage> TLoteGuiasValidationMessage::Create(
    const IValidationPtr& validation, TMessageType msgType, std::string numeroGuia,
    std::string reason, std::string srcText, int line, int linePos, int filePos) {
  return std::make_shared<TLoteGuiasValidationMessage>(validation, msgType, std::move(numeroGuia),
                                                       std::move(reason), std::move(srcText), line,
                                                       linePos, filePos);
}

std::shared_ptr<TLoteGuiasValidationMessage> TLoteGuiasValidationMessage::CreateSuccess(
    const IValidationPtr& validation, std::string numeroGuia, std::string reason,
    std::string srcText, int line, int linePos, int filePos) {
  return Create(validation, xml::mtSuccess, std::move(numeroGuia), std::move(reason),
                std::move(srcText), line, linePos, filePos);
}

std::shared_ptr<TLoteGuiasValidationMessage> TLoteGuiasValidationMessage::CreateInfo(
    const IValidationPtr& validation, std::string numeroGuia, std::string reason,
    std::string srcText, int line, int linePos, int filePos) {
  return Create(validation, xml::mtInformation, std::move(numeroGuia), std::move(reason),
                std::move(srcText), line, linePos, filePos);
}

std::shared_ptr<TLoteGuiasValidationMessage> TLoteGuiasValidationMessage::CreateWarn(
    const IValidationPtr& validation, std::string numeroGuia, std::string reason,
    std::string srcText, int line, int linePos, int filePos) {
  return Create(validation, xml::mtWarning, std::move(numeroGuia), std::move(reason),
                std::move(srcText), line, linePos, filePos);
}

std::shared_ptr<TLoteGuiasValidationMessage> TLoteGuiasValidationMessage::CreateError(
    const IValidationPtr& validation, std::string numeroGuia, std::string reason,
    std::string srcText, int line, int linePos, int filePos) {
  return Create(validation, xml::mtError, std::move(numeroGuia), std::move(reason),
                std::move(srcText), line, linePos, filePos);
}

std::string TLoteGuiasValidationMessage::MessagePrefix() const {
  std::string prefix = TValidationMessage::MessagePrefix();
  AppendPrefixPart(prefix, "Guia", FNumeroGuia);
  return prefix;
}

// ---------------------------------------------------------------------------------------------

TLoteGuiasMonitoramentoValidationMessage::TLoteGuiasMonitoramentoValidationMessage(
    const IValidationPtr& validation, TMessageType msgType, std::string campo,
    std::string numeroGuia, std::string reason, std::string srcText, int line, int linePos,
    int filePos)
    : TValidationMessage(kLoteGuiasMonitoramentoValidationMessage, validation, msgType,
                         std::move(reason), std::move(srcText), line, linePos, filePos),
      FNumeroGuia(std::move(numeroGuia)),
      FCampo(std::move(campo)) {}

std::shared_ptr<TLoteGuiasMonitoramentoValidationMessage>
TLoteGuiasMonitoramentoValidationMessage::Create(const IValidationPtr& validation,
                                                 TMessageType msgType, std::string campo,
                                                 std::string numeroGuia, std::string reason,
                                                 std::string srcText, int line, int linePos,
                                                 int filePos) {
  return std::make_shared<TLoteGuiasMonitoramentoValidationMessage>(
      validation, msgType, std::move(campo), std::move(numeroGuia), std::move(reason),
      std::move(srcText), line, linePos, filePos);
}

std::shared_ptr<TLoteGuiasMonitoramentoValidationMessage>
TLoteGuiasMonitoramentoValidationMessage::CreateInfo(const IValidationPtr& validation,
                                                     std::string campo, std::string numeroGuia,
                                                     std::string reason, std::string srcText,
                                                     int line, int linePos, int filePos) {
  return Create(validation, xml::mtInformation, std::move(campo), std::move(numeroGuia),
                std::move(reason), std::move(srcText), line, linePos, filePos);
}

std::shared_ptr<TLoteGuiasMonitoramentoValidationMessage>
TLoteGuiasMonitoramentoValidationMessage::CreateWarn(const IValidationPtr& validation,
                                                     std::string campo, std::string numeroGuia,
                                                     std::string reason, std::string srcText,
                                                     int line, int linePos, int filePos) {
  return Create(validation, xml::mtWarning, std::move(campo), std::move(numeroGuia),
                std::move(reason), std::move(srcText), line, linePos, filePos);
}

std::shared_ptr<TLoteGuiasMonitoramentoValidationMessage>
TLoteGuiasMonitoramentoValidationMessage::CreateError(const IValidationPtr& validation,
                                                      std::string campo, std::string numeroGuia,
                                                      std::string reason, std::string srcText,
                                                      int line, int linePos, int filePos) {
  return Create(validation, xml::mtError, std::move(campo), std::move(numeroGuia),
                std::move(reason), std::move(srcText), line, linePos, filePos);
}

std::string TLoteGuiasMonitoramentoValidationMessage::MessagePrefix() const {
  std::string prefix = TValidationMessage::MessagePrefix();
  AppendPrefixPart(prefix, "Guia", FNumeroGuia);
  AppendPrefixPart(prefix, "Campo", FCampo);
  return prefix;
}

// ---------------------------------------------------------------------------------------------

void TValidationMessages::AddRange(const TValidationMessages& messages) {
  // By index after reserving, so that adding a list to itself stays valid. The capacity grows
  // geometrically: a list that gains a few messages per guide must not be copied at every guide.
  const std::size_t count = messages.FItems.size();
  const std::size_t needed = FItems.size() + count;
  if (needed > FItems.capacity()) FItems.reserve(std::max(needed, 2 * FItems.capacity()));
  for (std::size_t i = 0; i < count; ++i) FItems.push_back(messages.FItems[i]);
}

bool TValidationMessages::Remove(const IValidationMessagePtr& message) {
  auto found = std::find(FItems.begin(), FItems.end(), message);
  if (found == FItems.end()) return false;
  FItems.erase(found);
  return true;
}

int TValidationMessages::CountOf(TMessageType msgType) const {
  return static_cast<int>(std::count_if(FItems.begin(), FItems.end(), [msgType](const auto& item) {
    return item->MsgType() == msgType;
  }));
}

int TValidationMessages::ErrorCount() const {
  return CountOf(xml::mtError) + CountOf(xml::mtFatal);
}

}  // namespace vexa::tiss::validation
