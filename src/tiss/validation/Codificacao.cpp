/*
 * Turns each encoding error that the document's XML layer holds into one validation message tied
 * to its place.
 */
#include "tiss/validation/Codificacao.h"

#include "tiss/validation/ValidationUtils.h"
#include "xml/Xml.h"

namespace vexa::tiss::validation {

void TCodificacaoValidation::Check(const binding::IArquivoTissPtr& arquivoTiss) {
  ClearValidationMessages();
  SetValidated();
  const auto& errors = arquivoTiss->Xml()->EncodingErrors();
  // The guides are looked up only when there is an error to place.
  const auto guias = errors.empty() ? std::nullopt : GuiasOfPlaces(arquivoTiss);
  for (const auto& error : errors) AddValidationMessage(ErrorAtPlace(Self(), guias, error));
}

}  // namespace vexa::tiss::validation
