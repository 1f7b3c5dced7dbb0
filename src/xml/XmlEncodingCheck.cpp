#include "xml/XmlEncodingCheck.h"

#include <fmt/format.h>

#include <algorithm>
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
     "vão recusá-lo."},
    {TDeclaredEncoding::Utf8, false,
     "O XML não declara a sua codificação, o que para outros sistemas quer dizer UTF-8, mas o "
     "caractere \"{1}\" (byte 0x{2:02X}) não é UTF-8: outros sistemas, como os das operadoras, "
     "vão recusar o arquivo."},
    {TDeclaredEncoding::Ascii, true,
     "O XML declara a codificação \"{0}\", mas o caractere \"{1}\" (byte 0x{2:02X}) não é ASCII: "
     "outros sistemas, como os das operadoras, leem o arquivo na codificação que ele declara e "
     "vão recusá-lo."},
};

// What mends a file whose bytes contradict its declaration. A rewrite writes each character
// that breaks it as a reference wherever one may stand, and keeps a UTF-8 accent only under a
// UTF-8 declaration; declaring ISO-8859-1 would have every parser read each UTF-8 accent as two
// or three other characters, so it is told only of a file that has none.
constexpr std::string_view kRewriteMends =
    " Para corrigir, use \"Formatar XML\" e depois \"Salvar\": o programa grava o caractere "
    "como uma referência, que outros sistemas leem como o programa lê; num comentário ou num "
    "nome, onde não cabe referência, apague ou troque o caractere.";
constexpr std::string_view kLatin1AlsoMends =
    " Como o arquivo não tem nenhum acento em UTF-8, também se pode declarar "
    "encoding=\"ISO-8859-1\".";
constexpr std::string_view kLatin1Mends = " O esperado é declarar encoding=\"ISO-8859-1\".";
constexpr std::string_view kUtf8Mends =
    " Como os acentos do arquivo estão em UTF-8, o esperado é declarar encoding=\"UTF-8\".";

// Whether some bytes of the text (each character taken back to its byte in Windows-1252) make
// a UTF-8 character above ASCII.
bool HoldsUtf8Character(std::string_view text) {
  const std::string bytes = platform::windows1252::FromUtf8(text);
  for (std::size_t pos = 0; pos < bytes.size();) {
    if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
      ++pos;
    } else if (platform::utf8::Next(bytes, pos) != platform::utf8::kInvalid) {
      return true;
    }
  }
  return false;
}

// What the reason of a refusal under the declared encoding ends with.
std::string Mends(TDeclaredEncoding encoding, std::string_view text) {
  const bool holdsUtf8 = HoldsUtf8Character(text);
  if (holdsUtf8 && encoding != TDeclaredEncoding::Utf8) return std::string(kUtf8Mends);
  if (encoding == TDeclaredEncoding::Unknown) return std::string(kLatin1Mends);
  std::string mends(kRewriteMends);
  if (!holdsUtf8) mends += kLatin1AlsoMends;
  return mends;
}

std::size_t FirstAbove7F(std::string_view bytes) {
  const auto found = std::find_if(bytes.begin(), bytes.end(),
                                  [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  return found == bytes.end() ? std::string_view::npos
                              : static_cast<std::size_t>(found - bytes.begin());
}

// The first byte of the text's bytes (the code points of the text, each taken back to its byte
// in Windows-1252) that does not start a UTF-8 character, as its offset in the text; ascii: the
// first that is not ASCII at all. A character that the code page lacks is written as "?", ASCII.
// A UTF-8 character is made of bytes above 0x7F only, so each run of them is checked alone.
std::optional<std::size_t> FirstRefusedByte(std::string_view text, bool ascii) {
  std::string bytes;
  for (std::size_t pos = platform::utf8::AsciiRunEnd(text, 0); pos < text.size();
       pos = platform::utf8::AsciiRunEnd(text, pos)) {
    const std::size_t run = pos;
    while (pos < text.size() && static_cast<unsigned char>(text[pos]) >= 0x80) ++pos;
    bytes = platform::windows1252::FromUtf8(text.substr(run, pos - run));
    const std::size_t refused = ascii ? FirstAbove7F(bytes) : platform::utf8::InvalidAt(bytes);
    if (refused == std::string::npos) continue;
    // One byte a character: the refused one's offset in the text.
    std::size_t at = run;
    for (std::size_t i = 0; i < refused; ++i) platform::utf8::Next(text, at);
    return at;
  }
  return std::nullopt;
}

// The same of a text read as UTF-8, whose bytes are its own.
std::optional<std::size_t> FirstRefusedUtf8Byte(std::string_view text, bool ascii) {
  const std::size_t at = ascii ? FirstAbove7F(text) : platform::utf8::InvalidAt(text);
  if (at == std::string_view::npos) return std::nullopt;
  return at;
}

std::string RefusedByteReason(const TEncodingDeclaration& declaration, std::string_view text,
                              std::size_t at, TTextReading reading) {
  std::size_t end = at;
  const char32_t character = platform::utf8::Next(text, end);
  const auto byte = static_cast<unsigned char>(
      reading.Codec == TTextCodec::Utf8 ? text[at] : platform::windows1252::Encode(character));
  for (const TRefusal& refusal : kRefusals) {
    if (refusal.Encoding == declaration.Encoding && refusal.Declared == declaration.Declared) {
      return fmt::format(fmt::runtime(refusal.Text), declaration.Name, text.substr(at, end - at),
                         byte) +
             Mends(declaration.Encoding, text);
    }
  }
  throw std::logic_error("no text for a byte refused under this declaration");
}

}  // namespace

std::optional<TXmlTextError> EncodingContradiction(std::string_view text, TTextReading reading) {
  const TEncodingDeclaration declaration = DeclaredEncoding(text);
  TTextPositions positions(text);
  switch (declaration.Encoding) {
    case TDeclaredEncoding::Windows1252:
      return std::nullopt;
    case TDeclaredEncoding::Unknown:
      return positions.ErrorAt(
          declaration.NameOffset,
          fmt::format("A codificação \"{}\" declarada no XML não é uma das que o programa lê "
                      "(UTF-8, ISO-8859-1, Windows-1252 ou US-ASCII): ele lê o arquivo como "
                      "Windows-1252, e outros sistemas, como os das operadoras, podem recusá-lo "
                      "ou ler nele outros caracteres.{}",
                      declaration.Name, Mends(declaration.Encoding, text)));
    case TDeclaredEncoding::Utf8:
    case TDeclaredEncoding::Ascii:
      break;
  }
  const bool ascii = declaration.Encoding == TDeclaredEncoding::Ascii;
  const auto at = reading.Codec == TTextCodec::Utf8 ? FirstRefusedUtf8Byte(text, ascii)
                                                    : FirstRefusedByte(text, ascii);
  if (!at) return std::nullopt;
  return positions.ErrorAt(*at, RefusedByteReason(declaration, text, *at, reading));
}

}  // namespace vexa::xml
