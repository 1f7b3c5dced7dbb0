#pragma once

#include "tiss/bindings/v3_v4/TissV3_04_00.h"
#include "tiss/model/TissBindingBase.h"

// TISS 3.04.01: a message binds element for element as in 3.04.00; its schema differs only in
// the values of some code lists (see TissV3_00_01.h).
namespace vexa::tiss::binding::v3_04_01 {

using namespace v3_04_00;

// The version: "3.04.01", message files only.
const TArquivoTissClass& TArquivoTissV3_04_01();

}  // namespace vexa::tiss::binding::v3_04_01
