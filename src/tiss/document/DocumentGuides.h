#pragma once

#include <cstdint>
#include <string>

#include "tiss/document/DocumentValidation.h"
#include "tiss/model/BindingInterfaces.h"

// The guide commands of a guide batch, on the tree of its validation: a guide found by its
// element's id, a guide removed from its batch, and the text written after such a change.
namespace vexa::tiss::document {

// The first guide of the batch whose element has that id; nothing when none has.
binding::IGuiaTissPtr GuiaPorNodeId(binding::ILoteGuias& lote, int64_t nodeId);

// Removes the guide's element from the list of its kind. False, with nothing removed, when it is
// the batch's only guide or when the batch does not hold it.
bool ExcluirGuia(binding::ILoteGuias& lote, const binding::IGuiaTissPtr& guia);

// The whole text written from the validation's tree after a guide was edited or removed in it.
// Like a fix, the change leaves the validation's messages behind: it is marked stale.
std::string RewrittenText(TValidation& validation);

}  // namespace vexa::tiss::document
