#pragma once

#include <string>
#include <string_view>

#include "xml/XmlNode.h"

namespace vexa::xml {

// Writes a node with its whole subtree back into XML text, in the codec the document was read in
// (TXmlDocumentNode::Reading, WrittenCodec). A whole document's values are written as a parser
// obeying its declared encoding reads them as the program does (AppendCarried, with the
// references the builder marked); written in Windows-1252, the text then passes through the
// code page, so a character it lacks where no reference may stand comes back as its substitute
// character. A part of a document is written with its characters as they are.
// Indented output puts every node on its own line (CR LF, two blanks per level counted from the
// written node); line breaks inside values are written as LF, but those a whole document's
// values read from references, which stay references. Raises EXmlWriterError for a
// missing node, a refused character, an invalid name and for comment, CDATA or processing
// instruction text that cannot be written in its form.
class TXmlMappingWriter final : public IXmlWriter {
 public:
  std::string Write(const IXmlNodePtr& node) override;
  std::string Write(const IXmlNodePtr& node, bool indented) override;
  // A non-empty forceEncoding replaces (or adds) the encoding of the XML declaration.
  std::string Write(const IXmlNodePtr& node, bool indented,
                    std::string_view forceEncoding) override;
};

}  // namespace vexa::xml
