#include "xml/XmlDeclaredEncoding.h"

#include <fmt/format.h>
#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>

#include "platform/Utf8.h"
#include "platform/Windows1252.h"
#include "xml/Libxml2ErrorCapture.h"
#include "xml/LineEnds.h"

namespace vexa::xml {
namespace {

void IgnoreError(void*, xmlErrorPtr) noexcept {}

// libxml2's decoder of an encoding name, to read sample bytes with. The errors libxml2 raises for
// the bytes it refuses are dropped while the decoder is alive (TLibxml2ErrorCapture).
class TDecoder {
 public:
  explicit TDecoder(const std::string& name)
      : FIn(xmlBufferCreate(), xmlBufferFree),
        FOut(xmlBufferCreate(), xmlBufferFree),
        FHandler(xmlFindCharEncodingHandler(name.c_str())) {
    if (!FIn || !FOut) throw std::bad_alloc();
  }

  bool Exists() const { return FHandler != nullptr; }

  // The UTF-8 the bytes read as; nothing when the decoder refuses any of them or waits for more.
  std::optional<std::string> Read(std::string_view bytes) {
    if (Convert(bytes) < 0 || xmlBufferLength(FIn.get()) != 0) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(xmlBufferContent(FOut.get())),
                       static_cast<std::size_t>(xmlBufferLength(FOut.get())));
  }

  // Whether the decoder refuses the bytes as an error, rather than waiting for more that would
  // make a character of them.
  bool RefusesOutright(std::string_view bytes) { return Convert(bytes) < 0; }

 private:
  // libxml2's conversion of the bytes into FOut: below zero when they hold an error.
  int Convert(std::string_view bytes) {
    xmlBufferEmpty(FIn.get());
    xmlBufferEmpty(FOut.get());
    if (xmlBufferAdd(FIn.get(), reinterpret_cast<const xmlChar*>(bytes.data()),
                     static_cast<int>(bytes.size())) != 0) {
      throw std::bad_alloc();
    }
    return xmlCharEncInFunc(FHandler.get(), FOut.get(), FIn.get());
  }

  struct TClose {
    void operator()(xmlCharEncodingHandler* handler) const { xmlCharEncCloseFunc(handler); }
  };
  using TBuffer = std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)>;

  TLibxml2ErrorCapture FQuiet{nullptr, IgnoreError};
  TBuffer FIn;
  TBuffer FOut;
  std::unique_ptr<xmlCharEncodingHandler, TClose> FHandler;
};

std::string Byte(int value) {
  return std::string(1, static_cast<char>(value));
}

// Each of the bytes 0x00 to 0x7F alone and all of them in one run read as themselves: no
// national letters in place of "@[]{}", no shift to another set.
bool ReadsAsciiAsItself(TDecoder& decoder) {
  std::string run;
  for (int byte = 0x00; byte <= 0x7F; ++byte) {
    if (decoder.Read(Byte(byte)) != Byte(byte)) return false;
    run += Byte(byte);
  }
  return decoder.Read(run) == run;
}

// The well-formed UTF-8 sequences of more than one byte (Unicode's table 3-7): the bytes that
// begin them, the range of their second byte (the others are 0x80 to 0xBF), their length.
struct TUtf8Form {
  int FirstLead;
  int LastLead;
  int SecondLow;
  int SecondHigh;
  std::size_t Length;
};

constexpr TUtf8Form kUtf8Forms[] = {
    {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3}, {0xE1, 0xEC, 0x80, 0xBF, 3},
    {0xED, 0xED, 0x80, 0x9F, 3}, {0xEE, 0xEF, 0x80, 0xBF, 3}, {0xF0, 0xF0, 0x90, 0xBF, 4},
    {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
};

constexpr int kLowestContinuation = 0x80;
constexpr int kHighestContinuation = 0xBF;

std::string Utf8Sequence(int lead, int second, int rest, std::size_t length) {
  return Byte(lead) + Byte(second) + std::string(length - 2, static_cast<char>(rest));
}

// A surrogate or a code point above U+10FFFF: refused by the decoder, or passed on as it is for
// the parser, which refuses it as a character.
bool RefusesOrKeeps(TDecoder& decoder, const std::string& bytes) {
  const std::optional<std::string> read = decoder.Read(bytes);
  return !read || *read == bytes;
}

// UTF-8's own reading: every byte that begins a sequence, with its lowest and its highest
// continuation, reads as itself, and all of them in one run; an overlong form, a sequence cut
// short and a byte that begins none are refused; a surrogate and a code point above U+10FFFF
// (lenient decoders read up to six bytes) are refused or kept as they are.
bool ReadsAsUtf8(TDecoder& decoder) {
  std::string run;
  for (const TUtf8Form& form : kUtf8Forms) {
    for (int lead = form.FirstLead; lead <= form.LastLead; ++lead) {
      for (const std::string& sequence :
           {Utf8Sequence(lead, form.SecondLow, kLowestContinuation, form.Length),
            Utf8Sequence(lead, form.SecondHigh, kHighestContinuation, form.Length)}) {
        if (decoder.Read(sequence) != sequence) return false;
        for (std::size_t cut = 1; cut < form.Length; ++cut) {
          if (decoder.Read(sequence.substr(0, cut) + "A")) return false;
        }
        run += sequence;
      }
      if (form.SecondLow > kLowestContinuation &&
          decoder.Read(Utf8Sequence(lead, form.SecondLow - 1, kLowestContinuation, form.Length))) {
        return false;
      }
      if (form.SecondHigh < kHighestContinuation &&
          !RefusesOrKeeps(
              decoder, Utf8Sequence(lead, form.SecondHigh + 1, kLowestContinuation, form.Length))) {
        return false;
      }
    }
  }
  constexpr int kFirstBeyondUnicode = 0xF5;
  constexpr int kLastBeyondUnicode = 0xFD;
  constexpr std::size_t kLongestLenientSequence = 6;
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    const bool begins = std::ranges::any_of(kUtf8Forms, [byte](const TUtf8Form& form) {
      return byte >= form.FirstLead && byte <= form.LastLead;
    });
    if (begins) continue;
    const bool beyondUnicode = byte >= kFirstBeyondUnicode && byte <= kLastBeyondUnicode;
    for (std::size_t length = 1; length <= kLongestLenientSequence; ++length) {
      const std::string bytes =
          Byte(byte) + std::string(length - 1, static_cast<char>(kLowestContinuation));
      if (beyondUnicode ? !RefusesOrKeeps(decoder, bytes) : decoder.Read(bytes).has_value()) {
        return false;
      }
    }
  }
  return decoder.Read(run) == run;
}

// Each byte above 0x7F alone reads as in ISO-8859-1, or at 0x80 to 0x9F as in Windows-1252 (which
// may refuse the five it has no character for), and the letters 0xA0 to 0xFF in one run.
bool ReadsTheUpperHalfAsLatin1(TDecoder& decoder) {
  std::string letters;
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    std::string latin1;
    platform::utf8::Append(latin1, static_cast<char32_t>(byte));
    const std::string windows1252 = platform::windows1252::ToUtf8(Byte(byte));
    const std::optional<std::string> read = decoder.Read(Byte(byte));
    const bool asWindows1252 = read ? *read == windows1252 : windows1252 == latin1;
    if (read != latin1 && !(byte < 0xA0 && asWindows1252)) return false;
    if (byte >= 0xA0) letters += Byte(byte);
  }
  return decoder.Read(letters) == platform::windows1252::ToUtf8(std::string_view(letters));
}

// Whether the decoder refuses a byte that Windows-1252 leaves unassigned, as the decoders that
// keep to the code page do (ReadsTheUpperHalfAsLatin1 lets it refuse only those).
bool RefusesAnUnassignedByte(TDecoder& decoder) {
  for (int byte = 0x80; byte <= 0x9F; ++byte) {
    if (platform::windows1252::IsUnassigned(static_cast<char32_t>(byte)) &&
        !decoder.Read(Byte(byte))) {
      return true;
    }
  }
  return false;
}

// No byte above 0x7F is a character, alone or as the first of two. The multi-byte encodings that
// keep ASCII below (GB18030, Big5, EUC-KR...) wait for another byte after one; a byte refused
// outright begins nothing.
bool RefusesEveryByteAbove7F(TDecoder& decoder) {
  for (int first = 0x80; first <= 0xFF; ++first) {
    if (decoder.RefusesOutright(Byte(first))) continue;
    if (decoder.Read(Byte(first))) return false;
    for (int second = 0x00; second <= 0xFF; ++second) {
      if (decoder.Read(Byte(first) + Byte(second))) return false;
    }
  }
  return true;
}

// What libxml2's decoder of the name reads: UTF-8, ISO-8859-1 (or Windows-1252, with or without
// its unassigned bytes), or ASCII alone, each only where it reads every byte as that encoding
// does. A name libxml2 finds no decoder for, and a decoder of any other encoding, is Unknown.
TDeclaredEncoding EncodingOfDecoder(const std::string& name) {
  TDecoder decoder(name);
  if (!decoder.Exists() || !ReadsAsciiAsItself(decoder)) return TDeclaredEncoding::Unknown;
  if (ReadsAsUtf8(decoder)) return TDeclaredEncoding::Utf8;
  if (ReadsTheUpperHalfAsLatin1(decoder)) {
    return RefusesAnUnassignedByte(decoder) ? TDeclaredEncoding::Windows1252Strict
                                            : TDeclaredEncoding::Windows1252;
  }
  if (RefusesEveryByteAbove7F(decoder)) return TDeclaredEncoding::Ascii;
  return TDeclaredEncoding::Unknown;
}

// libxml2's own names first, its decoders (iconv's aliases among them) for the rest, each
// name looked up once a process.
TDeclaredEncoding LookUp(std::string_view name) {
  const std::string key(name);
  switch (xmlParseCharEncoding(key.c_str())) {
    case XML_CHAR_ENCODING_UTF8:
      return TDeclaredEncoding::Utf8;
    case XML_CHAR_ENCODING_8859_1:
      return TDeclaredEncoding::Windows1252;
    case XML_CHAR_ENCODING_ASCII:
      return TDeclaredEncoding::Ascii;
    case XML_CHAR_ENCODING_ERROR:
      break;
    default:
      return TDeclaredEncoding::Unknown;
  }
  // The names a document may declare are few; a document that declares a new one each time
  // is looked up each time once the table is full.
  constexpr std::size_t kKeptNames = 64;
  static std::mutex guard;
  static std::map<std::string, TDeclaredEncoding, std::less<>> found;
  static std::once_flag initialised;
  std::call_once(initialised, [] { xmlInitParser(); });
  const std::lock_guard lock(guard);
  if (const auto known = found.find(key); known != found.end()) return known->second;
  const TDeclaredEncoding encoding = EncodingOfDecoder(key);
  if (found.size() < kKeptNames) found.emplace(key, encoding);
  return encoding;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

constexpr std::string_view kOpen = "<?xml";

// The XML declaration at the very start of a text, up to its "?>"; none when it has none.
std::optional<std::string_view> DeclarationOf(std::string_view xml) {
  if (!xml.starts_with(kOpen) || xml.size() == kOpen.size() || !IsBlank(xml[kOpen.size()])) {
    return std::nullopt;
  }
  return xml.substr(0, xml.find("?>"));
}

}  // namespace

TDeclaredEncoding EncodingNamed(std::string_view name) {
  // Neither names an encoding to libxml2, whose look-up takes a C string.
  if (name.empty() || name.find('\0') != std::string_view::npos) return TDeclaredEncoding::Unknown;
  return LookUp(name);
}

TEncodingDeclaration DeclaredEncoding(std::string_view xml) {
  TEncodingDeclaration result;
  const std::optional<std::string_view> declared = DeclarationOf(xml);
  if (!declared) return result;
  const std::string_view declaration = *declared;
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

std::string DeclaringEncoding(std::string_view xml, std::string_view encoding) {
  std::string declaring(xml);
  if (const TEncodingDeclaration named = DeclaredEncoding(xml); named.Declared) {
    return declaring.replace(named.NameOffset, named.Name.size(), encoding);
  }
  const std::string attribute = fmt::format(" encoding=\"{}\"", encoding);
  const std::optional<std::string_view> declaration = DeclarationOf(xml);
  if (!declaration) {
    const std::string_view lineBreak = FirstLineBreak(xml);
    return declaring.insert(0, fmt::format("<?xml version=\"1.0\"{}?>{}", attribute,
                                           lineBreak.empty() ? "\n" : lineBreak));
  }
  // XML has the version first and standalone last.
  std::size_t at = std::min(declaration->find("standalone"), declaration->size());
  while (at > kOpen.size() && IsBlank(xml[at - 1])) --at;
  return declaring.insert(at, attribute);
}

}  // namespace vexa::xml
