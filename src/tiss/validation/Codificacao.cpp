#include "tiss/validation/Codificacao.h"

#include "tiss/validation/ValidationUtils.h"
#include "xml/Xml.h"

namespace vexa::tiss::validation {

void TCodificacaoValidation::Check(const binding::IArquivoTissPtr& arquivoTiss) {
  ClearValidationMessages();
  SetValidated();
  for (const auto& error : arquivoTiss->Xml()->EncodingErrors()) {
    AddValidationMessage(ErrorAtPlace(Self(), LoteGuiasOfPlaces(arquivoTiss), error));
  }
}

}  // namespace vexa::tiss::validation
