#pragma once

#include <optional>
#include <vector>

#include "reports/rows/GuiaMonitoramentoRows.h"
#include "reports/rows/GuiaTissRows.h"
#include "tiss/model/BindingInterfaces.h"

// The rows of the grid that fits a bound file: the guides of a guide batch, or the guides of a
// monitoring file; nothing for a file of another kind.
namespace vexa::reports::rows {

std::optional<std::vector<TGuiaTissRow>> GuiasTissRowsOf(tiss::binding::IArquivoTiss& arquivo);
// The guides of a monitoring file, for a caller that makes their rows one by one.
std::optional<std::vector<tiss::binding::IGuiaMonitoramentoPtr>> GuiasMonitoramentoOf(
    tiss::binding::IArquivoTiss& arquivo);
std::optional<std::vector<TGuiaMonitoramentoRow>> GuiasMonitoramentoRowsOf(
    tiss::binding::IArquivoTiss& arquivo);

// The batch of a guide-batch message, or nothing.
tiss::binding::ILoteGuiasPtr LoteGuiasOf(tiss::binding::IArquivoTiss& arquivo);

}  // namespace vexa::reports::rows
