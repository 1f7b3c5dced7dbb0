#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "tiss/model/BindingInterfaces.h"
#include "tiss/model/TissExceptions.h"
#include "xml/Xml.h"
#include "xml/XmlTextPositions.h"

// A TISS document's text on its way to its tree: every reader of a TISS document (the
// validation, the conversion, the reports) parses it here and nowhere else.
namespace vexa::tiss::document {

// A text that declares a document type, which a TISS file never has: parsing it would expand
// the entities it declares, where the schema check sees only their references. Raised before
// anything is parsed; Position() is where the declaration starts, its reason the refusal.
class EDoctypeRefused : public ETissException {
 public:
  explicit EDoctypeRefused(const xml::TXmlTextError& position);
  // The refusal as an error message at the declaration, as the validation lists it.
  const xml::IXmlMessagePtr& Message() const { return FMessage; }

 private:
  xml::IXmlMessagePtr FMessage;
};

// Raises EDoctypeRefused for a text that declares a document type; for a rewrite of a TISS text
// that would otherwise drop the declaration and expand its entities.
void RefuseDoctype(std::string_view text);

// The document of a TISS text read as reading says, nothing parsed yet; raises EDoctypeRefused.
xml::IXmlPtr DocumentOfText(std::shared_ptr<const std::string> text,
                            xml::TTextReading reading = {});

// The bound file of a TISS text: the file factory over DocumentOfText. Raises
// EDoctypeRefused and what parsing and binding raise.
binding::IArquivoTissPtr BindText(std::string text, xml::TTextReading reading = {});

}  // namespace vexa::tiss::document
