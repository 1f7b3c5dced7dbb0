#include "xml/XmlFormatter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/Windows1252.h"
#include "xml/XmlBuilder.h"
#include "xml/XmlDeclaredEncoding.h"
#include "xml/XmlErrorText.h"
#include "xml/XmlEscape.h"
#include "xml/XmlExceptions.h"
#include "xml/XmlSafeParser.h"
#include "xml/XmlTextPositions.h"

namespace vexa::xml {
namespace {

constexpr std::string_view kLineBreak = "\r\n";
constexpr int kIndentStep = 2;

enum class TTokenKind {
  DeclarationOpened,
  DeclarationAttribute,
  DeclarationClosed,
  ElementOpened,
  Attribute,
  StartTagFinished,
  StartTagFinishedAndClosed,
  ElementClosed,
  Text,
  CData,
  Comment,
  ProcessingInstruction,
};

struct TToken {
  TTokenKind Kind;
  std::string Name;
  std::string Value;
};

// The tokens of a text, and the bits of the references (TReferenceMarks) of the few text tokens
// that have them, by index.
struct TTokens {
  std::vector<TToken> List;
  std::unordered_map<std::size_t, std::string> ReferenceBits;
};

// Reads the tokens of a text up to the end of its root element, as a pull reader would hand
// them out. Nothing outside the text is read: parameter entities and external entities are
// refused.
class TTokenReader {
 public:
  TTokenReader(std::string_view xml, TTextReading reading)
      : FXml(xml),
        FMarksAboveAscii(NeedsReferenceMarks(TargetOf(DeclaredEncoding(xml).Encoding, reading))),
        FSafeParser(this, [this](std::string_view reason) { Fail(std::string(reason)); }),
        FParser(FSafeParser.Get()) {
    XML_SetXmlDeclHandler(FParser, OnXmlDeclaration);
    XML_SetElementHandler(FParser, OnStartElement, OnEndElement);
    XML_SetCharacterDataHandler(FParser, OnCharacterData);
    XML_SetCdataSectionHandler(FParser, OnStartCData, OnEndCData);
    XML_SetCommentHandler(FParser, OnComment);
    XML_SetProcessingInstructionHandler(FParser, OnProcessingInstruction);
  }
  TTokenReader(const TTokenReader&) = delete;
  TTokenReader& operator=(const TTokenReader&) = delete;

  TTokens ReadAll() {
    // A stop right after the root element is on purpose.
    if (!FSafeParser.Parse(FXml) && !(FRootClosed && !FFailure)) RaiseError();
    return {std::move(FTokens), std::move(FReferenceBits)};
  }

 private:
  static TTokenReader& Self(void* self) { return TXmlSafeParser::OwnerOf<TTokenReader>(self); }

  void Push(TTokenKind kind, std::string name = {}, std::string value = {}) {
    FTokens.push_back({kind, std::move(name), std::move(value)});
  }

  // Stops at the event being handled, which is where the error is told to be.
  void Fail(std::string reason) {
    if (FFailure) return;
    FFailure = std::move(reason);
    FFailureOffset = XML_GetCurrentByteIndex(FParser);
    XML_StopParser(FParser, XML_FALSE);
  }

  [[noreturn]] void RaiseError() {
    const XML_Index at = FFailure ? FFailureOffset : XML_GetCurrentByteIndex(FParser);
    const auto offset = static_cast<std::size_t>(std::max<XML_Index>(0, at));
    const XML_Error code = FFailure ? XML_ERROR_NONE : XML_GetErrorCode(FParser);
    TXmlTextError error =
        TTextPositions(FXml).ErrorAt(offset, FFailure ? *FFailure : XML_ErrorString(code));
    error.Cause = ExpatErrorCause(code, FXml, offset, OpenElement());
    throw EXmlException(
        fmt::format("{} (linha {}, coluna {})", XmlErrorText(error), error.Line, error.Column));
  }

  // The name of the innermost open element; empty when none is open.
  std::string_view OpenElement() const {
    if (FOpenStartTags.empty()) return {};
    for (std::size_t at = FOpenStartTags.back(); at-- > 0;) {
      if (FTokens[at].Kind == TTokenKind::ElementOpened) return FTokens[at].Name;
    }
    return {};
  }

  static void XMLCALL OnXmlDeclaration(void* self, const XML_Char* version,
                                       const XML_Char* encoding, int standalone) {
    auto& reader = Self(self);
    reader.Push(TTokenKind::DeclarationOpened);
    if (version) reader.Push(TTokenKind::DeclarationAttribute, "version", version);
    if (encoding) reader.Push(TTokenKind::DeclarationAttribute, "encoding", encoding);
    if (standalone != -1) {
      reader.Push(TTokenKind::DeclarationAttribute, "standalone", standalone ? "yes" : "no");
    }
    reader.Push(TTokenKind::DeclarationClosed);
  }

  static void XMLCALL OnStartElement(void* self, const XML_Char* name, const XML_Char** attrs) {
    auto& reader = Self(self);
    // Each level indents every line below it: without a bound a small file grows past memory.
    if (reader.FOpenStartTags.size() >= TXmlMappingBuilder::kMaxDepth) {
      reader.Fail(TXmlMappingBuilder::TooDeepReason());
      return;
    }
    reader.Push(TTokenKind::ElementOpened, name);
    for (const XML_Char** attr = attrs; *attr; attr += 2) {
      reader.Push(TTokenKind::Attribute, attr[0], attr[1]);
    }
    reader.FOpenStartTags.push_back(reader.FTokens.size());
    reader.Push(TTokenKind::StartTagFinished);
  }

  static void XMLCALL OnEndElement(void* self, const XML_Char* name) {
    auto& reader = Self(self);
    const std::size_t startTag = reader.FOpenStartTags.back();
    reader.FOpenStartTags.pop_back();
    // expat reports the end of an empty-element tag ("<x/>") as an event of no bytes.
    if (XML_GetCurrentByteCount(reader.FParser) == 0 && startTag + 1 == reader.FTokens.size()) {
      reader.FTokens[startTag].Kind = TTokenKind::StartTagFinishedAndClosed;
    } else {
      reader.Push(TTokenKind::ElementClosed, name);
    }
    if (reader.FOpenStartTags.empty()) {
      reader.FRootClosed = true;
      XML_StopParser(reader.FParser, XML_FALSE);
    }
  }

  // expat hands a text out in pieces; consecutive pieces make one token.
  static void XMLCALL OnCharacterData(void* self, const XML_Char* text, int length) {
    auto& reader = Self(self);
    if (!reader.FInCData &&
        (reader.FTokens.empty() || reader.FTokens.back().Kind != TTokenKind::Text)) {
      reader.Push(TTokenKind::Text);
    }
    std::string& value = reader.FTokens.back().Value;
    const std::size_t before = value.size();
    value.append(text, static_cast<std::size_t>(length));
    if (reader.FSafeParser.IsMarkedReference(reader.FXml, text, length, reader.FMarksAboveAscii)) {
      TReferenceMarks::Mark(reader.FReferenceBits[reader.FTokens.size() - 1], before, value.size());
    }
  }

  static void XMLCALL OnStartCData(void* self) {
    auto& reader = Self(self);
    reader.FInCData = true;
    reader.Push(TTokenKind::CData);
  }

  static void XMLCALL OnEndCData(void* self) { Self(self).FInCData = false; }

  static void XMLCALL OnComment(void* self, const XML_Char* text) {
    Self(self).Push(TTokenKind::Comment, {}, text);
  }

  static void XMLCALL OnProcessingInstruction(void* self, const XML_Char* target,
                                              const XML_Char* data) {
    Self(self).Push(TTokenKind::ProcessingInstruction, target, data);
  }

  std::string_view FXml;
  const bool FMarksAboveAscii;
  TXmlSafeParser FSafeParser;
  XML_Parser FParser;  // FSafeParser's
  std::vector<TToken> FTokens;
  std::unordered_map<std::size_t, std::string> FReferenceBits;
  // Index of the start-tag token of every open element.
  std::vector<std::size_t> FOpenStartTags;
  bool FInCData = false;
  bool FRootClosed = false;
  std::optional<std::string> FFailure;
  XML_Index FFailureOffset = 0;
};

// Line breaks of the values written unchanged (comments, CDATA sections, processing
// instructions) come as CR LF.
std::string WithCrLf(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\r' || value[i] == '\n') {
      if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
      out += kLineBreak;
    } else {
      out += value[i];
    }
  }
  return out;
}

bool IsEncoding(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower == "encoding";
}

// One pass of the formatter over the tokens.
class TFormatting {
 public:
  TFormatting(const TTokens& tokens, std::string_view forceEncoding, TTextReading reading)
      : FTokens(tokens),
        FForceEncoding(forceEncoding),
        FReading(reading),
        FTarget(TargetOf(TDeclaredEncoding::Utf8, reading)) {}

  std::string Run() {
    while (const TToken* token = Next()) Handle(*token);
    if (FTarget.Codec == TTextCodec::Utf8) return std::move(FOut);
    return vexa::platform::windows1252::Substitute(FOut);
  }

 private:
  const TToken* Next() { return FNext < FTokens.List.size() ? &FTokens.List[FNext++] : nullptr; }

  void Attribute(std::string_view name, std::string_view value) {
    FOut += ' ';
    FOut += name;
    FOut += "=\"";
    AppendEscaped(FOut, value, TXmlEscapeTarget::AttributeValue, {FTarget});
    FOut += '"';
  }

  void LineBreakAndIndent(int indent) {
    FOut += kLineBreak;
    FOut.append(static_cast<std::size_t>(std::max(indent, 0)), ' ');
  }

  // Before a closing tag that follows child content: its own line, one level up.
  void BreakBeforeClose() {
    if (!FBreakNextLine) return;
    FIndentLevel -= kIndentStep;
    LineBreakAndIndent(FIndentLevel);
  }

  TReferenceMarks ReferencesOf(const TToken& token) const {
    const auto bits =
        FTokens.ReferenceBits.find(static_cast<std::size_t>(&token - FTokens.List.data()));
    if (bits == FTokens.ReferenceBits.end()) return {};
    return {bits->second};
  }

  // A CDATA section holds no reference: one that needs one is written as text.
  void Text(const TToken& token) {
    if (token.Kind == TTokenKind::CData && Carries(FTarget, token.Value)) {
      FOut += "<![CDATA[" + WithCrLf(token.Value) + "]]>";
    } else {
      AppendEscaped(FOut, token.Value, TXmlEscapeTarget::Text, {FTarget, ReferencesOf(token)});
    }
  }

  void Comment(const TToken& token) { FOut += "<!--" + WithCrLf(token.Value) + "-->"; }

  void ProcessingInstruction(const TToken& token) {
    FOut += "<?" + token.Name;
    if (!token.Name.empty() && !token.Value.empty()) FOut += ' ';
    FOut += WithCrLf(token.Value) + "?>";
  }

  void Handle(const TToken& token) {
    switch (token.Kind) {
      case TTokenKind::DeclarationOpened:
        FOut += "<?xml";
        FBeginOfXml = false;
        break;
      case TTokenKind::DeclarationAttribute:
        if (IsEncoding(token.Name)) {
          FHasEncodingDeclaration = true;
          FTarget = TargetOf(EncodingNamed(FForceEncoding.empty() ? token.Value : FForceEncoding),
                             FReading);
          Attribute(token.Name, FForceEncoding.empty() ? token.Value : FForceEncoding);
        } else {
          Attribute(token.Name, token.Value);
        }
        break;
      case TTokenKind::DeclarationClosed:
        if (!FForceEncoding.empty() && !FHasEncodingDeclaration) {
          FTarget = TargetOf(EncodingNamed(FForceEncoding), FReading);
          Attribute("encoding", FForceEncoding);
        }
        FOut += "?>";
        break;
      case TTokenKind::ElementOpened:
        if (FBeginOfXml) {
          FBeginOfXml = false;
        } else {
          FOut += kLineBreak;
        }
        if (FLastIsOpenElement) FIndentLevel += kIndentStep;
        FOut.append(static_cast<std::size_t>(FIndentLevel), ' ');
        FOut += '<';
        FOut += token.Name;
        FBreakNextLine = false;
        break;
      case TTokenKind::Attribute:
        Attribute(token.Name, token.Value);
        break;
      case TTokenKind::StartTagFinished:
        FLastIsOpenElement = true;
        FOut += '>';
        StartTagContent();
        break;
      case TTokenKind::StartTagFinishedAndClosed:
        BreakBeforeClose();
        FOut += "/>";
        FLastIsOpenElement = false;
        FBreakNextLine = true;
        break;
      case TTokenKind::ElementClosed:
        BreakBeforeClose();
        FOut += "</" + token.Name + ">";
        FLastIsOpenElement = false;
        FBreakNextLine = true;
        break;
      case TTokenKind::Text:
        if (FLastIsOpenElement) Text(token);
        break;
      case TTokenKind::CData:
        NodeLine();
        Text(token);
        break;
      case TTokenKind::Comment:
        NodeLine();
        Comment(token);
        break;
      case TTokenKind::ProcessingInstruction:
        NodeLine();
        ProcessingInstruction(token);
        break;
    }
  }

  // How many tokens after the start tag just read, up to the element's end tag, are its
  // value: one text or CDATA section, or character data split by comments, processing
  // instructions or CDATA sections that is a value as the tree's builder reads one
  // (TXmlMappingBuilder::IsSplitValue). None for any other content.
  std::size_t ValueTokens() const {
    const std::vector<TToken>& list = FTokens.List;
    bool isSplitValue = false;
    std::size_t end = FNext;
    for (; end < list.size(); ++end) {
      const TToken& token = list[end];
      if (IsCharacterData(token)) {
        isSplitValue = isSplitValue || TXmlMappingBuilder::IsSplitValue(token.Value);
      } else if (token.Kind != TTokenKind::Comment &&
                 token.Kind != TTokenKind::ProcessingInstruction) {
        break;
      }
    }
    if (end == list.size() || list[end].Kind != TTokenKind::ElementClosed) return 0;
    const bool lone = end == FNext + 1 && IsCharacterData(list[FNext]);
    return lone || isSplitValue ? end - FNext : 0;
  }

  static bool IsCharacterData(const TToken& token) {
    return token.Kind == TTokenKind::Text || token.Kind == TTokenKind::CData;
  }

  // After a start tag: a value stays on the tag's line as it is, its markup in its place, so
  // that no line break or indent enters it. In other content a text or CDATA section first is
  // dropped, and the rest is laid out on lines of its own.
  void StartTagContent() {
    const std::size_t valueTokens = ValueTokens();
    if (valueTokens == 0) {
      if (FNext < FTokens.List.size() && IsCharacterData(FTokens.List[FNext])) ++FNext;
      return;
    }
    for (std::size_t i = 0; i < valueTokens; ++i) {
      const TToken& token = *Next();
      switch (token.Kind) {
        case TTokenKind::Comment:
          Comment(token);
          break;
        case TTokenKind::ProcessingInstruction:
          ProcessingInstruction(token);
          break;
        default:
          Text(token);
          break;
      }
    }
  }

  // Comments, CDATA sections and processing instructions start a line of their own.
  void NodeLine() { LineBreakAndIndent(FIndentLevel + (FLastIsOpenElement ? kIndentStep : 0)); }

  const TTokens& FTokens;
  std::string_view FForceEncoding;
  std::size_t FNext = 0;
  std::string FOut;
  int FIndentLevel = 0;
  bool FLastIsOpenElement = false;
  bool FBeginOfXml = true;
  bool FBreakNextLine = false;
  bool FHasEncodingDeclaration = false;
  TTextReading FReading;
  // What a standard parser reads the result in: UTF-8 until a declaration names another.
  TXmlTarget FTarget;
};

}  // namespace

std::string TXmlFormatter::Indent(std::string_view xml, std::string_view forceEncoding) const {
  const TTokens tokens = TTokenReader(xml, FReading).ReadAll();
  return TFormatting(tokens, forceEncoding, FReading).Run();
}

}  // namespace vexa::xml
