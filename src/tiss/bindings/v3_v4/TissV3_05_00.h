#pragma once

#include "tiss/bindings/v3_v4/TissV3_04_01.h"
#include "tiss/model/TissBindingBase.h"

// TISS 3.05.00: a message binds element for element as in 3.04.00; its schema differs only in
// the values of some code lists (see TissV3_00_01.h).
namespace vexa::tiss::binding::v3_05_00 {

using namespace v3_04_01;

// The version: "3.05.00", message files only.
const TArquivoTissClass& TArquivoTissV3_05_00();

}  // namespace vexa::tiss::binding::v3_05_00
