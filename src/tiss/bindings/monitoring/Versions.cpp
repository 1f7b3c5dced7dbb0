/*
 * Offers the monitoring accessors as a span over a static array, which outlives the call.
 */
#include "tiss/bindings/monitoring/Versions.h"

#include <array>

#include "tiss/bindings/monitoring/TissMonitoramentoV1.h"

namespace vexa::tiss::binding::monitoring {

std::span<const TArquivoTissClassRef> Versions() {
  // The size is explicit: an eighth entry does not compile until it is raised.
  static constexpr std::array<TArquivoTissClassRef, 7> kVersions{
      v1_00_00::TArquivoTissV1_00_00, v1_00_01::TArquivoTissV1_00_01,
      v1_01_00::TArquivoTissV1_01_00, v1_02_00::TArquivoTissV1_02_00,
      v1_03_00::TArquivoTissV1_03_00, v1_04_00::TArquivoTissV1_04_00,
      v1_04_01::TArquivoTissV1_04_01,
  };
  return kVersions;
}

}  // namespace vexa::tiss::binding::monitoring
