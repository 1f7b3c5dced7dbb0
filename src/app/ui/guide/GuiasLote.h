#pragma once

#include <cstdint>
#include <vector>

#include "tiss/model/BindingInterfaces.h"
#include "tiss/model/MonitoramentoInterfaces.h"

// The guides that a bound file lists in its grids, and the removal of a guide from its batch.
namespace zelvano::guide {

using vexa::tiss::binding::IArquivoTissPtr;
using vexa::tiss::binding::IGuiaMonitoramentoPtr;
using vexa::tiss::binding::IGuiaTissPtr;
using vexa::tiss::binding::ILoteGuiasPtr;

// The batch of a TISS message that sends a guide batch; nothing for any other file.
ILoteGuiasPtr LoteGuiasDe(const IArquivoTissPtr& arquivoTiss);
// The guides of a monitoring file sent to ANS; none for any other file.
std::vector<IGuiaMonitoramentoPtr> GuiasMonitoramentoDe(const IArquivoTissPtr& arquivoTiss);

// The first guide of the batch whose element has that id; nothing when none has.
IGuiaTissPtr GuiaPorNodeId(vexa::tiss::binding::ILoteGuias& lote, int64_t nodeId);

// Removes the guide's element from the list of its kind. False, with nothing removed, when it is
// the batch's only guide or when the batch does not hold it.
bool ExcluirGuia(vexa::tiss::binding::ILoteGuias& lote, const IGuiaTissPtr& guia);

}  // namespace zelvano::guide
