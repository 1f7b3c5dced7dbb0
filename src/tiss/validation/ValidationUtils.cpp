/*
 * Prepares what a message needs to point into the file: trimmed source text, a position, and the
 * guide concerned. GuiasOfPlaces yields guides only for a batch message, and ErrorAtPlace takes
 * that optional result to choose between a message that can name a guide and a plain one.
 */
#include "tiss/validation/ValidationUtils.h"

namespace vexa::tiss::validation {

std::string TrimBlanks(std::string_view text) {
  // Without the cast, where char is signed, the bytes of an accented UTF-8 letter would be
  // negative, count as blanks and be cut off.
  const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

TMessageSource SourceOf(const xml::IXmlNodePtr& element) {
  if (!element) return {};
  const xml::TNodePosition& position = element->NodePosition();
  return {TrimBlanks(element->Xml()), static_cast<int>(position.StartLine),
          static_cast<int>(position.StartLinePos)};
}

std::optional<binding::TGuiasByPosition> GuiasOfPlaces(
    const binding::IArquivoTissPtr& arquivoTiss) {
  // Checked first, so that the batch is asked for only in a message that sends one.
  if (arquivoTiss->TipoTransacao() != tmEnvioLoteGuias) return std::nullopt;
  const auto mensagem = std::dynamic_pointer_cast<binding::IMensagemTiss>(arquivoTiss);
  if (!mensagem) return std::nullopt;
  return binding::TGuiasByPosition(mensagem->PrestadorParaOperadora()->LoteGuias()->Guias());
}

IValidationMessagePtr ErrorAtPlace(const IValidationPtr& rule,
                                   const std::optional<binding::TGuiasByPosition>& guias,
                                   const xml::TXmlTextError& error) {
  const int line = static_cast<int>(error.Line);
  const int linePos = static_cast<int>(error.Column);
  const int filePos = static_cast<int>(error.FilePos);
  // A place outside all guides still gives the guide message, with an empty number.
  if (guias) {
    const binding::IGuiaTissPtr guia = guias->At(error.Line, error.Column);
    return TLoteGuiasValidationMessage::CreateError(rule, guia ? guia->NumeroGuia() : std::string(),
                                                    error.Reason, TrimBlanks(error.SrcText), line,
                                                    linePos, filePos);
  }
  return TValidationMessage::CreateError(rule, error.Reason, TrimBlanks(error.SrcText), line,
                                         linePos, filePos);
}

}  // namespace vexa::tiss::validation
