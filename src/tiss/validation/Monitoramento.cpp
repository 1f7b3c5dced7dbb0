#include "tiss/validation/Monitoramento.h"

#include "tiss/validation/Hash.h"
#include "tiss/validation/Namespace.h"
#include "tiss/validation/Schema.h"

namespace vexa::tiss::validation {

void TMonitoramentoValidation::RegisterValidations() {
  AddValidation(New<TMonitoramentoNamespaceValidation>());
  AddValidation(New<TMonitoramentoXmlSchemaValidation>(FSchemaFilename));
  // The monitoring batch rules (file and TUSS connection) are not built yet: their keys stand in.
  AddValidation(New<TCatalogueValidation>("tiss.monitoramento.loteguias"));
  AddValidation(New<TMonitoramentoHashValidation>());
}

}  // namespace vexa::tiss::validation
