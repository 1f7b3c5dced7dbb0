#pragma once

#include <cstdint>
#include <filesystem>

#include "reports/framework/Report.h"
#include "tiss/model/TissEnums.h"

// Which form prints a batch: the guide form of the batch's kind, and the annex of other
// expenses of the kinds that have them.
namespace vexa::reports::forms {

// The form of the guides of that kind, over the guide of that node id or every guide
// (kTodasAsGuias); nothing for a kind without a form.
IReportPtr CriarFormularioGuia(tiss::TEnumTipoGuia tipo, const std::filesystem::path& fileName,
                               tiss::binding::IArquivoTissPtr arquivoTiss, int64_t guiaNodeId,
                               TReportSettings settings);

// The annex of other expenses of a batch of that kind; nothing for a kind without other
// expenses.
IReportPtr CriarAnexoOutrasDespesas(tiss::TEnumTipoGuia tipo, const std::filesystem::path& fileName,
                                    tiss::binding::IArquivoTissPtr arquivoTiss, int64_t guiaNodeId,
                                    TReportSettings settings);

}  // namespace vexa::reports::forms
