/*
 * Describes version 3.00.01 with one lazily built record that has a message root and null for both
 * monitoring roots.
 */
#include "tiss/bindings/v3_v4/TissV3_00_01.h"

namespace vexa::tiss::binding::v3_00_01 {

const TArquivoTissClass& TArquivoTissV3_00_01() {
  // Message files only.
  static const TArquivoTissClass versionClass{
      "TArquivoTissV3_00_01", "3.00.01", "ans", {v3_00_01::TMensagemTiss, nullptr, nullptr}};
  return versionClass;
}

}  // namespace vexa::tiss::binding::v3_00_01
