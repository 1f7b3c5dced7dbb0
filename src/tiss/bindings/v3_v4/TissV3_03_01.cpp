/*
 * Describes version 3.03.01 with a lazily built record whose message, monitoring and quality
 * monitoring roots are looked up through its own namespace.
 */
#include "tiss/bindings/v3_v4/TissV3_03_01.h"

#include "tiss/bindings/v3_v4/Monitoramento3x.h"

namespace vexa::tiss::binding::v3_03_01 {

const TArquivoTissClass& TArquivoTissV3_03_01() {
  static const TArquivoTissClass versionClass{
      "TArquivoTissV3_03_01",
      "3.03.01",
      "ans",
      {v3_03_01::TMensagemTiss, v3_03_01::TMonitoramento, v3_03_01::TMonitoramentoQualidade}};
  return versionClass;
}

}  // namespace vexa::tiss::binding::v3_03_01
