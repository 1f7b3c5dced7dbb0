#pragma once

#include <span>

#include "tiss/model/TissBindingBase.h"

namespace vexa::tiss::binding::legacy_v2 {

// The versions 2.01.03 to 2.02.03, in version order.
std::span<const TArquivoTissClassRef> Versions();

}  // namespace vexa::tiss::binding::legacy_v2
