#include "xml/XmlEncodingCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "platform/Utf8.h"
#include "platform/Windows1252.h"
#include "xml/XmlDeclaredEncoding.h"
#include "xml/XmlRepeatedFindings.h"

namespace vexa::xml {
namespace {

// What makes a byte one that a parser refuses under a declaration.
enum class TRefusedByte {
  NotUtf8,     // it starts no UTF-8 character
  AboveAscii,  // it is above 0x7F
  Unassigned,  // Windows-1252 leaves it unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D)
};

// Each kind of byte that a parser refuses under a declaration, one finding a byte (bounded as
// every such finding is, see RepeatedFindings), and what the finding says: {0} the declared
// name, {1} the character as the program reads it, {2} its byte.
struct TRefusal {
  TDeclaredEncoding Encoding;
  bool Declared;
  TRefusedByte Refused;
  std::string_view Text;
};
constexpr TRefusal kRefusals[] = {
    {TDeclaredEncoding::Utf8, true, TRefusedByte::NotUtf8,
     "O XML declara a codificação \"{0}\", mas o caractere \"{1}\" (byte 0x{2:02X}) não é UTF-8: "
     "outros sistemas, como os das operadoras, leem o arquivo na codificação que ele declara e "
     "vão recusá-lo."},
    {TDeclaredEncoding::Utf8, false, TRefusedByte::NotUtf8,
     "O XML não declara a sua codificação, o que para outros sistemas quer dizer UTF-8, mas o "
     "caractere \"{1}\" (byte 0x{2:02X}) não é UTF-8: outros sistemas, como os das operadoras, "
     "vão recusar o arquivo."},
    {TDeclaredEncoding::Ascii, true, TRefusedByte::AboveAscii,
     "O XML declara a codificação \"{0}\", mas o caractere \"{1}\" (byte 0x{2:02X}) não é ASCII: "
     "outros sistemas, como os das operadoras, leem o arquivo na codificação que ele declara e "
     "vão recusá-lo."},
    // The byte of each of these is its code point.
    {TDeclaredEncoding::Windows1252Strict, true, TRefusedByte::Unassigned,
     "O XML declara a codificação \"{0}\", mas o byte 0x{2:02X} (que o programa lê como o "
     "caractere de controle U+{2:04X}) não existe nessa codificação: outros sistemas, como os das "
     "operadoras, leem o arquivo na codificação que ele declara e vão recusá-lo."},
};

// The kind of refused byte of a declaration, if it has one.
const TRefusal* RefusalOf(const TEncodingDeclaration& declaration) {
  for (const TRefusal& refusal : kRefusals) {
    if (refusal.Encoding == declaration.Encoding && refusal.Declared == declaration.Declared) {
      return &refusal;
    }
  }
  return nullptr;
}

// What mends a file whose bytes contradict its declaration. A rewrite writes a stray byte of a
// text read as UTF-8 in UTF-8; in any other text it writes each character that breaks the
// declaration as a reference wherever one may stand, and keeps a UTF-8 accent only under a UTF-8
// declaration. Declaring ISO-8859-1 would have every parser read each UTF-8 accent as two or three
// other characters, so it is told only of a file that has none.
constexpr std::string_view kRewriteInUtf8Mends =
    " Para corrigir, use \"Formatar XML\" e depois \"Salvar\": o programa grava o caractere "
    "em UTF-8, que outros sistemas leem como o programa lê.";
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

// {0} the encoding, {1} its byte-order mark.
constexpr std::string_view kWideReason =
    "O arquivo está na codificação {0}, como diz a marca de ordem de bytes ({1}) do seu início, "
    "que não é uma das que o programa lê e grava (UTF-8, ISO-8859-1, Windows-1252 ou US-ASCII): "
    "ele mostra o texto do arquivo, mas não o grava nessa codificação, e outros sistemas, como os "
    "das operadoras, podem recusá-lo. O esperado é salvar o arquivo como ISO-8859-1 ou UTF-8 (no "
    "programa que o gerou ou num editor de texto).";

bool IsHigh(char c) {
  return static_cast<unsigned char>(c) >= 0x80;
}

// Whether some bytes of the text (each character taken back to its byte in Windows-1252) make
// a UTF-8 character above ASCII.
bool HoldsUtf8Character(std::string_view text) {
  const std::string bytes = platform::windows1252::FromUtf8(text);
  for (std::size_t pos = 0; pos < bytes.size();) {
    if (!IsHigh(bytes[pos])) {
      ++pos;
    } else if (platform::utf8::Next(bytes, pos) != platform::utf8::kInvalid) {
      return true;
    }
  }
  return false;
}

// Whether a text read as UTF-8 holds a character above ASCII that was no stray byte, the
// offsets of those in the text being strays.
bool HoldsUtf8Character(std::string_view text, const TRepeatedPlaces& strays) {
  std::size_t above = 0;
  for (std::size_t pos = platform::utf8::AsciiRunEnd(text, 0); pos < text.size();
       pos = platform::utf8::AsciiRunEnd(text, pos)) {
    platform::utf8::Next(text, pos);
    if (++above > strays.Count()) return true;
  }
  return false;
}

// What the reason of a refusal under the declared encoding ends with.
std::string Mends(TDeclaredEncoding encoding, std::string_view text, const TTextReading& reading,
                  const TRepeatedPlaces& strays) {
  const bool readAsUtf8 = reading.Codec == TTextCodec::Utf8;
  const bool holdsUtf8 = readAsUtf8 ? HoldsUtf8Character(text, strays) : HoldsUtf8Character(text);
  if (holdsUtf8 && encoding != TDeclaredEncoding::Utf8) return std::string(kUtf8Mends);
  if (encoding == TDeclaredEncoding::Unknown) return std::string(kLatin1Mends);
  std::string mends(readAsUtf8 && encoding == TDeclaredEncoding::Utf8 ? kRewriteInUtf8Mends
                                                                      : kRewriteMends);
  if (!holdsUtf8) mends += kLatin1AlsoMends;
  return mends;
}

// Whether the byte at bytes[byte] is refused as such, stepping byte past what it read.
bool IsRefused(TRefusedByte refused, std::string_view bytes, std::size_t& byte) {
  switch (refused) {
    case TRefusedByte::NotUtf8:
      return platform::utf8::Next(bytes, byte) == platform::utf8::kInvalid;
    case TRefusedByte::AboveAscii:
      return IsHigh(bytes[byte++]);
    case TRefusedByte::Unassigned:
      return platform::windows1252::IsUnassigned(static_cast<unsigned char>(bytes[byte++]));
  }
  return false;
}

// The offsets in the text of the characters of a text read in Windows-1252 whose bytes (each
// character taken back to its byte) a parser refuses as refused says. A character that the code
// page lacks is written as "?", ASCII. A UTF-8 character is made of bytes above 0x7F only, so each
// run of them is checked alone.
TRepeatedPlaces RefusedCodePageBytes(std::string_view text, TRefusedByte refused) {
  TRepeatedPlaces places;
  for (std::size_t pos = platform::utf8::AsciiRunEnd(text, 0); pos < text.size();
       pos = platform::utf8::AsciiRunEnd(text, pos)) {
    const std::size_t run = pos;
    while (pos < text.size() && IsHigh(text[pos])) ++pos;
    // One byte a character.
    const std::string bytes = platform::windows1252::FromUtf8(text.substr(run, pos - run));
    std::size_t at = run;
    for (std::size_t byte = 0; byte < bytes.size();) {
      const std::size_t start = byte;
      if (IsRefused(refused, bytes, byte)) places.Add(at);
      for (std::size_t i = start; i < byte; ++i) platform::utf8::Next(text, at);
    }
  }
  return places;
}

// The same of a text read as UTF-8, whose bytes are its own but for the stray ones (strays).
TRepeatedPlaces RefusedUtf8Bytes(std::string_view text, const TRepeatedPlaces& strays,
                                 TRefusedByte refused) {
  switch (refused) {
    case TRefusedByte::NotUtf8:
      return strays;
    case TRefusedByte::Unassigned:
      // Its characters are written anew in the code page, those of the unassigned bytes as
      // references: none of them is a byte of the file.
      return {};
    case TRefusedByte::AboveAscii:
      break;
  }
  TRepeatedPlaces places;
  for (std::size_t pos = platform::utf8::AsciiRunEnd(text, 0); pos < text.size();
       pos = platform::utf8::AsciiRunEnd(text, pos)) {
    places.Add(pos);
    platform::utf8::Next(text, pos);
  }
  return places;
}

std::string RefusedByteReason(const TRefusal& refusal, const TEncodingDeclaration& declaration,
                              std::string_view text, std::size_t at, const TTextReading& reading,
                              const TRepeatedPlaces& strays, std::string_view mends) {
  std::size_t end = at;
  const char32_t character = platform::utf8::Next(text, end);
  // A text read as UTF-8 has its own bytes but for the stray ones, each a character; the strays
  // before the places listed are all among the first ones.
  const std::vector<std::size_t>& first = strays.First();
  const bool ownBytes =
      reading.Codec == TTextCodec::Utf8 && !std::binary_search(first.begin(), first.end(), at);
  const auto byte =
      static_cast<unsigned char>(ownBytes ? text[at] : platform::windows1252::Encode(character));
  return fmt::format(fmt::runtime(refusal.Text), declaration.Name, text.substr(at, end - at),
                     byte) +
         std::string(mends);
}

}  // namespace

std::vector<TXmlTextError> EncodingContradictions(std::string_view text,
                                                  const TTextReading& reading) {
  TTextPositions positions(text);
  if (reading.Wide != TWideEncoding::None) {
    const TWideEncodingName wide = NameOf(reading.Wide);
    return {positions.ErrorAt(0, fmt::format(fmt::runtime(kWideReason), wide.Name, wide.Mark))};
  }
  const TEncodingDeclaration declaration = DeclaredEncoding(text);
  const TRepeatedPlaces strays = StrayByteOffsets(text, reading);
  if (declaration.Encoding == TDeclaredEncoding::Unknown) {
    return {positions.ErrorAt(
        declaration.NameOffset,
        fmt::format("A codificação \"{}\" declarada no XML não é uma das que o programa lê "
                    "(UTF-8, ISO-8859-1, Windows-1252 ou US-ASCII): ele lê o arquivo como "
                    "Windows-1252, e outros sistemas, como os das operadoras, podem recusá-lo "
                    "ou ler nele outros caracteres.{}",
                    declaration.Name, Mends(declaration.Encoding, text, reading, strays)))};
  }
  const TRefusal* refusal = RefusalOf(declaration);
  if (!refusal) return {};
  const TRepeatedPlaces refused = reading.Codec == TTextCodec::Utf8
                                      ? RefusedUtf8Bytes(text, strays, refusal->Refused)
                                      : RefusedCodePageBytes(text, refusal->Refused);
  if (refused.Empty()) return {};
  const std::string mends = Mends(declaration.Encoding, text, reading, strays);
  return RepeatedFindings(
      positions, refused,
      [&](std::size_t at) {
        return RefusedByteReason(*refusal, declaration, text, at, reading, strays, mends);
      },
      mends);
}

std::optional<TXmlTextError> EncodingContradiction(std::string_view text,
                                                   const TTextReading& reading) {
  std::vector<TXmlTextError> found = EncodingContradictions(text, reading);
  if (found.empty()) return std::nullopt;
  return std::move(found.front());
}

}  // namespace vexa::xml
