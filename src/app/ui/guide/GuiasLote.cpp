/*
 * Looks up a batch's guide by the id of its element and deletes a guide from the typed list of its
 * kind. Both match by node id, not by comparing interface pointers.
 */
#include "app/ui/guide/GuiasLote.h"

#include "reports/rows/RowValues.h"

namespace zelvano::guide {

namespace {

using namespace vexa::tiss::binding;
using vexa::reports::rows::NodeIdOf;

// Removes the first item of the list whose element has that id.
template <class T>
bool RemoverDaLista(const vexa::tiss::binding::TComplexListPtr<T>& lista, int64_t nodeId) {
  for (int i = 0, count = lista->Count(); i < count; ++i) {
    if (NodeIdOf(*lista->GetItem(i)) == nodeId) {
      // Returning at once keeps the loop sound, because count was taken before the deletion.
      lista->Delete(i);
      return true;
    }
  }
  return false;
}

}  // namespace

IGuiaTissPtr GuiaPorNodeId(ILoteGuias& lote, int64_t nodeId) {
  for (const IGuiaTissPtr& guia : lote.Guias()) {
    if (NodeIdOf(*guia) == nodeId) return guia;
  }
  return nullptr;
}

bool ExcluirGuia(ILoteGuias& lote, const IGuiaTissPtr& guia) {
  // An empty batch is refused as well as a batch of one. Of two guides, one can go and the other
  // then stays.
  if (!guia || lote.Guias().size() <= 1) return false;
  const int64_t nodeId = NodeIdOf(*guia);
  const IGuiasTissPtr guias = lote.GuiasTiss();
  switch (guia->TipoGuia()) {
    case vexa::tiss::tgConsulta:
      return RemoverDaLista(guias->GuiasConsulta(), nodeId);
    case vexa::tiss::tgSPSADT:
      return RemoverDaLista(guias->GuiasSpSadt(), nodeId);
    case vexa::tiss::tgResumoInternacao:
      return RemoverDaLista(guias->GuiasResumoInternacao(), nodeId);
    case vexa::tiss::tgHonorarios:
      return RemoverDaLista(guias->GuiasHonorarios(), nodeId);
    case vexa::tiss::tgOdonto:
      return RemoverDaLista(guias->GuiasOdonto(), nodeId);
  }
  // Reached for a guide whose kind has none of the lists above.
  return false;
}

}  // namespace zelvano::guide
