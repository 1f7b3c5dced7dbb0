#pragma once

#include <string>
#include <string_view>

#include "xml/XmlNode.h"

// Small helpers shared by the rules.
namespace vexa::tiss::validation {

// The namespace of the ANS TISS schemas.
inline constexpr std::string_view kTissNamespace = "http://www.ans.gov.br/padroes/tiss/schemas";

// text without the blanks and control characters at both ends.
std::string TrimBlanks(std::string_view text);

// Where a message about one element points: the element's XML with blanks trimmed and its start
// line and column; nothing for an absent element.
struct TMessageSource {
  std::string SrcText;
  int Line = 0;
  int LinePos = 0;
};
TMessageSource SourceOf(const xml::IXmlNodePtr& element);

}  // namespace vexa::tiss::validation
