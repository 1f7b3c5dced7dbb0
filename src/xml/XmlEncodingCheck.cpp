#include "xml/XmlEncodingCheck.h"

#include <fmt/format.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/Utf8.h"
#include "platform/Windows1252.h"
#include "xml/XmlDeclaredEncoding.h"

namespace vexa::xml {
namespace {

// What a refused byte is said to be: {0} the declared name, {1} the character as the program
// reads it, {2} its byte.
struct TRefusal {
  TDeclaredEncoding Encoding;
  bool Declared;
  std::string_view Text;
};
constexpr TRefusal kRefusals[] = {
    {TDeclaredEncoding::Utf8, true,
     "O XML declara a codificação \"{0}\", mas o caractere \"{1}\" (byte 0x{2:02X}) não é UTF-8: "
     "outros sistemas, como os das operadoras, leem o arquivo na codificação que ele declara e "
     "vão recusá-lo. O esperado é declarar encoding=\"ISO-8859-1\" ou gravar o arquivo todo em "
     "UTF-8."},
    {TDeclaredEncoding::Utf8, false,
     "O XML não declara a sua codificação, o que para outros sistemas quer dizer UTF-8, mas o "
     "caractere \"{1}\" (byte 0x{2:02X}) não é UTF-8: outros sistemas, como os das operadoras, "
     "vão recusar o arquivo. O esperado é declarar encoding=\"ISO-8859-1\" ou gravar o arquivo "
     "todo em UTF-8."},
    {TDeclaredEncoding::Ascii, true,
     "O XML declara a codificação \"{0}\", mas o caractere \"{1}\" (byte 0x{2:02X}) não é ASCII: "
     "outros sistemas, como os das operadoras, leem o arquivo na codificação que ele declara e "
     "vão recusá-lo. O esperado é declarar encoding=\"ISO-8859-1\"."},
};

// The first byte of the text's bytes (the code points of the text, each taken back to its byte
// in Windows-1252) that does not start a UTF-8 character, as its offset in the text; ascii: the
// first that is not ASCII at all. A character that the code page lacks is written as "?", ASCII.
std::optional<std::size_t> FirstRefusedByte(std::string_view text, bool ascii) {
  constexpr uint64_t kHighBits = 0x8080808080808080;
  const auto byteAt = [&](std::size_t& pos) {
    return static_cast<unsigned char>(
        platform::windows1252::Encode(platform::utf8::Next(text, pos)));
  };
  std::size_t pos = 0;
  while (pos < text.size()) {
    // Nearly all of a document is ASCII, taken eight bytes at a time.
    uint64_t word;
    if (text.size() - pos >= sizeof word) {
      std::memcpy(&word, text.data() + pos, sizeof word);
      if ((word & kHighBits) == 0) {
        pos += sizeof word;
        continue;
      }
    }
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const std::size_t at = pos;
    const unsigned char lead = byteAt(pos);
    if (lead < 0x80) continue;
    if (ascii) return at;
    // The well-formed sequences: the range of the byte after the lead, and how many follow it.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    int following = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      following = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      following = 2;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      following = 3;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return at;
    }
    for (int i = 0; i < following; ++i) {
      if (pos >= text.size() || static_cast<unsigned char>(text[pos]) < 0x80) return at;
      const unsigned char next = byteAt(pos);
      if (next < low || next > high) return at;
      low = 0x80;
      high = 0xBF;
    }
  }
  return std::nullopt;
}

std::string RefusedByteReason(const TEncodingDeclaration& declaration, std::string_view text,
                              std::size_t at) {
  std::size_t end = at;
  const char32_t character = platform::utf8::Next(text, end);
  const auto byte = static_cast<unsigned char>(platform::windows1252::Encode(character));
  for (const TRefusal& refusal : kRefusals) {
    if (refusal.Encoding == declaration.Encoding && refusal.Declared == declaration.Declared) {
      return fmt::format(fmt::runtime(refusal.Text), declaration.Name, text.substr(at, end - at),
                         byte);
    }
  }
  throw std::logic_error("no text for a byte refused under this declaration");
}

}  // namespace

std::optional<TXmlTextError> EncodingContradiction(std::string_view text) {
  const TEncodingDeclaration declaration = DeclaredEncoding(text);
  TTextPositions positions(text);
  switch (declaration.Encoding) {
    case TDeclaredEncoding::Windows1252:
      return std::nullopt;
    case TDeclaredEncoding::Unknown:
      return positions.ErrorAt(
          declaration.NameOffset,
          fmt::format("A codificação \"{}\" declarada no XML não é conhecida: o programa lê o "
                      "arquivo como Windows-1252, e outros sistemas, como os das operadoras, "
                      "podem recusá-lo ou ler nele outros caracteres. O esperado é declarar "
                      "encoding=\"ISO-8859-1\".",
                      declaration.Name));
    case TDeclaredEncoding::Utf8:
    case TDeclaredEncoding::Ascii:
      break;
  }
  const auto at = FirstRefusedByte(text, declaration.Encoding == TDeclaredEncoding::Ascii);
  if (!at) return std::nullopt;
  return positions.ErrorAt(*at, RefusedByteReason(declaration, text, *at));
}

}  // namespace vexa::xml
