#pragma once

#include "tiss/bindings/v3_v4/TissV4_00_01.h"
#include "tiss/model/TissBindingBase.h"

// TISS 4.01.00: a message binds element for element as in 4.00.00; its schema differs only in
// the values of some code lists and in parts that no class binds (see TissV3_00_01.h).
namespace vexa::tiss::binding::v4_01_00 {

using namespace v4_00_01;

// The version: "4.01.00", message files only.
const TArquivoTissClass& TArquivoTissV4_01_00();

}  // namespace vexa::tiss::binding::v4_01_00
