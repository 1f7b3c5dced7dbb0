/*
 * Registers the four validations of a quality-monitoring file, for encoding, namespace, XML schema
 * and hash; the schema one alone takes an argument, the path given to the constructor.
 */
#include "tiss/validation/MonitoramentoQualidade.h"

#include "tiss/validation/Codificacao.h"
#include "tiss/validation/Hash.h"
#include "tiss/validation/Namespace.h"
#include "tiss/validation/Schema.h"

namespace vexa::tiss::validation {

void TMonitoramentoQualidadeValidation::RegisterValidations() {
  AddValidation(New<TMonitoramentoQualidadeCodificacaoValidation>());
  AddValidation(New<TMonitoramentoQualidadeNamespaceValidation>());
  AddValidation(New<TMonitoramentoQualidadeXmlSchemaValidation>(FSchemaFilename));
  AddValidation(New<TMonitoramentoQualidadeHashValidation>());
}

}  // namespace vexa::tiss::validation
