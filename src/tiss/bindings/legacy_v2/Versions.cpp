/*
 * Lists the accessors rather than their descriptors, so taking the list builds no version, and the
 * static array keeps the returned span valid.
 */
#include "tiss/bindings/legacy_v2/Versions.h"

#include <array>

#include "tiss/bindings/legacy_v2/TissV2.h"

namespace vexa::tiss::binding::legacy_v2 {

std::span<const TArquivoTissClassRef> Versions() {
  static constexpr std::array<TArquivoTissClassRef, 4> kVersions{
      v2_01_03::TArquivoTissV2_01_03,
      v2_02_01::TArquivoTissV2_02_01,
      v2_02_02::TArquivoTissV2_02_02,
      v2_02_03::TArquivoTissV2_02_03,
  };
  return kVersions;
}

}  // namespace vexa::tiss::binding::legacy_v2
