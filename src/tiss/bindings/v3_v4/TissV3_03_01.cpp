#include "tiss/bindings/v3_v4/TissV3_03_01.h"

namespace vexa::tiss::binding::v3_03_01 {

const TArquivoTissClass& TArquivoTissV3_03_01() {
  // Its monitoring and quality-monitoring roots join at their places with the
  // monitoring bindings.
  static const TArquivoTissClass versionClass{
      "TArquivoTissV3_03_01", "3.03.01", "ans", {v3_03_01::TMensagemTiss, nullptr, nullptr}};
  return versionClass;
}

}  // namespace vexa::tiss::binding::v3_03_01
