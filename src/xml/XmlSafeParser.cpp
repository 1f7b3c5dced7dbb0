#include "xml/XmlSafeParser.h"

#include <algorithm>
#include <new>
#include <utility>

namespace vexa::xml {
namespace {

// expat copies what it is given into a buffer of its own: fed in pieces, it holds one piece at a
// time instead of a copy of the whole text, and a parse stopped early has copied little.
constexpr std::size_t kPiece = std::size_t{1} << 20;

}  // namespace

TXmlSafeParser::TXmlSafeParser(void* owner, TRefuse refuse)
    : FParser(XML_ParserCreate("UTF-8")), FOwner(owner), FRefuse(std::move(refuse)) {
  if (!FParser) throw std::bad_alloc();
  XML_SetUserData(FParser, this);
  XML_SetParamEntityParsing(FParser, XML_PARAM_ENTITY_PARSING_NEVER);
  XML_SetEntityDeclHandler(FParser, OnEntityDeclaration);
  XML_SetSkippedEntityHandler(FParser, OnSkippedEntity);
}

TXmlSafeParser::~TXmlSafeParser() {
  XML_ParserFree(FParser);
}

std::size_t TXmlSafeParser::EventStart() const {
  return static_cast<std::size_t>(std::max<XML_Index>(0, XML_GetCurrentByteIndex(FParser)));
}

std::size_t TXmlSafeParser::EventEnd() const {
  return EventStart() + static_cast<std::size_t>(XML_GetCurrentByteCount(FParser));
}

bool TXmlSafeParser::IsMarkedReference(std::string_view xml, const XML_Char* text, int length,
                                       bool aboveAscii) const {
  const bool marked = (aboveAscii && static_cast<unsigned char>(*text) >= 0x80) ||
                      (length == 1 && (*text == '\r' || *text == '\n'));
  return marked && xml.substr(EventStart(), 2) == "&#";
}

bool TXmlSafeParser::Parse(std::string_view xml, const TFed& fed) {
  std::size_t done = 0;
  do {
    const std::size_t piece = std::min(kPiece, xml.size() - done);
    const bool last = done + piece == xml.size();
    if (XML_Parse(FParser, xml.data() + done, static_cast<int>(piece), last) != XML_STATUS_OK) {
      return false;
    }
    done += piece;
    if (fed) fed(done);
  } while (done < xml.size());
  return true;
}

// Nothing may come from outside the text, and parameter entities would be left unexpanded.
void XMLCALL TXmlSafeParser::OnEntityDeclaration(void* self, const XML_Char*, int isParameterEntity,
                                                 const XML_Char*, int, const XML_Char*,
                                                 const XML_Char* systemId, const XML_Char*,
                                                 const XML_Char*) {
  auto& parser = *static_cast<TXmlSafeParser*>(self);
  if (isParameterEntity) {
    parser.FRefuse("parameter entities are not allowed");
  } else if (systemId) {
    parser.FRefuse("external entities are not allowed");
  }
}

// An entity that only an unread external DTD could declare: refused rather than dropped.
void XMLCALL TXmlSafeParser::OnSkippedEntity(void* self, const XML_Char*, int) {
  static_cast<TXmlSafeParser*>(self)->FRefuse(XML_ErrorString(XML_ERROR_UNDEFINED_ENTITY));
}

}  // namespace vexa::xml
