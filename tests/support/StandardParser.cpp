#include "support/StandardParser.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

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
  xmlFreeDoc(document);
  return reading;
}

}  // namespace vexa::test
