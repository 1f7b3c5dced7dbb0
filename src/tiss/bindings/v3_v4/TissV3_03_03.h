#pragma once

#include "tiss/bindings/v3_v4/TissV3_03_02.h"
#include "tiss/model/TissBindingBase.h"

// TISS 3.03.03: a message binds element for element as in 3.02.02 (see TissV3_00_01.h).
namespace vexa::tiss::binding::v3_03_03 {

using namespace v3_03_02;

// The version: "3.03.03", message files (its monitoring roots come with the monitoring bindings).
const TArquivoTissClass& TArquivoTissV3_03_03();

}  // namespace vexa::tiss::binding::v3_03_03
