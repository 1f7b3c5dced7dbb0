/*
 * Describes version 3.04.01; v3_04_01::TMensagemTiss is found through the using-directive and is
 * the function of v3_04_00.
 */
#include "tiss/bindings/v3_v4/TissV3_04_01.h"

namespace vexa::tiss::binding::v3_04_01 {

const TArquivoTissClass& TArquivoTissV3_04_01() {
  static const TArquivoTissClass versionClass{
      "TArquivoTissV3_04_01", "3.04.01", "ans", {v3_04_01::TMensagemTiss, nullptr, nullptr}};
  return versionClass;
}

}  // namespace vexa::tiss::binding::v3_04_01
