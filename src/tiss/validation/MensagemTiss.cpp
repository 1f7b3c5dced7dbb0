/*
 * Fills the root rule of a TISS message with its five child rules; only the schema rule takes the
 * schema path, and only the batch rule takes the version and the TUSS connection.
 */
#include "tiss/validation/MensagemTiss.h"

#include "tiss/validation/Codificacao.h"
#include "tiss/validation/Hash.h"
#include "tiss/validation/LoteGuias.h"
#include "tiss/validation/Namespace.h"
#include "tiss/validation/Schema.h"

namespace vexa::tiss::validation {

void TMensagemTissValidation::RegisterValidations() {
  AddValidation(New<TMensagemTissCodificacaoValidation>());
  AddValidation(New<TMensagemTissNamespaceValidation>());
  AddValidation(New<TMensagemTissXmlSchemaValidation>(FSchemaFilename));
  AddValidation(New<TLoteGuiasValidation>(FVersaoTiss, FTussConnection));
  AddValidation(New<TMensagemTissHashValidation>());
}

}  // namespace vexa::tiss::validation
