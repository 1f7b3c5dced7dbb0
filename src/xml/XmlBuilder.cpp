#include "xml/XmlBuilder.h"

#include <expat.h>
#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "xml/XmlExceptions.h"
#include "xml/XmlWriter.h"

namespace vexa::xml {
namespace {

// expat takes the text in int-sized pieces.
constexpr std::size_t kMaxPiece = std::size_t{1} << 30;

// The form of the line breaks inside text values.
std::string_view DetectLineBreak(std::string_view xml) {
  if (xml.find("\r\n") != std::string_view::npos) return "\r\n";
  if (xml.find('\n') != std::string_view::npos) return "\n";
  if (xml.find('\r') != std::string_view::npos) return "\r";
  return "\r\n";
}

// expat reads a text as UTF-16 whatever encoding it is given when the text begins with a
// UTF-16 byte-order mark or has a NUL among its first two bytes (a UTF-16 file read as
// Windows-1252 does). XML in UTF-8 holds neither: the offset of the first such byte, or npos.
std::size_t Utf16SignAt(std::string_view xml) {
  const std::string_view head = xml.substr(0, 2);
  if (head == "\xFE\xFF" || head == "\xFF\xFE") return 0;
  return head.find('\0');
}

// What an open element holds so far; only the first two can become its text value.
enum class TContent { Nothing, OneText, OneCData, Other };

// How the CDATA section being read is kept.
enum class TCDataRole { None, TextValue, Child };

struct TOpenElement {
  IXmlNodePtr Node;
  TTextPoint AfterStartTag;
  TContent Content = TContent::Nothing;
  bool SelfClosing = false;
};

struct TFailure {
  std::string Reason;
  std::size_t ByteOffset = 0;
};

// One build: the expat parser with its handlers and the state of the tree so far.
class TTreeBuild {
 public:
  explicit TTreeBuild(std::string_view xml)
      : FXml(xml),
        FPositions(xml),
        FLineBreak(DetectLineBreak(xml)),
        FParser(XML_ParserCreate("UTF-8")) {
    if (!FParser) throw std::bad_alloc();
    XML_SetUserData(FParser, this);
    XML_SetParamEntityParsing(FParser, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetXmlDeclHandler(FParser, OnXmlDeclaration);
    XML_SetElementHandler(FParser, OnStartElement, OnEndElement);
    XML_SetCharacterDataHandler(FParser, OnCharacterData);
    XML_SetCdataSectionHandler(FParser, OnStartCData, OnEndCData);
    XML_SetCommentHandler(FParser, OnComment);
    XML_SetProcessingInstructionHandler(FParser, OnProcessingInstruction);
    XML_SetDoctypeDeclHandler(FParser, OnStartDoctype, OnEndDoctype);
    XML_SetEntityDeclHandler(FParser, OnEntityDeclaration);
    XML_SetSkippedEntityHandler(FParser, OnSkippedEntity);
  }
  ~TTreeBuild() { XML_ParserFree(FParser); }
  TTreeBuild(const TTreeBuild&) = delete;
  TTreeBuild& operator=(const TTreeBuild&) = delete;

  IXmlDocumentNodePtr Run(TXmlTextError& error) {
    auto context = std::make_shared<TXmlMappingContext>(std::make_shared<TXmlMappingWriter>());
    auto document = std::make_shared<TXmlDocumentNode>(context);
    FDocument = document;
    document->NodePosition().StartLine = 1;
    document->NodePosition().StartLinePos = 1;
    if (const std::size_t at = Utf16SignAt(FXml); at != std::string_view::npos) {
      error = FPositions.ErrorAt(at, XML_ErrorString(XML_ERROR_INVALID_TOKEN));
      return nullptr;
    }
    std::size_t done = 0;
    do {
      const std::size_t piece = std::min(kMaxPiece, FXml.size() - done);
      const bool last = done + piece == FXml.size();
      if (XML_Parse(FParser, FXml.data() + done, static_cast<int>(piece), last) != XML_STATUS_OK) {
        error = Error();
        return nullptr;
      }
      done += piece;
    } while (done < FXml.size());
    return document;
  }

 private:
  static TTreeBuild& Self(void* self) { return *static_cast<TTreeBuild*>(self); }

  std::size_t EventStart() const {
    return static_cast<std::size_t>(std::max<XML_Index>(0, XML_GetCurrentByteIndex(FParser)));
  }
  std::size_t EventEnd() const {
    return EventStart() + static_cast<std::size_t>(XML_GetCurrentByteCount(FParser));
  }

  void SetStart(TXmlNode& node, std::size_t byteOffset) {
    SetStart(node, FPositions.At(byteOffset));
  }
  static void SetStart(TXmlNode& node, const TTextPoint& point) {
    node.NodePosition().StartLine = point.Line;
    node.NodePosition().StartLinePos = point.Column;
  }
  void SetFinish(TXmlNode& node, std::size_t byteOffset) {
    const TTextPoint point = FPositions.At(byteOffset);
    node.NodePosition().FinishLine = point.Line;
    node.NodePosition().FinishLinePos = point.Column;
  }

  // Stops the parse with an error of our own at the current event.
  void Fail(std::string reason) {
    if (FFailure) return;
    FFailure = TFailure{std::move(reason), EventStart()};
    XML_StopParser(FParser, XML_FALSE);
  }

  TXmlTextError Error() {
    if (FFailure) return FPositions.ErrorAt(FFailure->ByteOffset, FFailure->Reason);
    return FPositions.ErrorAt(EventStart(), XML_ErrorString(XML_GetErrorCode(FParser)));
  }

  // The node that takes a new comment, CDATA section or processing instruction; nothing after
  // the root element and inside the document type declaration.
  IXmlNodePtr ParentOfMarkup() {
    if (FFailure || FInDoctype || FRootClosed) return nullptr;
    if (FOpen.empty()) return FDocument;
    FOpen.back().Content = TContent::Other;
    return FOpen.back().Node;
  }

  // expat hands every line break over as one LF; a break written in the text takes the
  // document's form, one written as a character reference stays as it is.
  void AppendText(std::string& out, const XML_Char* text, int length) const {
    if (length == 1 && *text == '\n') {
      const std::size_t at = EventStart();
      if (at < FXml.size() && (FXml[at] == '\r' || FXml[at] == '\n')) {
        out += FLineBreak;
        return;
      }
    }
    out.append(text, static_cast<std::size_t>(length));
  }

  static void XMLCALL OnXmlDeclaration(void* self, const XML_Char* version,
                                       const XML_Char* encoding, int standalone) {
    auto& build = Self(self);
    auto declaration = std::make_shared<TXmlDeclaration>(build.FDocument);
    auto& attributes = declaration->Attributes();
    if (version) attributes.emplace_back("version", version);
    if (encoding) attributes.emplace_back("encoding", encoding);
    if (standalone != -1) attributes.emplace_back("standalone", standalone ? "yes" : "no");
    build.SetStart(*declaration, build.EventStart());
    build.SetFinish(*declaration, build.EventEnd());
    build.FDocument->AddChild(std::move(declaration));
  }

  static void XMLCALL OnStartElement(void* self, const XML_Char* name,
                                     const XML_Char** attributes) {
    auto& build = Self(self);
    if (build.FFailure) return;
    if (build.FOpen.size() >= TXmlMappingBuilder::kMaxDepth) {
      build.Fail(
          fmt::format("elements nested deeper than {} levels", TXmlMappingBuilder::kMaxDepth));
      return;
    }
    const IXmlNodePtr& parent = build.FOpen.empty() ? build.FDocument : build.FOpen.back().Node;
    if (!build.FOpen.empty()) build.FOpen.back().Content = TContent::Other;
    auto node = std::make_shared<TXmlTagNode>(parent, name);
    const int specified = XML_GetSpecifiedAttributeCount(build.FParser);
    if (specified > 0) {
      auto& list = node->Attributes();
      list.reserve(static_cast<std::size_t>(specified / 2));
      for (int i = 0; i < specified; i += 2) list.emplace_back(attributes[i], attributes[i + 1]);
    }
    const std::size_t start = build.EventStart();
    const std::size_t end = build.EventEnd();
    build.SetStart(*node, start);
    // An element written in an entity's text is placed on the reference to the entity.
    const bool fromEntity = build.FXml[start] != '<';
    TOpenElement open{node, build.FPositions.At(fromEntity ? start : end)};
    open.SelfClosing = !fromEntity && build.FXml[end - 2] == '/';
    parent->AddChild(std::move(node));
    build.FOpen.push_back(std::move(open));
  }

  static void XMLCALL OnEndElement(void* self, const XML_Char*) {
    auto& build = Self(self);
    if (build.FFailure) return;
    TOpenElement& open = build.FOpen.back();
    const bool hasValue = open.Content == TContent::OneText || open.Content == TContent::OneCData ||
                          (open.Content == TContent::Nothing && !open.SelfClosing);
    if (hasValue) {
      auto text = std::make_shared<TXmlTextNode>(
          open.Node, open.Content == TContent::Nothing ? std::string() : build.FPendingText,
          open.Content == TContent::OneCData);
      SetStart(*text, open.AfterStartTag);
      build.SetFinish(*text, build.EventStart());
      static_cast<TXmlTagNode&>(*open.Node).SetTextNode(std::move(text));
    }
    build.SetFinish(*open.Node, build.EventEnd());
    build.FOpen.pop_back();
    if (build.FOpen.empty()) {
      build.FRootClosed = true;
      build.SetFinish(*build.FDocument, build.EventEnd());
    }
  }

  static void XMLCALL OnCharacterData(void* self, const XML_Char* text, int length) {
    auto& build = Self(self);
    if (build.FFailure || build.FOpen.empty()) return;
    switch (build.FCDataRole) {
      case TCDataRole::Child:
        build.AppendText(build.FCDataText, text, length);
        return;
      case TCDataRole::TextValue:
        build.AppendText(build.FPendingText, text, length);
        return;
      case TCDataRole::None:
        break;
    }
    TOpenElement& open = build.FOpen.back();
    switch (open.Content) {
      case TContent::Nothing:
        open.Content = TContent::OneText;
        build.FPendingText.clear();
        [[fallthrough]];
      case TContent::OneText:
        build.AppendText(build.FPendingText, text, length);
        return;
      case TContent::OneCData:
        open.Content = TContent::Other;
        return;
      case TContent::Other:
        return;
    }
  }

  static void XMLCALL OnStartCData(void* self) {
    auto& build = Self(self);
    if (build.FFailure || build.FOpen.empty()) return;
    TOpenElement& open = build.FOpen.back();
    if (open.Content == TContent::Nothing) {
      open.Content = TContent::OneCData;
      build.FPendingText.clear();
      build.FCDataRole = TCDataRole::TextValue;
    } else {
      open.Content = TContent::Other;
      build.FCDataText.clear();
      build.FCDataStart = build.FPositions.At(build.EventStart());
      build.FCDataRole = TCDataRole::Child;
    }
  }

  static void XMLCALL OnEndCData(void* self) {
    auto& build = Self(self);
    if (build.FFailure) return;
    if (build.FCDataRole == TCDataRole::Child) {
      const IXmlNodePtr& parent = build.FOpen.back().Node;
      auto node = std::make_shared<TXmlCDataSection>(parent, build.FCDataText);
      SetStart(*node, build.FCDataStart);
      build.SetFinish(*node, build.EventEnd());
      parent->AddChild(std::move(node));
    }
    build.FCDataRole = TCDataRole::None;
  }

  static void XMLCALL OnComment(void* self, const XML_Char* comment) {
    auto& build = Self(self);
    const IXmlNodePtr parent = build.ParentOfMarkup();
    if (!parent) return;
    auto node = std::make_shared<TXmlComment>(parent, comment);
    build.SetStart(*node, build.EventStart());
    build.SetFinish(*node, build.EventEnd());
    parent->AddChild(std::move(node));
  }

  static void XMLCALL OnProcessingInstruction(void* self, const XML_Char* target,
                                              const XML_Char* content) {
    auto& build = Self(self);
    const IXmlNodePtr parent = build.ParentOfMarkup();
    if (!parent) return;
    auto node = std::make_shared<TXmlProcessingInstruction>(parent, target, content);
    build.SetStart(*node, build.EventStart());
    build.SetFinish(*node, build.EventEnd());
    parent->AddChild(std::move(node));
  }

  static void XMLCALL OnStartDoctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*,
                                     int) {
    Self(self).FInDoctype = true;
  }

  static void XMLCALL OnEndDoctype(void* self) { Self(self).FInDoctype = false; }

  // Nothing may come from outside the text, and parameter entities would be left unexpanded.
  static void XMLCALL OnEntityDeclaration(void* self, const XML_Char*, int isParameterEntity,
                                          const XML_Char*, int, const XML_Char*,
                                          const XML_Char* systemId, const XML_Char*,
                                          const XML_Char*) {
    auto& build = Self(self);
    if (isParameterEntity) {
      build.Fail("parameter entities are not allowed");
    } else if (systemId) {
      build.Fail("external entities are not allowed");
    }
  }

  // An entity that only an unread external DTD could declare: refused rather than dropped.
  static void XMLCALL OnSkippedEntity(void* self, const XML_Char*, int) {
    Self(self).Fail(XML_ErrorString(XML_ERROR_UNDEFINED_ENTITY));
  }

  std::string_view FXml;
  TTextPositions FPositions;
  std::string_view FLineBreak;
  XML_Parser FParser;
  IXmlNodePtr FDocument;
  std::vector<TOpenElement> FOpen;
  // Text of the innermost open element while it may still become its text value.
  std::string FPendingText;
  TCDataRole FCDataRole = TCDataRole::None;
  std::string FCDataText;
  TTextPoint FCDataStart;
  bool FInDoctype = false;
  bool FRootClosed = false;
  std::optional<TFailure> FFailure;
};

}  // namespace

IXmlDocumentNodePtr TXmlMappingBuilder::GetXml(std::string_view xml) const {
  TXmlTextError error;
  auto document = TryGetXml(xml, error);
  if (!document) {
    throw EBindingException(
        fmt::format("{} (line {}, column {})", error.Reason, error.Line, error.Column));
  }
  return document;
}

IXmlDocumentNodePtr TXmlMappingBuilder::TryGetXml(std::string_view xml,
                                                  TXmlTextError& error) const {
  return TTreeBuild(xml).Run(error);
}

}  // namespace vexa::xml
