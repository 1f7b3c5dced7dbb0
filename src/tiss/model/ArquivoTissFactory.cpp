#include "tiss/model/ArquivoTissFactory.h"

#include <array>

#include "tiss/bindings/monitoring/TissMonitoramentoV1.h"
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
#include "xml/TissExceptions.h"

namespace vexa::tiss::binding {
namespace {

// The search order: the legacy 2.x versions, then 3.00.00 to 4.01.00 in version order, then
// the separate monitoring versions 1.xx. A version joins at its place when its binding exists;
// until then its files are "not supported".
constexpr std::array<TArquivoTissClassRef, 23> kRegistry{
    v3_00_00::TArquivoTissV3_00_00, v3_00_01::TArquivoTissV3_00_01, v3_01_00::TArquivoTissV3_01_00,
    v3_02_00::TArquivoTissV3_02_00, v3_02_01::TArquivoTissV3_02_01, v3_02_02::TArquivoTissV3_02_02,
    v3_03_00::TArquivoTissV3_03_00, v3_03_01::TArquivoTissV3_03_01, v3_03_02::TArquivoTissV3_03_02,
    v3_03_03::TArquivoTissV3_03_03, v3_04_00::TArquivoTissV3_04_00, v3_04_01::TArquivoTissV3_04_01,
    v3_05_00::TArquivoTissV3_05_00, v4_00_00::TArquivoTissV4_00_00, v4_00_01::TArquivoTissV4_00_01,
    v4_01_00::TArquivoTissV4_01_00, v1_00_00::TArquivoTissV1_00_00, v1_00_01::TArquivoTissV1_00_01,
    v1_01_00::TArquivoTissV1_01_00, v1_02_00::TArquivoTissV1_02_00, v1_03_00::TArquivoTissV1_03_00,
    v1_04_00::TArquivoTissV1_04_00, v1_04_01::TArquivoTissV1_04_01,
};

}  // namespace

TArquivoTissFactory::TArquivoTissFactory() {
  FArquivoTissClasses.reserve(kRegistry.size());
  for (const TArquivoTissClassRef versionClass : kRegistry) {
    FArquivoTissClasses.push_back(&versionClass());
  }
}

const TArquivoTissClass* TArquivoTissFactory::GetArquivoTissClass(std::string_view versao) const {
  for (const TArquivoTissClass* versionClass : FArquivoTissClasses) {
    if (versionClass->GetVersao() == versao) return versionClass;
  }
  return nullptr;
}

IArquivoTissPtr TArquivoTissFactory::GetNewArquivoTiss(const xml::IXmlPtr& xml) const {
  TArquivoTissBase::GetTipoArquivoTiss(xml);
  const std::string versao = TArquivoTissBase::GetVersaoTissDetectada(xml);
  const TArquivoTissClass* versionClass = GetArquivoTissClass(versao);
  if (!versionClass) throw ETissVersionNotSupported(versao);
  return versionClass->New(xml);
}

}  // namespace vexa::tiss::binding
