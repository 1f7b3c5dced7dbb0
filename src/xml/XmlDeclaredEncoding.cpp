#include "xml/XmlDeclaredEncoding.h"

#include <algorithm>
#include <cctype>

namespace vexa::xml {
namespace {

struct TEncodingName {
  std::string_view Name;
  TDeclaredEncoding Encoding;
};

// The names of the encodings the program writes in, with the aliases that standard parsers
// take for them.
constexpr TEncodingName kEncodingNames[] = {
    {"UTF-8", TDeclaredEncoding::Utf8},
    {"UTF8", TDeclaredEncoding::Utf8},
    {"ISO-8859-1", TDeclaredEncoding::Windows1252},
    {"ISO8859-1", TDeclaredEncoding::Windows1252},
    {"ISO_8859-1", TDeclaredEncoding::Windows1252},
    {"ISO-LATIN-1", TDeclaredEncoding::Windows1252},
    {"LATIN1", TDeclaredEncoding::Windows1252},
    {"WINDOWS-1252", TDeclaredEncoding::Windows1252},
    {"CP1252", TDeclaredEncoding::Windows1252},
    {"US-ASCII", TDeclaredEncoding::Ascii},
    {"ASCII", TDeclaredEncoding::Ascii},
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) ==
           std::toupper(static_cast<unsigned char>(y));
  });
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

TDeclaredEncoding EncodingNamed(std::string_view name) {
  const auto* found =
      std::find_if(std::begin(kEncodingNames), std::end(kEncodingNames),
                   [name](const TEncodingName& e) { return SameIgnoringCase(e.Name, name); });
  return found == std::end(kEncodingNames) ? TDeclaredEncoding::Unknown : found->Encoding;
}

TEncodingDeclaration DeclaredEncoding(std::string_view xml) {
  TEncodingDeclaration result;
  constexpr std::string_view kOpen = "<?xml";
  if (!xml.starts_with(kOpen) || xml.size() == kOpen.size() || !IsBlank(xml[kOpen.size()])) {
    return result;
  }
  const std::string_view declaration = xml.substr(0, xml.find("?>"));
  // The pseudo-attribute's name, as a whole word after a blank.
  constexpr std::string_view kName = "encoding";
  std::size_t at = declaration.find(kName);
  while (at != std::string_view::npos && !IsBlank(declaration[at - 1])) {
    at = declaration.find(kName, at + 1);
  }
  if (at == std::string_view::npos) return result;
  at += kName.size();
  while (at < declaration.size() && IsBlank(declaration[at])) ++at;
  if (at >= declaration.size() || declaration[at] != '=') return result;
  ++at;
  while (at < declaration.size() && IsBlank(declaration[at])) ++at;
  if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\'')) {
    return result;
  }
  const std::size_t valueStart = at + 1;
  const std::size_t valueEnd = declaration.find(declaration[at], valueStart);
  if (valueEnd == std::string_view::npos) return result;
  result.Declared = true;
  result.Name = declaration.substr(valueStart, valueEnd - valueStart);
  result.NameOffset = valueStart;
  result.Encoding = EncodingNamed(result.Name);
  return result;
}

}  // namespace vexa::xml
