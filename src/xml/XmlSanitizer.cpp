#include "xml/XmlSanitizer.h"

#include <algorithm>
#include <iterator>

#include "platform/Utf8.h"
#include "xml/XmlBuilder.h"
#include "xml/XmlWriter.h"

namespace vexa::xml {
namespace {

namespace utf8 = vexa::platform::utf8;

constexpr char kNoBaseLetter = '?';

// Base letters of U+00C0 to U+00FF; '?' where the character has none (Æ, ×, ß, ...).
constexpr std::string_view kLatin1Letters =
    "AAAAAA?CEEEEIIII"
    "?NOOOOO?OUUUUY??"
    "aaaaaa?ceeeeiiii"
    "?nooooo?ouuuuy?y";

struct TFolding {
  char32_t CodePoint;
  char Base;
};

// The other letters of Latin-1 and Windows-1252 that have a base letter.
constexpr TFolding kOtherLetters[] = {
    {0x00AA, 'a'}, {0x00BA, 'o'}, {0x0160, 'S'}, {0x0161, 's'},
    {0x0178, 'Y'}, {0x017D, 'Z'}, {0x017E, 'z'}, {0x0192, 'f'},
};

bool IsCombiningAccent(char32_t c) {
  return c >= 0x0300 && c <= 0x036F;
}

char BaseLetter(char32_t c) {
  if (c >= 0xC0 && c <= 0xFF) return kLatin1Letters[c - 0xC0];
  const auto found = std::find_if(std::begin(kOtherLetters), std::end(kOtherLetters),
                                  [c](const TFolding& f) { return f.CodePoint == c; });
  return found == std::end(kOtherLetters) ? kNoBaseLetter : found->Base;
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
      result += BaseLetter(c);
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
