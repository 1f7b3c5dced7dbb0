#pragma once

#include <cstdint>

#include "tiss/model/BindingInterfaces.h"

// A batch's guide by the id of its element, and the removal of a guide from its batch.
namespace zelvano::guide {

using vexa::tiss::binding::IGuiaTissPtr;

// The first guide of the batch whose element has that id; nothing when none has.
IGuiaTissPtr GuiaPorNodeId(vexa::tiss::binding::ILoteGuias& lote, int64_t nodeId);

// Removes the guide's element from the list of its kind. False, with nothing removed, when it is
// the batch's only guide or when the batch does not hold it.
bool ExcluirGuia(vexa::tiss::binding::ILoteGuias& lote, const IGuiaTissPtr& guia);

}  // namespace zelvano::guide
