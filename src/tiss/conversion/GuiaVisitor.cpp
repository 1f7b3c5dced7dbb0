/*
 * Walks the guides of a message's batch, each guide choosing the visitor's overload through
 * Accept, and detaches single elements.
 */
#include "tiss/conversion/GuiaVisitor.h"

namespace vexa::tiss::conversion {

void VisitGuias(binding::IMensagemTiss& mensagem, binding::IArquivoTissVisitor& visitor) {
  for (const binding::IGuiaTissPtr& guia :
       mensagem.PrestadorParaOperadora()->LoteGuias()->Guias()) {
    guia->Accept(visitor);
  }
}

void RemoveElement(const xml::Node<std::string>& value) {
  const xml::IXmlNodePtr element = value.XmlNode();
  if (!element) return;
  // An element without a parent is left as it is.
  if (const xml::IXmlNodePtr parent = element->Parent()) parent->RemoveChild(element.get());
}

}  // namespace vexa::tiss::conversion
