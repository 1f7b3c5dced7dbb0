#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "xml/XmlTextPositions.h"

namespace vexa::xml {

// A reason of the XML parser (expat) or of the schema check (libxml2) in Portuguese, as a clerk
// reads it: one or more whole sentences worded from the error's code and the names and values
// that its library gives with it, the element names, values and expected elements kept as they
// were written; a reason that no row knows is returned as it is.
std::string XmlErrorText(const TXmlTextError& error);

// The cause of an error of expat (its XML_Error code, or 0 for a refusal of our own) found at
// byte offset at of xml while openElement was the innermost open element (empty: none).
TXmlErrorCause ExpatErrorCause(int code, std::string_view xml, std::size_t at,
                               std::string_view openElement);

// One wording of the table. A row words an error whose source and code it lists (any error
// whose cause is only its text) when the error's English text, after libxml2's "Element '...': "
// and ", attribute '...'", is English with each $s1, $s2, $s3, $i1 read as the cause's field
// of that name and each $1 to $9 as any text, line breaks too; a row that reads a field the
// cause lacks does not apply. Portuguese is the wording, with the same names.
struct TXmlReasonRow {
  TXmlErrorCause::TSource Source;
  std::array<int, 2> Codes;
  const char* English;
  const char* Portuguese;
};

// Every row, in the order they are tried.
std::span<const TXmlReasonRow> XmlReasonRows();

// The row that words error; null when none does.
const TXmlReasonRow* XmlReasonRowOf(const TXmlTextError& error);

}  // namespace vexa::xml
