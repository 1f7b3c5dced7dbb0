#include "support/StandardParser.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <openssl/evp.h>

#include <array>
#include <optional>
#include <string>

namespace vexa::test {
namespace {

void Collect(xmlNodePtr node, std::string_view localName, std::vector<std::string>& values) {
  for (; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    for (xmlAttrPtr attribute = node->properties; attribute; attribute = attribute->next) {
      if (localName != "@" + std::string(reinterpret_cast<const char*>(attribute->name))) {
        continue;
      }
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

// The UTF-8 text in ISO-8859-1; nothing for a character above U+00FF.
std::optional<std::string> Latin1(std::string_view utf8) {
  std::string latin1;
  for (std::size_t at = 0; at < utf8.size(); ++at) {
    const auto c = static_cast<unsigned char>(utf8[at]);
    if (c < 0x80) {
      latin1 += static_cast<char>(c);
    } else if ((c == 0xC2 || c == 0xC3) && at + 1 < utf8.size()) {
      latin1 += static_cast<char>(((c & 0x03) << 6) | (utf8[++at] & 0x3F));
    } else {
      return std::nullopt;
    }
  }
  return latin1;
}

// Appends the texts of the elements that hold no element from node on; false at the epilogue.
bool CollectHashed(xmlNodePtr node, std::string& texts) {
  for (; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    if (std::string_view(reinterpret_cast<const char*>(node->name)) == "epilogo") return false;
    bool holdsElement = false;
    for (xmlNodePtr child = node->children; child; child = child->next) {
      holdsElement = holdsElement || child->type == XML_ELEMENT_NODE;
    }
    if (holdsElement) {
      if (!CollectHashed(node->children, texts)) return false;
      continue;
    }
    xmlChar* text = xmlNodeGetContent(node);
    if (text) texts += reinterpret_cast<const char*>(text);
    xmlFree(text);
  }
  return true;
}

std::string Md5Hex(std::string_view bytes) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_md5(), nullptr);
  std::string hex;
  for (unsigned int i = 0; i < size; ++i) {
    hex += "0123456789abcdef"[digest[i] >> 4];
    hex += "0123456789abcdef"[digest[i] & 0x0F];
  }
  return hex;
}

}  // namespace

std::string StandardHash(std::string_view bytes, TDigestEncoding encoding) {
  xmlDocPtr document =
      xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "file.xml", nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!document) return {};
  std::string texts;
  CollectHashed(xmlDocGetRootElement(document), texts);
  xmlFreeDoc(document);
  if (bytes.find("\r\n") != std::string_view::npos) {
    std::string crLf;
    for (const char c : texts) crLf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    texts = crLf;
  }
  if (encoding == TDigestEncoding::Utf8) return Md5Hex(texts);
  const std::optional<std::string> latin1 = Latin1(texts);
  return latin1 ? Md5Hex(*latin1) : std::string();
}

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
  xmlFreeDoc(document);
  return reading;
}

}  // namespace vexa::test
