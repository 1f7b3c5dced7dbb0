/*
 * Finds and removes guides of a bound batch by the id of their XML element, and writes the changed
 * tree out as text. ExcluirGuia picks the list by the guide's kind and deletes the item whose
 * element id matches.
 */
#include "tiss/document/DocumentGuides.h"

#include "xml/XmlNode.h"

namespace vexa::tiss::document {

namespace {

using namespace binding;

int64_t NodeIdOf(xml::IXmlBinding& binding) {
  const xml::IXmlNodePtr node = binding.Node();
  // A binding without a node counts as id 0.
  return node ? node->Id() : 0;
}

// Removes the first item of the list whose element has that id.
template <class T>
bool RemoverDaLista(const TComplexListPtr<T>& lista, int64_t nodeId) {
  // The count is read once, which holds because the loop ends at the first deletion.
  for (int i = 0, count = lista->Count(); i < count; ++i) {
    if (NodeIdOf(*lista->GetItem(i)) == nodeId) {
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
  if (!guia || lote.Guias().size() <= 1) return false;
  const int64_t nodeId = NodeIdOf(*guia);
  const IGuiasTissPtr guias = lote.GuiasTiss();
  switch (guia->TipoGuia()) {
    case tgConsulta:
      return RemoverDaLista(guias->GuiasConsulta(), nodeId);
    case tgSPSADT:
      return RemoverDaLista(guias->GuiasSpSadt(), nodeId);
    case tgResumoInternacao:
      return RemoverDaLista(guias->GuiasResumoInternacao(), nodeId);
    case tgHonorarios:
      return RemoverDaLista(guias->GuiasHonorarios(), nodeId);
    case tgOdonto:
      return RemoverDaLista(guias->GuiasOdonto(), nodeId);
  }
  return false;
}

std::string RewrittenText(TValidation& validation) {
  // Marked before the text is written, so the mark stands even if Xml() raises; ApplyFix then
  // refuses this validation's fixes.
  validation.Stale = true;
  return validation.ArquivoTiss->Node()->OwnerDocument()->Xml();
}

}  // namespace vexa::tiss::document
