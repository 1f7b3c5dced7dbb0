#include "tiss/validation/MensagemTiss.h"

#include "tiss/validation/Hash.h"
#include "tiss/validation/Namespace.h"
#include "tiss/validation/Schema.h"

namespace vexa::tiss::validation {

void TMensagemTissValidation::RegisterValidations() {
  AddValidation(New<TMensagemTissNamespaceValidation>());
  AddValidation(New<TMensagemTissXmlSchemaValidation>(FSchemaFilename));
  // The guide-batch rules (version and TUSS connection) are not built yet: their keys stand in.
  AddValidation(New<TCatalogueValidation>("tiss.mensagem.loteguias"));
  AddValidation(New<TMensagemTissHashValidation>());
}

}  // namespace vexa::tiss::validation
