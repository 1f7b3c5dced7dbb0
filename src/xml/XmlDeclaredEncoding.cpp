#include "xml/XmlDeclaredEncoding.h"

#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>

#include "platform/Windows1252.h"

namespace vexa::xml {
namespace {

// Bytes that tell the encodings the program writes in apart by how a decoder reads them.
constexpr std::string_view kUtf8Sample = "\xC3\x87\xE2\x82\xAC";  // "Ç€" in UTF-8
constexpr std::string_view kAsciiSample = " ~09AZaz";

// The bytes 0xA0 to 0xFF, which ISO-8859-1 and Windows-1252 read as U+00A0 to U+00FF.
std::string LatinSample() {
  std::string bytes;
  for (int byte = 0xA0; byte <= 0xFF; ++byte) bytes += static_cast<char>(byte);
  return bytes;
}

// The UTF-8 that handler decodes bytes into; nothing when it refuses them.
std::optional<std::string> Decoded(xmlCharEncodingHandler* handler, std::string_view bytes) {
  const std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> in(xmlBufferCreate(), xmlBufferFree);
  const std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> out(xmlBufferCreate(), xmlBufferFree);
  if (!in || !out) throw std::bad_alloc();
  xmlBufferAdd(in.get(), reinterpret_cast<const xmlChar*>(bytes.data()),
               static_cast<int>(bytes.size()));
  if (xmlCharEncInFunc(handler, out.get(), in.get()) < 0 || xmlBufferLength(in.get()) != 0) {
    return std::nullopt;
  }
  return std::string(reinterpret_cast<const char*>(xmlBufferContent(out.get())),
                     static_cast<std::size_t>(xmlBufferLength(out.get())));
}

// What libxml2's decoder of the name reads: UTF-8, the Latin-1 letters of ISO-8859-1 and
// Windows-1252, or ASCII alone. A name libxml2 finds no decoder for, and a decoder of any other
// encoding, is Unknown.
TDeclaredEncoding EncodingOfDecoder(const std::string& name) {
  xmlCharEncodingHandler* handler = xmlFindCharEncodingHandler(name.c_str());
  if (!handler) return TDeclaredEncoding::Unknown;
  TDeclaredEncoding found = TDeclaredEncoding::Unknown;
  try {
    const std::string latin = LatinSample();
    if (Decoded(handler, kUtf8Sample) == "Ç€" && !Decoded(handler, "\xC7")) {
      found = TDeclaredEncoding::Utf8;
    } else if (Decoded(handler, latin) == platform::windows1252::ToUtf8(std::string_view(latin))) {
      found = TDeclaredEncoding::Windows1252;
    } else if (Decoded(handler, kAsciiSample) == kAsciiSample && !Decoded(handler, "\xA0")) {
      found = TDeclaredEncoding::Ascii;
    }
  } catch (...) {
    xmlCharEncCloseFunc(handler);
    throw;
  }
  xmlCharEncCloseFunc(handler);
  return found;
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

}  // namespace

TDeclaredEncoding EncodingNamed(std::string_view name) {
  // Neither names an encoding to libxml2, whose look-up takes a C string.
  if (name.empty() || name.find('\0') != std::string_view::npos) return TDeclaredEncoding::Unknown;
  return LookUp(name);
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
