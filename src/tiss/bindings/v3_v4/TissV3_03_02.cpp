/*
 * Describes version 3.03.02 with a single shared record, giving its message, monitoring and
 * quality monitoring roots in that fixed slot order.
 */
#include "tiss/bindings/v3_v4/TissV3_03_02.h"

#include "tiss/bindings/v3_v4/Monitoramento3x.h"

namespace vexa::tiss::binding::v3_03_02 {

const TArquivoTissClass& TArquivoTissV3_03_02() {
  static const TArquivoTissClass versionClass{
      "TArquivoTissV3_03_02",
      "3.03.02",
      "ans",
      {v3_03_02::TMensagemTiss, v3_03_02::TMonitoramento, v3_03_02::TMonitoramentoQualidade}};
  return versionClass;
}

}  // namespace vexa::tiss::binding::v3_03_02
