#include "xml/XmlHead.h"

#include <fmt/format.h>

#include <algorithm>

#include "xml/XmlSafeParser.h"

namespace vexa::xml {
namespace {

// One pass of expat that stops where the root's first child element ends.
class THeadScan {
 public:
  THeadScan() : FSafeParser(this, [this](std::string_view) { FRefused = true; }) {
    XML_SetElementHandler(FSafeParser.Get(), OnStartElement, OnEndElement);
  }

  std::optional<std::string> Run(std::string_view xml) {
    FSafeParser.Parse(xml);
    if (FRefused || FEnd == 0) return std::nullopt;
    return fmt::format("{}</{}>", xml.substr(0, FEnd), FRootName);
  }

 private:
  static void XMLCALL OnStartElement(void* self, const XML_Char* name, const XML_Char**) {
    auto& scan = TXmlSafeParser::OwnerOf<THeadScan>(self);
    if (scan.FDepth++ == 0) scan.FRootName = name;
  }

  static void XMLCALL OnEndElement(void* self, const XML_Char*) {
    auto& scan = TXmlSafeParser::OwnerOf<THeadScan>(self);
    if (--scan.FDepth != 1) return;
    const XML_Parser parser = scan.FSafeParser.Get();
    const XML_Index at = XML_GetCurrentByteIndex(parser);
    if (at >= 0) scan.FEnd = static_cast<std::size_t>(at + XML_GetCurrentByteCount(parser));
    XML_StopParser(parser, XML_FALSE);
  }

  TXmlSafeParser FSafeParser;
  int FDepth = 0;
  std::string FRootName;
  std::size_t FEnd = 0;
  bool FRefused = false;
};

// One pass of expat over the prolog, which stops at the document type declaration or at the
// root's start tag, whichever comes first.
class TDoctypeScan {
 public:
  TDoctypeScan() : FSafeParser(this, [](std::string_view) {}) {
    XML_SetStartDoctypeDeclHandler(FSafeParser.Get(), OnStartDoctype);
    XML_SetStartElementHandler(FSafeParser.Get(), OnStartElement);
  }

  std::optional<std::size_t> Run(std::string_view xml) {
    FSafeParser.Parse(xml);
    // expat tells the declaration once it has read its name and what follows it.
    if (FAt) FAt = std::min(*FAt, xml.rfind("<!DOCTYPE", *FAt));
    return FAt;
  }

 private:
  static void XMLCALL OnStartDoctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*,
                                     int) {
    auto& scan = TXmlSafeParser::OwnerOf<TDoctypeScan>(self);
    const XML_Parser parser = scan.FSafeParser.Get();
    scan.FAt = static_cast<std::size_t>(std::max<XML_Index>(0, XML_GetCurrentByteIndex(parser)));
    XML_StopParser(parser, XML_FALSE);
  }

  static void XMLCALL OnStartElement(void* self, const XML_Char*, const XML_Char**) {
    XML_StopParser(TXmlSafeParser::OwnerOf<TDoctypeScan>(self).FSafeParser.Get(), XML_FALSE);
  }

  TXmlSafeParser FSafeParser;
  std::optional<std::size_t> FAt;
};

}  // namespace

std::optional<std::string> DocumentHead(std::string_view xml) {
  return THeadScan().Run(xml);
}

std::optional<std::size_t> DoctypeAt(std::string_view xml) {
  return TDoctypeScan().Run(xml);
}

}  // namespace vexa::xml
