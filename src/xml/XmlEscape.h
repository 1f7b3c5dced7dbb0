#pragma once

#include <string>
#include <string_view>

namespace vexa::xml {

enum class TXmlEscapeTarget { Text, AttributeValue };

// Appends value with its markup characters as references; a line break (CR LF, CR or LF) is
// one LF in text and one "&#xA;" in an attribute value, where quotes and tabs are references
// too. Every other byte, invalid UTF-8 included, is copied as it is.
void AppendEscaped(std::string& out, std::string_view value, TXmlEscapeTarget target);

}  // namespace vexa::xml
