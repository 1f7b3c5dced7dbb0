/*
 * Reads a document with libxml2 and computes an MD5 digest of its texts with iconv and OpenSSL.
 * One parse fills the whole reading: the values asked for, the text to digest and the hash that
 * the document states. StandardHash builds on that reading, restoring line ends and encoding the
 * text before the digest. Failures come back as values: an error message for a document that is
 * not well formed, an empty string for a digest that cannot be made.
 */
#include "support/StandardParser.h"

#include <iconv.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <openssl/evp.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vexa::test {
namespace {

// Visits node and its following siblings, then their children. A name starting with @ selects
// attributes, any other selects elements, compared without prefix, so hash also finds ans:hash. An
// element's matching attribute comes before its own text, and both come before its descendants.
void Collect(xmlNodePtr node, std::string_view localName, std::vector<std::string>& values) {
  for (; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    for (xmlAttrPtr attribute = node->properties; attribute; attribute = attribute->next) {
      if (localName != "@" + std::string(reinterpret_cast<const char*>(attribute->name))) {
        continue;
      }
      // The string belongs to the caller, so it is copied and then released with xmlFree; a null
      // is listed as an empty value.
      xmlChar* value = xmlNodeListGetString(node->doc, attribute->children, 1);
      values.emplace_back(value ? reinterpret_cast<const char*>(value) : "");
      xmlFree(value);
    }
    if (localName == reinterpret_cast<const char*>(node->name)) {
      xmlChar* text = xmlNodeGetContent(node);
      values.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
      xmlFree(text);
    }
    Collect(node->children, localName, values);
  }
}

bool HasElementChild(xmlNodePtr node) {
  for (xmlNodePtr child = node->children; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE) return true;
  }
  return false;
}

// Appends the texts of the elements without element children, in document order, up to the
// epilogue; false once it is reached.
bool CollectHashed(xmlNodePtr node, TStandardReading& reading) {
  for (; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    const std::string_view name = reinterpret_cast<const char*>(node->name);
    if (name == "epilogo") return false;
    // The white space that indents nested elements belongs to their parents, so taking leaf
    // elements alone keeps it out of the digest.
    if (!HasElementChild(node)) {
      xmlChar* text = xmlNodeGetContent(node);
      if (text) reading.HashedText += reinterpret_cast<const char*>(text);
      xmlFree(text);
    } else if (!CollectHashed(node->children, reading)) {
      // Passes the stop upwards, so that nothing after the epilogue is read at the outer levels
      // either.
      return false;
    }
  }
  return true;
}

// text (UTF-8) in the C library's converter of the encoding; nothing when a character has no
// byte there.
std::optional<std::string> Converted(const std::string& text, const char* encoding) {
  const iconv_t converter = iconv_open(encoding, "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // Enough room because both encodings asked for below use one byte per character, never more than
  // UTF-8 does. For é, two bytes go in, one comes out, and the resize below cuts the spare one.
  std::string bytes(text.size(), '\0');
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char* out = bytes.data();
  std::size_t outLeft = bytes.size();
  const bool converted =
      iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(converter);
  if (!converted) return std::nullopt;
  bytes.resize(bytes.size() - outLeft);
  return bytes;
}

// text as the ISO-8859-1 digest takes it, one character at a time: ISO-8859-1's byte (every
// letter, and each C1 control as its own byte), else Windows-1252's (€ ‘ ’ “ ” – …).
std::optional<std::string> InSingleBytes(const std::string& text) {
  std::string bytes;
  for (std::size_t at = 0; at < text.size();) {
    // Bytes of the form 10xxxxxx continue a character, so € (E2 82 AC) is taken as one piece of
    // three bytes.
    std::size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    const std::string character = text.substr(at, end - at);
    std::optional<std::string> byte =
        end - at == 1 ? character : Converted(character, "ISO-8859-1");
    // The euro sign has no ISO-8859-1 byte and gets 0x80 here, the same byte that the control
    // U+0080 gets from the first attempt.
    if (!byte) byte = Converted(character, "WINDOWS-1252");
    if (!byte) return std::nullopt;
    bytes += *byte;
    at = end;
  }
  return bytes;
}

std::string Md5Hex(const std::string& bytes) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_md5(), nullptr);
  std::string hex;
  for (unsigned int i = 0; i < size; ++i) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    // The high half goes first, so 0x3F gives 3f; the 16 bytes of MD5 make 32 digits.
    hex += kDigits[digest[i] >> 4];
    hex += kDigits[digest[i] & 0xF];
  }
  return hex;
}

}  // namespace

TStandardReading ReadAsStandardParser(std::string_view bytes, std::string_view localName) {
  TStandardReading reading;
  xmlDocPtr document =
      xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "file.xml", nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!document) {
    const xmlError* error = xmlGetLastError();
    reading.Error = error && error->message ? error->message : "not well formed";
    return reading;
  }
  reading.WellFormed = true;
  Collect(xmlDocGetRootElement(document), localName, reading.Values);
  CollectHashed(xmlDocGetRootElement(document), reading);
  std::vector<std::string> hash;
  // The first hash element in document order counts; without one the field stays as it was.
  Collect(xmlDocGetRootElement(document), "hash", hash);
  if (!hash.empty()) reading.Hash = hash.front();
  xmlFreeDoc(document);
  return reading;
}

std::string StandardHash(std::string_view bytes, TDigestEncoding encoding) {
  const TStandardReading reading = ReadAsStandardParser(bytes, {});
  if (!reading.WellFormed) return {};
  std::string texts = reading.HashedText;
  // An XML parser turns CR LF into a plain line feed, so the parsed texts have lost it. One CR LF
  // anywhere in the file makes each line feed in the texts two bytes again.
  if (bytes.find("\r\n") != std::string_view::npos) {
    std::string crLf;
    for (const char c : texts) crLf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    texts = std::move(crLf);
  }
  if (encoding == TDigestEncoding::Utf8) return Md5Hex(texts);
  const std::optional<std::string> encoded = InSingleBytes(texts);
  // Empty when some character has a byte in neither encoding.
  return encoded ? Md5Hex(*encoded) : std::string();
}

}  // namespace vexa::test
