/*
 * Builds messages that carry a guide number, and for monitoring also a field name, on top of the
 * shared validation message. The severity factories fix the message type and pass the rest to
 * Create, which makes the shared object through the public constructor. There the reason, source
 * text and position go to the base class, while the guide number and field stay in the derived
 * object. They come back when MessagePrefix is called, which appends them to the base class's
 * prefix, so the reason is passed on without them.
 */
#include "tiss/validation/ValidationMessages.h"

#include <fmt/format.h>

namespace vexa::tiss::validation {

namespace {

// Type name handed to the base constructor as its first argument; it views a string literal, so it
// stays valid for the whole run.
constexpr std::string_view kLoteGuiasValidationMessage = "TLoteGuiasValidationMessage";
constexpr std::string_view kLoteGuiasMonitoramentoValidationMessage =
    "TLoteGuiasMonitoramentoValidationMessage";

// Appends "[label: value]" to a prefix, one blank after what is already there; nothing for an
// empty value.
void AppendPrefixPart(std::string& prefix, std::string_view label, const std::string& value) {
  // An absent number or field leaves the prefix as it was, so no part with an empty value such as
  // "[Guia: ]" is written.
  if (value.empty()) return;
  // The blank only separates: an empty prefix with guide 12 becomes "[Guia: 12]", and "[A]"
  // becomes "[A] [Guia: 12]".
  if (!prefix.empty()) prefix += ' ';
  prefix += fmt::format("[{}: {}]", label, value);
}

}  // namespace

// The by-value strings are moved on, so a caller that gives temporaries pays for no copy here; the
// guide number goes to this class alone and is not passed to the base constructor.
TLoteGuiasValidationMessage::TLoteGuiasValidationMessage(const IValidationPtr& validation,
                                                         TMessageType msgType,
                                                         std::string numeroGuia,
                                                         TMessageText reason, std::string srcText,
                                                         int line, int linePos, int filePos)
    : TValidationMessage(kLoteGuiasValidationMessage, validation, msgType, std::move(reason),
                         std::move(srcText), line, linePos, filePos),
      FNumeroGuia(std::move(numeroGuia)) {}

// The named severity factories below all end here, so the way these messages are allocated is
// decided in one place.
std::shared_ptr<TLoteGuiasValidationMessage> TLoteGuiasValidationMessage::Create(
    const IValidationPtr& validation, TMessageType msgType, std::string numeroGuia,
    TMessageText reason, std::string srcText, int line, int linePos, int filePos) {
  // The strings are moved out here, so numeroGuia, reason and srcText must not be read after this
  // call.
  return std::make_shared<TLoteGuiasValidationMessage>(validation, msgType, std::move(numeroGuia),
                                                       std::move(reason), std::move(srcText), line,
                                                       linePos, filePos);
}

std::shared_ptr<TLoteGuiasValidationMessage> TLoteGuiasValidationMessage::CreateSuccess(
    const IValidationPtr& validation, std::string numeroGuia, TMessageText reason,
    std::string srcText, int line, int linePos, int filePos) {
  // Create is looked up in this class first, so the result is the guide message and keeps its
  // number.
  return Create(validation, xml::mtSuccess, std::move(numeroGuia), std::move(reason),
                std::move(srcText), line, linePos, filePos);
}

std::shared_ptr<TLoteGuiasValidationMessage> TLoteGuiasValidationMessage::CreateInfo(
    const IValidationPtr& validation, std::string numeroGuia, TMessageText reason,
    std::string srcText, int line, int linePos, int filePos) {
  return Create(validation, xml::mtInformation, std::move(numeroGuia), std::move(reason),
                std::move(srcText), line, linePos, filePos);
}

std::shared_ptr<TLoteGuiasValidationMessage> TLoteGuiasValidationMessage::CreateWarn(
    const IValidationPtr& validation, std::string numeroGuia, TMessageText reason,
    std::string srcText, int line, int linePos, int filePos) {
  return Create(validation, xml::mtWarning, std::move(numeroGuia), std::move(reason),
                std::move(srcText), line, linePos, filePos);
}

std::shared_ptr<TLoteGuiasValidationMessage> TLoteGuiasValidationMessage::CreateError(
    const IValidationPtr& validation, std::string numeroGuia, TMessageText reason,
    std::string srcText, int line, int linePos, int filePos) {
  return Create(validation, xml::mtError, std::move(numeroGuia), std::move(reason),
                std::move(srcText), line, linePos, filePos);
}

// Calls the base version by its qualified name, since an unqualified call would recurse into this
// override. The guide part follows whatever the base returns, and is left out when the number is
// empty.
std::string TLoteGuiasValidationMessage::MessagePrefix() const {
  std::string prefix = TValidationMessage::MessagePrefix();
  AppendPrefixPart(prefix, "Guia", FNumeroGuia);
  return prefix;
}

// ---------------------------------------------------------------------------------------------

TLoteGuiasMonitoramentoValidationMessage::TLoteGuiasMonitoramentoValidationMessage(
    const IValidationPtr& validation, TMessageType msgType, std::string campo,
    std::string numeroGuia, TMessageText reason, std::string srcText, int line, int linePos,
    int filePos)
    : TValidationMessage(kLoteGuiasMonitoramentoValidationMessage, validation, msgType,
                         std::move(reason), std::move(srcText), line, linePos, filePos),
      FNumeroGuia(std::move(numeroGuia)),
      FCampo(std::move(campo)) {}

// campo comes before numeroGuia here, and both are strings, so swapped arguments would compile and
// show the field as the guide.
std::shared_ptr<TLoteGuiasMonitoramentoValidationMessage>
TLoteGuiasMonitoramentoValidationMessage::Create(const IValidationPtr& validation,
                                                 TMessageType msgType, std::string campo,
                                                 std::string numeroGuia, TMessageText reason,
                                                 std::string srcText, int line, int linePos,
                                                 int filePos) {
  return std::make_shared<TLoteGuiasMonitoramentoValidationMessage>(
      validation, msgType, std::move(campo), std::move(numeroGuia), std::move(reason),
      std::move(srcText), line, linePos, filePos);
}

std::shared_ptr<TLoteGuiasMonitoramentoValidationMessage>
TLoteGuiasMonitoramentoValidationMessage::CreateInfo(const IValidationPtr& validation,
                                                     std::string campo, std::string numeroGuia,
                                                     TMessageText reason, std::string srcText,
                                                     int line, int linePos, int filePos) {
  return Create(validation, xml::mtInformation, std::move(campo), std::move(numeroGuia),
                std::move(reason), std::move(srcText), line, linePos, filePos);
}

std::shared_ptr<TLoteGuiasMonitoramentoValidationMessage>
TLoteGuiasMonitoramentoValidationMessage::CreateWarn(const IValidationPtr& validation,
                                                     std::string campo, std::string numeroGuia,
                                                     TMessageText reason, std::string srcText,
                                                     int line, int linePos, int filePos) {
  return Create(validation, xml::mtWarning, std::move(campo), std::move(numeroGuia),
                std::move(reason), std::move(srcText), line, linePos, filePos);
}

std::shared_ptr<TLoteGuiasMonitoramentoValidationMessage>
TLoteGuiasMonitoramentoValidationMessage::CreateError(const IValidationPtr& validation,
                                                      std::string campo, std::string numeroGuia,
                                                      TMessageText reason, std::string srcText,
                                                      int line, int linePos, int filePos) {
  return Create(validation, xml::mtError, std::move(campo), std::move(numeroGuia),
                std::move(reason), std::move(srcText), line, linePos, filePos);
}

// The order of the two calls is the order of the text: guide 123 with field x adds "[Guia: 123]
// [Campo: x]" after the base prefix. With no guide number only the field part is added.
std::string TLoteGuiasMonitoramentoValidationMessage::MessagePrefix() const {
  std::string prefix = TValidationMessage::MessagePrefix();
  AppendPrefixPart(prefix, "Guia", FNumeroGuia);
  AppendPrefixPart(prefix, "Campo", FCampo);
  return prefix;
}

}  // namespace vexa::tiss::validation
