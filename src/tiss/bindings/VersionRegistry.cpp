#include "tiss/bindings/VersionRegistry.h"

#include <array>
#include <span>
#include <vector>

#include "tiss/bindings/legacy_v2/Versions.h"
#include "tiss/bindings/monitoring/Versions.h"
#include "tiss/bindings/v3_v4/Versions.h"

namespace vexa::tiss::binding {
namespace {

// The search order, family by family: the legacy 2.x versions, then 3.00.00 to 4.01.00 in
// version order, then the separate monitoring versions 1.xx. A family is one folder of
// bindings/ with a Versions() of its own; registering it is its include and one row here.
std::vector<TArquivoTissClassRef> RegisteredVersions() {
  const std::array families{
      legacy_v2::Versions(),
      v3_v4::Versions(),
      monitoring::Versions(),
  };
  std::vector<TArquivoTissClassRef> versions;
  for (const std::span<const TArquivoTissClassRef> family : families) {
    versions.insert(versions.end(), family.begin(), family.end());
  }
  return versions;
}

}  // namespace

const TArquivoTissFactory& ArquivoTissFactory() {
  static const TArquivoTissFactory factory(RegisteredVersions());
  return factory;
}

}  // namespace vexa::tiss::binding
