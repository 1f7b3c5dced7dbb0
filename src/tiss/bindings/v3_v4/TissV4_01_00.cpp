/*
 * Describes version 4.01.00; lookup finds its message root through the using-directive for
 * v4_00_01, not in v4_01_00 itself.
 */
#include "tiss/bindings/v3_v4/TissV4_01_00.h"

namespace vexa::tiss::binding::v4_01_00 {

const TArquivoTissClass& TArquivoTissV4_01_00() {
  static const TArquivoTissClass versionClass{
      "TArquivoTissV4_01_00", "4.01.00", "ans", {v4_01_00::TMensagemTiss, nullptr, nullptr}};
  return versionClass;
}

}  // namespace vexa::tiss::binding::v4_01_00
