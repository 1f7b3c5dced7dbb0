/*
 * Describes version 4.00.01 as one for message files only, with both monitoring roots left null.
 */
#include "tiss/bindings/v3_v4/TissV4_00_01.h"

namespace vexa::tiss::binding::v4_00_01 {

const TArquivoTissClass& TArquivoTissV4_00_01() {
  static const TArquivoTissClass versionClass{
      "TArquivoTissV4_00_01", "4.00.01", "ans", {v4_00_01::TMensagemTiss, nullptr, nullptr}};
  return versionClass;
}

}  // namespace vexa::tiss::binding::v4_00_01
