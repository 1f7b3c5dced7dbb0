/*
 * Fills the root rule of a monitoring file with its five child rules; the batch rule receives the
 * file through lock(), which yields a null pointer when the weakly held file is gone or was never
 * given.
 */
#include "tiss/validation/Monitoramento.h"

#include "tiss/validation/Codificacao.h"
#include "tiss/validation/Hash.h"
#include "tiss/validation/MonitoramentoGuias.h"
#include "tiss/validation/Namespace.h"
#include "tiss/validation/Schema.h"

namespace vexa::tiss::validation {

void TMonitoramentoValidation::RegisterValidations() {
  AddValidation(New<TMonitoramentoCodificacaoValidation>());
  AddValidation(New<TMonitoramentoNamespaceValidation>());
  AddValidation(New<TMonitoramentoXmlSchemaValidation>(FSchemaFilename));
  AddValidation(New<TMonitoramentoLoteValidation>(FArquivoTiss.lock(), FTussConnection));
  AddValidation(New<TMonitoramentoHashValidation>());
}

}  // namespace vexa::tiss::validation
