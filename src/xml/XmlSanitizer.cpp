#include "xml/XmlSanitizer.h"

#include <algorithm>
#include <iterator>

#include "platform/Utf8.h"
#include "xml/XmlBuilder.h"
#include "xml/XmlWriter.h"

namespace vexa::xml {
namespace {

namespace utf8 = vexa::platform::utf8;

constexpr char kNoLookAlike = '?';

// The ASCII look-alikes of U+00A0 to U+00FF: a letter's base letter, a punctuation mark's
// plain form; '?' where the character has none (§, Æ, ×, ß, ...). One character for one keeps a
// value within its schema length.
constexpr std::string_view kLatin1LookAlikes =
    " !c???|?\"?a\"?-??"
    "o?23'u?.,1o\"????"
    "AAAAAA?CEEEEIIII"
    "?NOOOOO?OUUUUY??"
    "aaaaaa?ceeeeiiii"
    "?nooooo?ouuuuy?y";
static_assert(kLatin1LookAlikes.size() == 0x100 - 0xA0);

struct TLookAlike {
  char32_t CodePoint;
  char Ascii;
};

// The look-alikes of the other characters of Windows-1252 (its 0x80 to 0x9F).
constexpr TLookAlike kWindows1252LookAlikes[] = {
    {0x0160, 'S'},  {0x0161, 's'},  {0x0178, 'Y'},  {0x017D, 'Z'},  {0x017E, 'z'},
    {0x0192, 'f'},  {0x02C6, '^'},  {0x02DC, '~'},  {0x2013, '-'},  {0x2014, '-'},
    {0x2018, '\''}, {0x2019, '\''}, {0x201A, '\''}, {0x201C, '"'},  {0x201D, '"'},
    {0x201E, '"'},  {0x2022, '*'},  {0x2026, '.'},  {0x2039, '\''}, {0x203A, '\''},
};

bool IsCombiningAccent(char32_t c) {
  return c >= 0x0300 && c <= 0x036F;
}

char AsciiLookAlike(char32_t c) {
  if (c >= 0xA0 && c <= 0xFF) return kLatin1LookAlikes[c - 0xA0];
  const auto found =
      std::find_if(std::begin(kWindows1252LookAlikes), std::end(kWindows1252LookAlikes),
                   [c](const TLookAlike& l) { return l.CodePoint == c; });
  return found == std::end(kWindows1252LookAlikes) ? kNoLookAlike : found->Ascii;
}

// The control characters that a value loses; CR and LF become blanks instead.
bool IsRemovedControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 && c != '\r' && c != '\n';
}

bool IsTrimmed(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

}  // namespace

std::string TXmlSanitizer::StripAccents(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t c = utf8::Next(text, pos);
    if (c < 0x80) {
      result += static_cast<char>(c);
    } else if (!IsCombiningAccent(c)) {
      result += AsciiLookAlike(c);
    }
  }
  return result;
}

std::string TXmlSanitizer::SanitizeNodeValue(std::string_view nodeValue) {
  std::string text;
  text.reserve(nodeValue.size());
  for (std::size_t i = 0; i < nodeValue.size(); ++i) {
    const char c = nodeValue[i];
    if (IsRemovedControl(c)) continue;
    if (c == '\r' || c == '\n') {
      // CR LF, a lone CR and a lone LF each become one blank.
      if (c == '\r' && i + 1 < nodeValue.size() && nodeValue[i + 1] == '\n') ++i;
      text += ' ';
      continue;
    }
    text += c;
  }
  const auto first = std::find_if_not(text.begin(), text.end(), IsTrimmed);
  const auto last = std::find_if_not(text.rbegin(), text.rend(), IsTrimmed).base();
  return first < last
             ? StripAccents(std::string_view(&*first, static_cast<std::size_t>(last - first)))
             : std::string();
}

void TXmlSanitizer::Sanitize(const IXmlNodePtr& node) {
  TXmlMappingScanner::Scan(node, [](const IXmlNodePtr& current, bool&) {
    if (!current->IsTagNode()) return;
    auto& element = static_cast<TXmlTagNode&>(*current);
    if (element.HasTextValue()) element.SetNodeValue(SanitizeNodeValue(element.TextValue()));
  });
}

std::string TXmlSanitizer::SanitizeXml(std::string_view xml, TTextReading reading) {
  const IXmlDocumentNodePtr document = TXmlMappingBuilder(reading).GetXml(xml);
  Sanitize(document);
  return TXmlMappingWriter().Write(document, true);
}

}  // namespace vexa::xml
