#pragma once

#include <string>
#include <string_view>

#include "xml/XmlNode.h"

namespace vexa::xml {

// Cleans the text values of a tree before its hash is computed again: control characters go,
// line breaks become blanks, ends are trimmed and the text is brought to plain US-ASCII.
// Attribute values, comments and CDATA nodes outside text values are not touched.
class TXmlSanitizer {
 public:
  TXmlSanitizer() = delete;

  // The tree of xml (read as reading says), sanitised and written indented; EBindingException
  // for a text that is not well formed.
  static std::string SanitizeXml(std::string_view xml, TTextReading reading = {});
  // Sanitises every text value of node's subtree.
  static void Sanitize(const IXmlNodePtr& node);
  static std::string SanitizeNodeValue(std::string_view nodeValue);
  // US-ASCII text, each character by its look-alike: Latin letters lose their accents (á becomes
  // a, Ç becomes C), punctuation takes its plain form (– becomes -, “ becomes ", ’ becomes '),
  // combining accents are dropped, and every other character outside US-ASCII becomes '?'.
  static std::string StripAccents(std::string_view text);
};

}  // namespace vexa::xml
