#pragma once

#include <string>
#include <string_view>

#include "xml/XmlTextReading.h"

namespace vexa::xml {

// Pretty-prints an XML text token by token, without building a tree: two blanks per level,
// CR LF between lines and LF for line breaks inside text values (a reference to one stays a
// reference). An element's value (as the tree's builder reads one, split by comments,
// processing instructions or CDATA sections or not) stays on its tags' line with that markup in
// its place. Text beside child elements is dropped, and so is everything after the root
// element. The result passes through the program's code page unless it is written in UTF-8, its
// values written as the tree's writer writes a document's.
class TXmlFormatter {
 public:
  // A formatter of texts read as reading says, written back in the same.
  explicit TXmlFormatter(TTextReading reading = {}) : FReading(reading) {}

  // A non-empty forceEncoding replaces the declaration's encoding, or is added to a
  // declaration without one. EXmlException with the parser's message for a text that is not
  // well formed; nothing is produced then.
  std::string Indent(std::string_view xml, std::string_view forceEncoding) const;

 private:
  TTextReading FReading;
};

}  // namespace vexa::xml
