#pragma once

#include "tiss/bindings/v3_v4/TissV3_00_00.h"
#include "tiss/model/TissBindingBase.h"

// TISS 3.00.01: a message binds element for element as in 3.00.00; only the version differs.
//
// Every version namespace takes the classes of the version before it through a using-directive
// and declares only the classes that its schema changes (each a patched copy of the same-named
// class before it) and those that must name a changed class. So v3_00_01::TGuiaConsulta is the
// 3.00.00 class, and the next version derives from v3_00_01::X whatever X's origin. Inside a
// version's own file, classes of earlier versions are named qualified (v3_00_00::TEquipe): an
// unqualified name may be found in two of them.
namespace vexa::tiss::binding::v3_00_01 {

using namespace v3_00_00;

// The version: "3.00.01", message files only.
const TArquivoTissClass& TArquivoTissV3_00_01();

}  // namespace vexa::tiss::binding::v3_00_01
