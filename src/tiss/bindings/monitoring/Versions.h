#pragma once

#include <span>

#include "tiss/model/TissBindingBase.h"

namespace vexa::tiss::binding::monitoring {

// The separate monitoring versions 1.00.00 to 1.04.01, in version order.
std::span<const TArquivoTissClassRef> Versions();

}  // namespace vexa::tiss::binding::monitoring
