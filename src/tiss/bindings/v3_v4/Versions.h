#pragma once

#include <span>

#include "tiss/model/TissBindingBase.h"

namespace vexa::tiss::binding::v3_v4 {

// The versions 3.00.00 to 4.01.00, in version order.
std::span<const TArquivoTissClassRef> Versions();

}  // namespace vexa::tiss::binding::v3_v4
