#pragma once

#include <string_view>

#include "tiss/model/TissEnums.h"

// The identifiers of the model's enumerations as the code spells them ("tmMonitoramento"):
// the conversion errors show them.
namespace vexa::tiss::conversion {

std::string_view TipoTransacaoIdentifier(TEnumTipoTransacaoTiss tipo);
std::string_view TipoArquivoIdentifier(TEnumTipoArquivoTiss tipo);

}  // namespace vexa::tiss::conversion
