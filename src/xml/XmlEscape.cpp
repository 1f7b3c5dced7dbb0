#include "xml/XmlEscape.h"

namespace vexa::xml {

void AppendEscaped(std::string& out, std::string_view value, TXmlEscapeTarget target) {
  const bool inAttribute = target == TXmlEscapeTarget::AttributeValue;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += inAttribute ? "&quot;" : "\"";
        break;
      case '\t':
        out += inAttribute ? "&#x9;" : "\t";
        break;
      case '\r':
        if (i + 1 < value.size() && value[i + 1] == '\n') ++i;
        [[fallthrough]];
      case '\n':
        out += inAttribute ? "&#xA;" : "\n";
        break;
      default:
        out += c;
    }
  }
}

}  // namespace vexa::xml
