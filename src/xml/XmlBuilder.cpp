#include "xml/XmlBuilder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <vector>

#include "xml/LineEnds.h"
#include "xml/XmlDeclaredEncoding.h"
#include "xml/XmlErrorText.h"
#include "xml/XmlExceptions.h"
#include "xml/XmlNodeArena.h"
#include "xml/XmlSafeParser.h"
#include "xml/XmlWriter.h"

namespace vexa::xml {
namespace {

// The form of the line breaks inside text values: CR LF where the text holds any, else LF, as
// every parser reads a lone CR.
std::string_view DetectLineBreak(std::string_view xml) {
  return xml.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
}

// expat reads a text as UTF-16 whatever encoding it is given when the text begins with a
// UTF-16 byte-order mark or has a NUL among its first two bytes, and skips a UTF-8 byte-order
// mark at its start. XML in UTF-8 holds none of them: the text never holds the file's own mark
// (XmlTextReading takes it off), so one there is a second, which libxml2 refuses. The offset of
// the first such byte, or npos.
std::size_t MarkAt(std::string_view xml) {
  if (xml.starts_with(kByteOrderMark)) return 0;
  const std::string_view head = xml.substr(0, 2);
  if (head == "\xFE\xFF" || head == "\xFF\xFE") return 0;
  return head.find('\0');
}

// What an open element holds so far. Each but the last can still become its text value:
// Split is character data with a comment, a processing instruction or a further CDATA section
// among it, kept as one text (TXmlMappingBuilder::IsSplitValue).
enum class TContent { Nothing, OneText, OneCData, Split, Other };

// How the CDATA section being read is kept.
enum class TCDataRole { None, TextValue, Child };

struct TOpenElement {
  IXmlNodePtr Node;
  TTextPoint AfterStartTag;
  // Where its children begin among the pending children.
  std::size_t FirstChild = 0;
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
  TTreeBuild(std::string_view xml, TTextReading reading,
             const TXmlMappingBuilder::TTextPassed& passed)
      : FXml(xml),
        FReading(reading),
        FPassed(passed),
        FPositions(xml),
        FLineBreak(DetectLineBreak(xml)),
        FMarksAboveAscii(NeedsReferenceMarks(TargetOf(DeclaredEncoding(xml).Encoding, reading))),
        FSafeParser(
            this, [this](std::string_view reason) { Guarded([&] { Fail(std::string(reason)); }); }),
        FParser(FSafeParser.Get()) {
    XML_SetXmlDeclHandler(FParser, Handler<&TTreeBuild::OnXmlDeclaration>::Call);
    XML_SetElementHandler(FParser, Handler<&TTreeBuild::OnStartElement>::Call,
                          Handler<&TTreeBuild::OnEndElement>::Call);
    XML_SetCharacterDataHandler(FParser, Handler<&TTreeBuild::OnCharacterData>::Call);
    XML_SetCdataSectionHandler(FParser, Handler<&TTreeBuild::OnStartCData>::Call,
                               Handler<&TTreeBuild::OnEndCData>::Call);
    XML_SetCommentHandler(FParser, Handler<&TTreeBuild::OnComment>::Call);
    XML_SetProcessingInstructionHandler(FParser,
                                        Handler<&TTreeBuild::OnProcessingInstruction>::Call);
    XML_SetDoctypeDeclHandler(FParser, Handler<&TTreeBuild::OnStartDoctype>::Call,
                              Handler<&TTreeBuild::OnEndDoctype>::Call);
  }
  TTreeBuild(const TTreeBuild&) = delete;
  TTreeBuild& operator=(const TTreeBuild&) = delete;

  IXmlDocumentNodePtr Run(TXmlTextError& error) {
    auto context = TXmlMappingContext::Create(std::make_shared<TXmlMappingWriter>());
    auto document = std::make_shared<TXmlDocumentNode>(context);
    document->SetReading(FReading);
    document->SetLineBreak(FirstLineBreak(FXml));
    FDocument = document;
    document->NodePosition().StartLine = 1;
    document->NodePosition().StartLinePos = 1;
    if (const std::size_t at = MarkAt(FXml); at != std::string_view::npos) {
      error = FPositions.ErrorAt(at, XML_ErrorString(XML_ERROR_INVALID_TOKEN));
      return nullptr;
    }
    const TNodeArena::TScope elementsFromTheArena(FArena);
    TXmlSafeParser::TFed fed;
    if (FPassed) fed = [this](std::size_t) { TellPassed(); };
    if (!FSafeParser.Parse(FXml, fed)) {
      if (FException) std::rethrow_exception(FException);
      error = Error();
      return nullptr;
    }
    FDocument->AddChilds(FPendingChilds);
    return document;
  }

 private:
  // Runs the work of a handler. Nothing is handled once the parse is stopped, and an exception
  // is kept and stops the parse there, so that it never crosses expat's frames.
  template <class TWork>
  void Guarded(TWork&& work) {
    if (FFailure || FException) return;
    try {
      work();
    } catch (...) {
      FException = std::current_exception();
      XML_StopParser(FParser, XML_FALSE);
    }
  }

  // expat's handler for a member function.
  template <auto Method, class = decltype(Method)>
  struct Handler;
  template <auto Method, class... TArgs>
  struct Handler<Method, void (TTreeBuild::*)(TArgs...)> {
    static void XMLCALL Call(void* self, TArgs... args) {
      auto& build = TXmlSafeParser::OwnerOf<TTreeBuild>(self);
      build.Guarded([&] { (build.*Method)(args...); });
    }
  };

  std::size_t EventStart() const { return FSafeParser.EventStart(); }
  std::size_t EventEnd() const { return FSafeParser.EventEnd(); }

  void SetStart(TXmlNode& node, std::size_t byteOffset) {
    SetStart(node, FPositions.At(byteOffset));
  }
  static void SetStart(TXmlNode& node, const TTextPoint& point) {
    node.NodePosition().StartLine = Narrow(point.Line);
    node.NodePosition().StartLinePos = Narrow(point.Column);
  }
  void SetFinish(TXmlNode& node, std::size_t byteOffset) {
    const TTextPoint point = FPositions.At(byteOffset);
    node.NodePosition().FinishLine = Narrow(point.Line);
    node.NodePosition().FinishLinePos = Narrow(point.Column);
  }
  // Texts are far shorter than 2^31 bytes (see TNodePosition).
  static int32_t Narrow(int64_t number) { return static_cast<int32_t>(number); }

  // Every later event, and so every later read of the text, lies at or after the last place
  // asked about.
  void TellPassed() {
    FPositions.ForgetBeforeFrontier();
    FPassed(FPositions.NeededFrom());
  }

  // Children are collected until their parent ends, so that each list is sized once.
  void AddPendingChild(IXmlNodePtr node) { FPendingChilds.push_back(std::move(node)); }

  // Stops the parse with an error of our own at the current event.
  void Fail(std::string reason) {
    if (FFailure) return;
    FFailure = TFailure{std::move(reason), EventStart()};
    XML_StopParser(FParser, XML_FALSE);
  }

  TXmlTextError Error() {
    const XML_Error code = FFailure ? XML_ERROR_NONE : XML_GetErrorCode(FParser);
    const std::size_t at = FFailure ? FFailure->ByteOffset : EventStart();
    TXmlTextError error =
        FPositions.ErrorAt(at, FFailure ? FFailure->Reason : XML_ErrorString(code));
    error.Cause = ExpatErrorCause(code, FXml, at, FOpen.empty() ? "" : FOpen.back().Node->Name());
    return error;
  }

  // The node that takes a new comment or processing instruction; nothing after the root
  // element and inside the document type declaration.
  IXmlNodePtr ParentOfMarkup() {
    if (FInDoctype || FRootClosed) return nullptr;
    if (FOpen.empty()) return FDocument;
    SplitContent(FOpen.back());
    return FOpen.back().Node;
  }

  // The pending text starts anew as the value of the innermost open element.
  void StartPendingText(TOpenElement& open, TContent content) {
    open.Content = content;
    FPendingText.clear();
    FPendingBits.clear();
  }

  // Markup other than an element comes inside open's content: the character data around it
  // may still be one value.
  void SplitContent(TOpenElement& open) {
    switch (open.Content) {
      case TContent::Nothing:
        StartPendingText(open, TContent::Split);
        return;
      case TContent::OneText:
      case TContent::OneCData:
        open.Content = TContent::Split;
        return;
      case TContent::Split:
      case TContent::Other:
        return;
    }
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

  // The pending text value with a piece; a line break from a character reference is marked,
  // and a character above ASCII from one where the document's encoding tells it from the same
  // raw bytes.
  void AppendPendingText(const XML_Char* text, int length) {
    const std::size_t before = FPendingText.size();
    AppendText(FPendingText, text, length);
    if (FSafeParser.IsMarkedReference(FXml, text, length, FMarksAboveAscii)) {
      TReferenceMarks::Mark(FPendingBits, before, FPendingText.size());
    }
  }

  void OnXmlDeclaration(const XML_Char* version, const XML_Char* encoding, int standalone) {
    auto declaration = std::make_shared<TXmlDeclaration>(FDocument);
    auto& attributes = declaration->Attributes();
    if (version) attributes.emplace_back("version", version);
    if (encoding) attributes.emplace_back("encoding", encoding);
    if (standalone != -1) attributes.emplace_back("standalone", standalone ? "yes" : "no");
    SetStart(*declaration, EventStart());
    SetFinish(*declaration, EventEnd());
    AddPendingChild(std::move(declaration));
  }

  void OnStartElement(const XML_Char* name, const XML_Char** attributes) {
    if (FOpen.size() >= TXmlMappingBuilder::kMaxDepth) {
      Fail(TXmlMappingBuilder::TooDeepReason());
      return;
    }
    const IXmlNodePtr& parent = FOpen.empty() ? FDocument : FOpen.back().Node;
    if (!FOpen.empty()) FOpen.back().Content = TContent::Other;
    auto node = std::allocate_shared<TXmlTagNode>(TNodeAllocator<TXmlTagNode>(), parent, name);
    const int specified = XML_GetSpecifiedAttributeCount(FParser);
    if (specified > 0) {
      auto& list = node->Attributes();
      list.reserve(static_cast<std::size_t>(specified / 2));
      for (int i = 0; i < specified; i += 2) list.emplace_back(attributes[i], attributes[i + 1]);
    }
    const std::size_t start = EventStart();
    const std::size_t end = EventEnd();
    SetStart(*node, start);
    // An element written in an entity's text is placed on the reference to the entity.
    const bool fromEntity = FXml[start] != '<';
    TOpenElement open{node, FPositions.At(fromEntity ? start : end), FPendingChilds.size() + 1};
    open.SelfClosing = !fromEntity && FXml[end - 2] == '/';
    AddPendingChild(std::move(node));
    FOpen.push_back(std::move(open));
  }

  void OnEndElement(const XML_Char*) {
    TOpenElement& open = FOpen.back();
    // A split value takes the place of the markup among it.
    const bool splitValue =
        open.Content == TContent::Split && TXmlMappingBuilder::IsSplitValue(FPendingText);
    if (!splitValue) open.Node->AddChilds(std::span(FPendingChilds).subspan(open.FirstChild));
    FPendingChilds.resize(open.FirstChild);
    const bool textValue = open.Content == TContent::OneText || splitValue;
    const bool hasValue = textValue || open.Content == TContent::OneCData ||
                          (open.Content == TContent::Nothing && !open.SelfClosing);
    // The places in text order (each step back costs a walk); the element's end first, since
    // its value's place is kept as a distance from it.
    const TTextPoint valueFinish = hasValue ? FPositions.At(EventStart()) : TTextPoint{};
    SetFinish(*open.Node, EventEnd());
    if (hasValue) {
      const TNodePosition position{Narrow(open.AfterStartTag.Line),
                                   Narrow(open.AfterStartTag.Column), Narrow(valueFinish.Line),
                                   Narrow(valueFinish.Column)};
      static_cast<TXmlTagNode&>(*open.Node)
          .SetTextValue(open.Content == TContent::Nothing ? std::string_view() : FPendingText,
                        position, open.Content == TContent::OneCData,
                        textValue ? FPendingBits : std::string_view());
    }
    FOpen.pop_back();
    if (FOpen.empty()) {
      FRootClosed = true;
      SetFinish(*FDocument, EventEnd());
    }
  }

  void OnCharacterData(const XML_Char* text, int length) {
    if (FOpen.empty()) return;
    switch (FCDataRole) {
      case TCDataRole::Child:
        AppendText(FCDataText, text, length);
        return;
      case TCDataRole::TextValue:
        AppendText(FPendingText, text, length);
        return;
      case TCDataRole::None:
        break;
    }
    TOpenElement& open = FOpen.back();
    switch (open.Content) {
      case TContent::Nothing:
        StartPendingText(open, TContent::OneText);
        break;
      case TContent::OneCData:
        open.Content = TContent::Split;
        break;
      case TContent::OneText:
      case TContent::Split:
        break;
      case TContent::Other:
        return;
    }
    AppendPendingText(text, length);
  }

  // A CDATA section that is not the first content is a node of its own, which a split value
  // takes the place of.
  void OnStartCData() {
    if (FOpen.empty()) return;
    TOpenElement& open = FOpen.back();
    if (open.Content == TContent::Nothing) {
      StartPendingText(open, TContent::OneCData);
      FCDataRole = TCDataRole::TextValue;
    } else {
      SplitContent(open);
      FCDataText.clear();
      FCDataStart = FPositions.At(EventStart());
      FCDataRole = TCDataRole::Child;
    }
  }

  void OnEndCData() {
    if (FCDataRole == TCDataRole::Child) {
      TOpenElement& open = FOpen.back();
      if (open.Content == TContent::Split) FPendingText += FCDataText;
      auto node = std::make_shared<TXmlCDataSection>(open.Node, FCDataText);
      SetStart(*node, FCDataStart);
      SetFinish(*node, EventEnd());
      AddPendingChild(std::move(node));
    }
    FCDataRole = TCDataRole::None;
  }

  void OnComment(const XML_Char* comment) {
    const IXmlNodePtr parent = ParentOfMarkup();
    if (!parent) return;
    auto node = std::make_shared<TXmlComment>(parent, comment);
    SetStart(*node, EventStart());
    SetFinish(*node, EventEnd());
    AddPendingChild(std::move(node));
  }

  void OnProcessingInstruction(const XML_Char* target, const XML_Char* content) {
    const IXmlNodePtr parent = ParentOfMarkup();
    if (!parent) return;
    auto node = std::make_shared<TXmlProcessingInstruction>(parent, target, content);
    SetStart(*node, EventStart());
    SetFinish(*node, EventEnd());
    AddPendingChild(std::move(node));
  }

  void OnStartDoctype(const XML_Char*, const XML_Char*, const XML_Char*, int) { FInDoctype = true; }

  void OnEndDoctype() { FInDoctype = false; }

  std::string_view FXml;
  TTextReading FReading;
  const TXmlMappingBuilder::TTextPassed& FPassed;
  TTextPositions FPositions;
  // The elements, the bulk of a tree.
  TNodeArena FArena;
  std::string_view FLineBreak;
  const bool FMarksAboveAscii;
  TXmlSafeParser FSafeParser;
  XML_Parser FParser;  // FSafeParser's
  IXmlNodePtr FDocument;
  std::vector<TOpenElement> FOpen;
  // The children of the open elements and of the document, in document order.
  std::vector<IXmlNodePtr> FPendingChilds;
  // Text of the innermost open element while it may still become its text value, and the bits
  // of its references (TReferenceMarks); a CDATA section's text has none.
  std::string FPendingText;
  std::string FPendingBits;
  TCDataRole FCDataRole = TCDataRole::None;
  std::string FCDataText;
  TTextPoint FCDataStart;
  bool FInDoctype = false;
  bool FRootClosed = false;
  std::optional<TFailure> FFailure;
  std::exception_ptr FException;
};

}  // namespace

std::string TXmlMappingBuilder::TooDeepReason() {
  return fmt::format("elements nested deeper than {} levels", kMaxDepth);
}

bool TXmlMappingBuilder::IsSplitValue(std::string_view characterData) {
  return characterData.find_first_not_of(" \t\r\n") != std::string_view::npos;
}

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
  return TryGetXml(xml, error, {});
}

IXmlDocumentNodePtr TXmlMappingBuilder::TryGetXml(std::string_view xml, TXmlTextError& error,
                                                  const TTextPassed& passed) const {
  return TTreeBuild(xml, FReading, passed).Run(error);
}

}  // namespace vexa::xml
