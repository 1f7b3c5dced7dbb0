#include "xml/XmlEscape.h"

#include <fmt/format.h>

#include <optional>

#include "platform/Utf8.h"
#include "platform/Windows1252.h"

namespace vexa::xml {
namespace {

namespace utf8 = vexa::platform::utf8;
namespace windows1252 = vexa::platform::windows1252;

bool IsHigh(char c) {
  return static_cast<unsigned char>(c) >= 0x80;
}

// The Windows-1252 byte of the character at text[pos], which pos moves past; nothing for a
// character the code page lacks and for an invalid byte.
std::optional<char> CodePageByte(std::string_view text, std::size_t& pos) {
  const char32_t c = utf8::Next(text, pos);
  if (c == utf8::kInvalid) return std::nullopt;
  const char byte = windows1252::Encode(c);
  if (byte == windows1252::kSubstitute && c != U'?') return std::nullopt;
  return byte;
}

std::size_t SequenceLength(unsigned char lead) {
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

// The bytes of text from pos whose Windows-1252 bytes make one UTF-8 sequence of a character
// XML allows, none of them from a reference; 0 when the character at pos starts none.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t pos, TReferenceMarks marks,
                           std::size_t offset) {
  std::string bytes;
  std::size_t length = 0;
  std::size_t at = pos;
  do {
    if (at >= text.size() || marks.At(offset + at)) return 0;
    const std::optional<char> byte = CodePageByte(text, at);
    if (!byte || !IsHigh(*byte)) return 0;
    bytes += *byte;
    if (bytes.size() == 1) length = SequenceLength(static_cast<unsigned char>(*byte));
  } while (bytes.size() < length);
  std::size_t read = 0;
  const char32_t c = length ? utf8::Next(bytes, read) : utf8::kInvalid;
  if (c == utf8::kInvalid || read != length || c == 0xFFFE || c == 0xFFFF) return 0;
  return at - pos;
}

// Walks text: carried(bytes) for what stays as it is, reference(character, offset) for a
// character that becomes a reference, which ends the walk by returning false; an invalid byte
// stays (the code page's substitute takes it later).
template <class TCarried, class TReference>
void Walk(std::string_view text, TDeclaredEncoding encoding, TReferenceMarks marks,
          std::size_t offset, TCarried&& carried, TReference&& reference) {
  const bool codePage = encoding == TDeclaredEncoding::Windows1252 ||
                        encoding == TDeclaredEncoding::Windows1252Strict ||
                        encoding == TDeclaredEncoding::Unknown;
  const bool unassignedRefused = encoding == TDeclaredEncoding::Windows1252Strict;
  for (std::size_t pos = 0; pos < text.size();) {
    if (!IsHigh(text[pos])) {
      carried(text.substr(pos++, 1));
      continue;
    }
    if (encoding == TDeclaredEncoding::Utf8) {
      if (const std::size_t length = Utf8SequenceAt(text, pos, marks, offset)) {
        carried(text.substr(pos, length));
        pos += length;
        continue;
      }
    }
    const std::size_t start = pos;
    const char32_t c = utf8::Next(text, pos);
    if (c == utf8::kInvalid) {
      carried(text.substr(start, 1));
    } else if (codePage && windows1252::Encode(c) != windows1252::kSubstitute &&
               !(unassignedRefused && windows1252::IsUnassigned(c))) {
      carried(text.substr(start, pos - start));
    } else if (!reference(c, start)) {
      return;
    }
  }
}

void AppendReference(std::string& out, char32_t c) {
  fmt::format_to(std::back_inserter(out), "&#{};", static_cast<uint32_t>(c));
}

}  // namespace

bool NeedsReferenceMarks(TXmlTarget target) {
  return target.Encoding == TDeclaredEncoding::Utf8;
}

void TReferenceMarks::Mark(std::string& bits, std::size_t first, std::size_t last) {
  if (last > bits.size() * 8) bits.resize((last + 7) / 8, '\0');
  for (std::size_t byte = first; byte < last; ++byte) {
    bits[byte / 8] =
        static_cast<char>(static_cast<unsigned char>(bits[byte / 8]) | (1u << (byte % 8)));
  }
}

void AppendCarried(std::string& out, std::string_view text, TXmlTarget target,
                   TReferenceMarks marks, std::size_t offset) {
  if (target.Codec == TTextCodec::Utf8) {
    if (marks.Bits.empty()) {
      out += text;
      return;
    }
    // Every character is carried; one read from a reference is written as one again.
    for (std::size_t pos = 0; pos < text.size();) {
      const std::size_t start = pos;
      const char32_t c = utf8::Next(text, pos);
      if (c != utf8::kInvalid && marks.At(offset + start)) {
        AppendReference(out, c);
      } else {
        out += text.substr(start, pos - start);
      }
    }
    return;
  }
  Walk(
      text, target.Encoding, marks, offset, [&](std::string_view bytes) { out += bytes; },
      [&](char32_t c, std::size_t) {
        AppendReference(out, c);
        return true;
      });
}

std::size_t UncarriedAt(TXmlTarget target, std::string_view text) {
  std::size_t found = std::string_view::npos;
  if (target.Codec == TTextCodec::Utf8 || windows1252::IsAscii(text)) return found;
  Walk(
      text, target.Encoding, {}, 0, [](std::string_view) {},
      [&](char32_t, std::size_t at) {
        found = at;
        return false;
      });
  return found;
}

void AppendEscaped(std::string& out, std::string_view value, TXmlEscapeTarget target,
                   const TXmlSpelling& spelling) {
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
      case '\n':
        // A parser reads a line break written raw as LF, in an attribute value as a blank.
        if (inAttribute) {
          out += c == '\r' ? "&#xD;" : "&#xA;";
        } else if (spelling.Marks.At(i)) {
          out += c == '\r' ? "&#13;" : "&#10;";
        } else {
          if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n' &&
              !spelling.Marks.At(i + 1)) {
            ++i;
          }
          out += '\n';
        }
        break;
      default:
        if (!IsHigh(c)) {
          out += c;
          break;
        }
        // A run of characters above ASCII, taken whole: a UTF-8 sequence may span several.
        std::size_t end = i;
        while (end < value.size() && IsHigh(value[end])) ++end;
        AppendCarried(out, value.substr(i, end - i), spelling.Target, spelling.Marks, i);
        i = end - 1;
    }
  }
}

}  // namespace vexa::xml
