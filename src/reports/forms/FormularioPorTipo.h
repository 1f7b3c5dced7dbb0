#pragma once

#include <cstdint>
#include <filesystem>

#include "reports/framework/Report.h"
#include "tiss/model/TissEnums.h"

// Which form prints a batch: the guide form of the batch's kind.
namespace vexa::reports::forms {

// The form of the guides of that kind, over the guide of that node id or every guide
// (kTodasAsGuias); nothing for a kind without a form.
IReportPtr CriarFormularioGuia(tiss::TEnumTipoGuia tipo, const std::filesystem::path& fileName,
                               tiss::binding::IArquivoTissPtr arquivoTiss, int64_t guiaNodeId,
                               TReportSettings settings);

}  // namespace vexa::reports::forms
