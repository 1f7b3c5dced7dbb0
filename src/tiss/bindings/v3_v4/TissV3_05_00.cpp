/*
 * Describes version 3.05.00; its message root is found through two using-directives, by way of
 * v3_04_01, in v3_04_00.
 */
#include "tiss/bindings/v3_v4/TissV3_05_00.h"

namespace vexa::tiss::binding::v3_05_00 {

const TArquivoTissClass& TArquivoTissV3_05_00() {
  static const TArquivoTissClass versionClass{
      "TArquivoTissV3_05_00", "3.05.00", "ans", {v3_05_00::TMensagemTiss, nullptr, nullptr}};
  return versionClass;
}

}  // namespace vexa::tiss::binding::v3_05_00
