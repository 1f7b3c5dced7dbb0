/*
 * Takes a TISS text to its document and on to its bound file. BindText goes through
 * DocumentOfText, which runs RefuseDoctype before it creates the document, so a refused text
 * reaches neither the parser nor the file factory.
 */
#include "tiss/document/DocumentText.h"

#include <optional>

#include "tiss/bindings/VersionRegistry.h"
#include "xml/XmlHead.h"

namespace vexa::tiss::document {

EDoctypeRefused::EDoctypeRefused(const xml::TXmlTextError& position)
    : ETissException(position.Reason), FMessage(xml::TXmlError::At(position, position.SrcText)) {}

void RefuseDoctype(std::string_view text) {
  if (const std::optional<std::size_t> at = xml::DoctypeAt(text)) {
    // The offset found is turned into a position in the text, which the exception's message then
    // carries.
    throw EDoctypeRefused(xml::TTextPositions(text).ErrorAt(
        *at,
        "O arquivo contém uma declaração de tipo de documento (DOCTYPE), que um arquivo TISS "
        "não tem: ele não é validado."));
  }
}

xml::IXmlPtr DocumentOfText(std::shared_ptr<const std::string> text, xml::TTextReading reading) {
  RefuseDoctype(*text);
  // Moved only now, since the check above reads the text through this pointer.
  return xml::TXml::Create(std::move(text), reading);
}

binding::IArquivoTissPtr BindText(std::string text, xml::TTextReading reading) {
  return binding::ArquivoTissFactory().GetNewArquivoTiss(
      DocumentOfText(std::make_shared<const std::string>(std::move(text)), reading));
}

}  // namespace vexa::tiss::document
