#include "xml/XmlHead.h"

#include <fmt/format.h>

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

}  // namespace

std::optional<std::string> DocumentHead(std::string_view xml) {
  return THeadScan().Run(xml);
}

}  // namespace vexa::xml
