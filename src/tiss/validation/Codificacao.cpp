#include "tiss/validation/Codificacao.h"

#include "tiss/validation/ValidationUtils.h"
#include "xml/Xml.h"

namespace vexa::tiss::validation {

void TCodificacaoValidation::Check(const binding::IArquivoTissPtr& arquivoTiss) {
  ClearValidationMessages();
  SetValidated();
  if (const auto& error = arquivoTiss->Xml()->EncodingError()) {
    AddValidationMessage(ErrorAtPlace(Self(), LoteGuiasOfPlaces(arquivoTiss), *error));
  }
}

}  // namespace vexa::tiss::validation
