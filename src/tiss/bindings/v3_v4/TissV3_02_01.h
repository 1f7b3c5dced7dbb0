#pragma once

#include "tiss/bindings/v3_v4/TissV3_02_00.h"
#include "tiss/model/TissBindingBase.h"

// TISS 3.02.01: a message binds element for element as in 3.02.00 (see TissV3_00_01.h).
namespace vexa::tiss::binding::v3_02_01 {

using namespace v3_02_00;

// The version: "3.02.01", message files (its monitoring root comes with the monitoring bindings).
const TArquivoTissClass& TArquivoTissV3_02_01();

}  // namespace vexa::tiss::binding::v3_02_01
