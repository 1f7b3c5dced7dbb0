#include "tiss/bindings/v3_v4/TissV3_03_02.h"

namespace vexa::tiss::binding::v3_03_02 {

const TArquivoTissClass& TArquivoTissV3_03_02() {
  // Its monitoring and quality-monitoring roots join at their places with the
  // monitoring bindings.
  static const TArquivoTissClass versionClass{
      "TArquivoTissV3_03_02", "3.03.02", "ans", {v3_03_02::TMensagemTiss, nullptr, nullptr}};
  return versionClass;
}

}  // namespace vexa::tiss::binding::v3_03_02
