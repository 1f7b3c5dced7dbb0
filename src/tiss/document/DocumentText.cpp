#include "tiss/document/DocumentText.h"

#include <optional>

#include "tiss/bindings/VersionRegistry.h"
#include "xml/XmlHead.h"

namespace vexa::tiss::document {

EDoctypeRefused::EDoctypeRefused(const xml::TXmlTextError& position)
    : ETissException(position.Reason), FMessage(xml::TXmlError::At(position, position.SrcText)) {}

void RefuseDoctype(std::string_view text) {
  if (const std::optional<std::size_t> at = xml::DoctypeAt(text)) {
    throw EDoctypeRefused(xml::TTextPositions(text).ErrorAt(
        *at,
        "O arquivo contém uma declaração de tipo de documento (DOCTYPE), que um arquivo TISS "
        "não tem: ele não é validado."));
  }
}

xml::IXmlPtr DocumentOfText(std::shared_ptr<const std::string> text) {
  RefuseDoctype(*text);
  return xml::TXml::Create(std::move(text));
}

binding::IArquivoTissPtr BindText(std::string text) {
  return binding::ArquivoTissFactory().GetNewArquivoTiss(
      DocumentOfText(std::make_shared<const std::string>(std::move(text))));
}

}  // namespace vexa::tiss::document
