#include "tiss/bindings/v3_v4/TissV3_03_00.h"

namespace vexa::tiss::binding::v3_03_00 {

const TArquivoTissClass& TArquivoTissV3_03_00() {
  // Its monitoring and quality-monitoring roots join at their places with the
  // monitoring bindings.
  static const TArquivoTissClass versionClass{
      "TArquivoTissV3_03_00", "3.03.00", "ans", {v3_03_00::TMensagemTiss, nullptr, nullptr}};
  return versionClass;
}

}  // namespace vexa::tiss::binding::v3_03_00
