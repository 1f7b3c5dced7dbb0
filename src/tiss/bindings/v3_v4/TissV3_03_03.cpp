#include "tiss/bindings/v3_v4/TissV3_03_03.h"

namespace vexa::tiss::binding::v3_03_03 {

const TArquivoTissClass& TArquivoTissV3_03_03() {
  // Its monitoring and quality-monitoring roots join at their places with the
  // monitoring bindings.
  static const TArquivoTissClass versionClass{
      "TArquivoTissV3_03_03", "3.03.03", "ans", {v3_03_03::TMensagemTiss, nullptr, nullptr}};
  return versionClass;
}

}  // namespace vexa::tiss::binding::v3_03_03
