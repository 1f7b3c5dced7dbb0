/*
 * Describes version 3.03.00 with a record that fills all three root slots: message, monitoring
 * and, unlike 3.02.02, quality monitoring.
 */
#include "tiss/bindings/v3_v4/TissV3_03_00.h"

#include "tiss/bindings/v3_v4/Monitoramento3x.h"

namespace vexa::tiss::binding::v3_03_00 {

const TArquivoTissClass& TArquivoTissV3_03_00() {
  static const TArquivoTissClass versionClass{
      "TArquivoTissV3_03_00",
      "3.03.00",
      "ans",
      {v3_03_00::TMensagemTiss, v3_03_00::TMonitoramento, v3_03_00::TMonitoramentoQualidade}};
  return versionClass;
}

}  // namespace vexa::tiss::binding::v3_03_00
