/*
 * Lists the version classes as references to the functions that return them, so listing a version
 * does not build it; its class is built when its function is first called.
 */
#include "tiss/bindings/v3_v4/Versions.h"

#include <array>

#include "tiss/bindings/v3_v4/TissV3_00_00.h"
#include "tiss/bindings/v3_v4/TissV3_00_01.h"
#include "tiss/bindings/v3_v4/TissV3_01_00.h"
#include "tiss/bindings/v3_v4/TissV3_02_00.h"
#include "tiss/bindings/v3_v4/TissV3_02_01.h"
#include "tiss/bindings/v3_v4/TissV3_02_02.h"
#include "tiss/bindings/v3_v4/TissV3_03_00.h"
#include "tiss/bindings/v3_v4/TissV3_03_01.h"
#include "tiss/bindings/v3_v4/TissV3_03_02.h"
#include "tiss/bindings/v3_v4/TissV3_03_03.h"
#include "tiss/bindings/v3_v4/TissV3_04_00.h"
#include "tiss/bindings/v3_v4/TissV3_04_01.h"
#include "tiss/bindings/v3_v4/TissV3_05_00.h"
#include "tiss/bindings/v3_v4/TissV4_00_00.h"
#include "tiss/bindings/v3_v4/TissV4_00_01.h"
#include "tiss/bindings/v3_v4/TissV4_01_00.h"

namespace vexa::tiss::binding::v3_v4 {

std::span<const TArquivoTissClassRef> Versions() {
  // The size is written out and has to grow with the list: a seventeenth entry would not compile
  // with 16, while a size larger than the list asks for value-initialised entries at the end.
  static constexpr std::array<TArquivoTissClassRef, 16> kVersions{
      v3_00_00::TArquivoTissV3_00_00, v3_00_01::TArquivoTissV3_00_01,
      v3_01_00::TArquivoTissV3_01_00, v3_02_00::TArquivoTissV3_02_00,
      v3_02_01::TArquivoTissV3_02_01, v3_02_02::TArquivoTissV3_02_02,
      v3_03_00::TArquivoTissV3_03_00, v3_03_01::TArquivoTissV3_03_01,
      v3_03_02::TArquivoTissV3_03_02, v3_03_03::TArquivoTissV3_03_03,
      v3_04_00::TArquivoTissV3_04_00, v3_04_01::TArquivoTissV3_04_01,
      v3_05_00::TArquivoTissV3_05_00, v4_00_00::TArquivoTissV4_00_00,
      v4_00_01::TArquivoTissV4_00_01, v4_01_00::TArquivoTissV4_01_00,
  };
  // The array is static, so the returned span stays valid after the call.
  return kVersions;
}

}  // namespace vexa::tiss::binding::v3_v4
