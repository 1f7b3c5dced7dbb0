#include "tiss/bindings/v3_v4/TissV3_02_01.h"

#include "tiss/bindings/v3_v4/Monitoramento3x.h"

namespace vexa::tiss::binding::v3_02_01 {

const TArquivoTissClass& TArquivoTissV3_02_01() {
  // Quality monitoring does not exist in this version.
  static const TArquivoTissClass versionClass{
      "TArquivoTissV3_02_01",
      "3.02.01",
      "ans",
      {v3_02_01::TMensagemTiss, v3_02_01::TMonitoramento, nullptr}};
  return versionClass;
}

}  // namespace vexa::tiss::binding::v3_02_01
