#pragma once

#include "tiss/model/TissBindingBase.h"

// The TISS 2.x versions, message files only. Their files are validated, shown and printed like
// those of the newer versions; no converter leads to or from them.
namespace vexa::tiss::binding::legacy_v2 {

namespace v2_01_03 {
// "2.01.03", prefix "ans".
const TArquivoTissClass& TArquivoTissV2_01_03();
}  // namespace v2_01_03

namespace v2_02_01 {
// "2.02.01", prefix "ans".
const TArquivoTissClass& TArquivoTissV2_02_01();
}  // namespace v2_02_01

namespace v2_02_02 {
// "2.02.02", prefix "ansTISS".
const TArquivoTissClass& TArquivoTissV2_02_02();
}  // namespace v2_02_02

namespace v2_02_03 {
// "2.02.03", prefix "ansTISS"; its files are written as those of 2.02.02.
const TArquivoTissClass& TArquivoTissV2_02_03();
}  // namespace v2_02_03

}  // namespace vexa::tiss::binding::legacy_v2
