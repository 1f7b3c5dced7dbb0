/*
 * Describes version 3.03.03 through three root declarations, for messages, monitoring and quality
 * monitoring, each a function named in the version class rather than called there.
 */
#include "tiss/bindings/v3_v4/TissV3_03_03.h"

#include "tiss/bindings/v3_v4/Monitoramento3x.h"

namespace vexa::tiss::binding::v3_03_03 {

const TArquivoTissClass& TArquivoTissV3_03_03() {
  static const TArquivoTissClass versionClass{
      "TArquivoTissV3_03_03",
      "3.03.03",
      "ans",
      {v3_03_03::TMensagemTiss, v3_03_03::TMonitoramento, v3_03_03::TMonitoramentoQualidade}};
  return versionClass;
}

}  // namespace vexa::tiss::binding::v3_03_03
