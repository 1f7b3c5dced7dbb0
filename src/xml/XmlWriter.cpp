#include "xml/XmlWriter.h"

#include <fmt/format.h>

#include <algorithm>
#include <span>
#include <utility>

#include "platform/Utf8.h"
#include "platform/Windows1252.h"
#include "xml/XmlDeclaredEncoding.h"
#include "xml/XmlEscape.h"
#include "xml/XmlExceptions.h"

namespace vexa::xml {
namespace {

namespace utf8 = vexa::platform::utf8;

constexpr std::string_view kLineBreak = "\r\n";
constexpr int kIndentStep = 2;

struct TCodeRange {
  char32_t First;
  char32_t Last;
};

// XML 1.0 (fifth edition) name characters.
constexpr TCodeRange kNameStartChars[] = {
    {':', ':'},       {'A', 'Z'},       {'_', '_'},       {'a', 'z'},
    {0xC0, 0xD6},     {0xD8, 0xF6},     {0xF8, 0x2FF},    {0x370, 0x37D},
    {0x37F, 0x1FFF},  {0x200C, 0x200D}, {0x2070, 0x218F}, {0x2C00, 0x2FEF},
    {0x3001, 0xD7FF}, {0xF900, 0xFDCF}, {0xFDF0, 0xFFFD}, {0x10000, 0xEFFFF},
};
constexpr TCodeRange kNameOtherChars[] = {
    {'-', '-'}, {'.', '.'}, {'0', '9'}, {0xB7, 0xB7}, {0x300, 0x36F}, {0x203F, 0x2040},
};

bool InRanges(char32_t c, std::span<const TCodeRange> ranges) {
  return std::any_of(ranges.begin(), ranges.end(),
                     [c](const TCodeRange& r) { return c >= r.First && c <= r.Last; });
}

bool IsValidName(std::string_view name) {
  if (name.empty()) return false;
  for (std::size_t pos = 0; pos < name.size();) {
    const bool first = pos == 0;
    const char32_t c = utf8::Next(name, pos);
    if (InRanges(c, kNameStartChars)) continue;
    if (first || !InRanges(c, kNameOtherChars)) return false;
  }
  return true;
}

// Characters that XML 1.0 does not allow in a document at all.
bool IsRefused(char32_t c) {
  return c <= 0x08 || c == 0x0B || c == 0x0C || (c >= 0x0E && c <= 0x1F) || c == 0xFFFE ||
         c == 0xFFFF;
}

bool HasRefused(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    if (IsRefused(utf8::Next(text, pos))) return true;
  }
  return false;
}

std::string ToLower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

[[noreturn]] void Refuse(std::string_view what, std::string_view text) {
  throw EXmlWriterError(fmt::format("\"{}\" is not a valid {}.", text, what));
}

// The output primitives. Text is collected as UTF-8; for a text written in Windows-1252, invalid
// bytes are kept as they are and become the code page's substitute at the end, as does a
// character it lacks where no reference may stand. Values are written so that a parser obeying
// the document's declared encoding reads them as the program does (AppendCarried).
class TOutput {
 public:
  // A part of a document is written for the program's own eyes: its characters as they are,
  // whatever their origin.
  TOutput(TXmlTarget target, bool wholeDocument)
      : FTarget(target), FKeepsReferences(wholeDocument) {}

  void Raw(std::string_view text) { FText += text; }

  void StartLine(bool lineBreak, int indent) {
    if (lineBreak) FText += kLineBreak;
    FText.append(static_cast<std::size_t>(indent), ' ');
  }

  void Attribute(std::string_view name, std::string_view value) {
    CheckName(name);
    FText += ' ';
    FText += name;
    FText += "=\"";
    Escape(value, TXmlEscapeTarget::AttributeValue, {});
    FText += '"';
  }

  void OpenElement(std::string_view name) {
    CheckName(name);
    FText += '<';
    FText += name;
  }

  void CloseElement(std::string_view name) {
    FText += "</";
    FText += name;
    FText += '>';
  }

  void Text(std::string_view value, TReferenceMarks marks = {}) {
    Escape(value, TXmlEscapeTarget::Text, marks);
  }

  // A CDATA section holds no reference: a value that needs one is written as text.
  void CDataValue(std::string_view value) {
    if (Carries(FTarget, value)) {
      CData(value);
    } else {
      Text(value);
    }
  }

  void CData(std::string_view value) {
    if (HasRefused(value) || value.find("]]>") != std::string_view::npos) {
      Refuse("CDATA section", value);
    }
    FText += "<![CDATA[";
    FText += value;
    FText += "]]>";
  }

  void Comment(std::string_view value) {
    if (HasRefused(value) || value.find("--") != std::string_view::npos ||
        (!value.empty() && value.back() == '-')) {
      Refuse("comment", value);
    }
    FText += "<!--";
    FText += value;
    FText += "-->";
  }

  void ProcessingInstruction(std::string_view target, std::string_view content) {
    if (!IsValidName(target) || ToLower(target) == "xml" || HasRefused(content) ||
        content.find("?>") != std::string_view::npos) {
      Refuse("processing instruction", fmt::format("{} {}", target, content));
    }
    FText += "<?";
    FText += target;
    if (!target.empty() && !content.empty()) FText += ' ';
    FText += content;
    FText += "?>";
  }

  std::string Result() {
    if (FTarget.Codec == TTextCodec::Utf8) return std::move(FText);
    return vexa::platform::windows1252::Substitute(FText);
  }

 private:
  static void CheckName(std::string_view name) {
    if (!IsValidName(name)) Refuse("XML name", name);
  }

  // A text or attribute value with a character XML does not allow is refused whole.
  void Escape(std::string_view value, TXmlEscapeTarget target, TReferenceMarks marks) {
    if (HasRefused(value)) Refuse("text", value);
    AppendEscaped(FText, value, target, {FTarget, FKeepsReferences ? marks : TReferenceMarks{}});
  }

  TXmlTarget FTarget;
  bool FKeepsReferences;
  std::string FText;
};

// The encoding a standard parser reads the written document in: the one its declaration
// names, UTF-8 without one.
TDeclaredEncoding EncodingOfWritten(const IXmlNodePtr& node, std::string_view forceEncoding) {
  for (const IXmlNodePtr& child : node->Childs()) {
    if (child->Kind() != TXmlNodeKind::Declaration) continue;
    if (!forceEncoding.empty()) return EncodingNamed(forceEncoding);
    for (const auto& attribute : std::as_const(*child).Attributes()) {
      if (ToLower(attribute.Name()) == "encoding") return EncodingNamed(attribute.Value());
    }
  }
  return TDeclaredEncoding::Utf8;
}

// Where the written document goes, by that encoding and how the document was read. A part of a
// document is written for the program's own eyes, with every character as it is.
TXmlTarget TargetOfWritten(const IXmlNodePtr& node, std::string_view forceEncoding) {
  if (!node->IsDocumentNode()) return {TDeclaredEncoding::Utf8, TTextCodec::Utf8};
  return TargetOf(EncodingOfWritten(node, forceEncoding),
                  static_cast<const TXmlDocumentNode&>(*node).Reading());
}

void WriteDeclaration(TOutput& out, const TXmlDeclaration& declaration,
                      std::string_view forceEncoding) {
  out.Raw("<?xml");
  for (const auto& attribute : declaration.Attributes()) {
    const bool replaced = !forceEncoding.empty() && ToLower(attribute.Name()) == "encoding";
    out.Attribute(attribute.Name(), replaced ? forceEncoding : attribute.Value());
  }
  if (!forceEncoding.empty() && !declaration.HasEncoding()) {
    out.Attribute("encoding", forceEncoding);
  }
  out.Raw("?>");
}

bool IsFirstChildOfDocument(const IXmlNodePtr& node) {
  const IXmlNodePtr parent = node->Parent();
  return parent && parent->IsDocumentNode() && parent->Childs().front() == node;
}

}  // namespace

std::string TXmlMappingWriter::Write(const IXmlNodePtr& node) {
  return Write(node, false);
}

std::string TXmlMappingWriter::Write(const IXmlNodePtr& node, bool indented) {
  return Write(node, indented, {});
}

// Walks the subtree without recursion, so that the depth of a tree is never limited by the
// stack.
std::string TXmlMappingWriter::Write(const IXmlNodePtr& node, bool indented,
                                     std::string_view forceEncoding) {
  if (!node) throw EXmlWriterError("AObj must be an TXmlNode.");
  TOutput out(TargetOfWritten(node, forceEncoding), node->IsDocumentNode());
  int indent = 0;
  IXmlNodePtr current = node;
  if (current->IsDocumentNode()) {
    if (!current->HasChilds()) return {};
    current = current->Childs().front();
  }
  const auto startLine = [&](const IXmlNodePtr& n) {
    if (indented) out.StartLine(n != node && !IsFirstChildOfDocument(n), indent);
  };

  while (current) {
    switch (current->Kind()) {
      case TXmlNodeKind::Declaration:
        WriteDeclaration(out, static_cast<const TXmlDeclaration&>(*current), forceEncoding);
        break;
      case TXmlNodeKind::Tag: {
        startLine(current);
        out.OpenElement(current->Name());
        // Read through the const node: the other overload gives the node room for attributes.
        for (const auto& attribute : std::as_const(*current).Attributes()) {
          out.Attribute(attribute.Name(), attribute.Value());
        }
        const auto& element = static_cast<const TXmlTagNode&>(*current);
        if (current->HasChilds()) {
          out.Raw(">");
          indent += kIndentStep;
          current = current->Childs().front();
          continue;
        }
        if (element.HasTextValue()) {
          out.Raw(">");
          if (element.TextValueIsCDataSection()) {
            out.CDataValue(element.TextValue());
          } else {
            out.Text(element.TextValue(), element.TextValueReferences());
          }
          out.CloseElement(current->Name());
        } else {
          out.Raw("/>");
        }
        break;
      }
      case TXmlNodeKind::Comment:
        startLine(current);
        out.Comment(static_cast<const TXmlComment&>(*current).Comment());
        break;
      case TXmlNodeKind::CDataSection:
        startLine(current);
        out.CData(static_cast<const TXmlCDataSection&>(*current).CData());
        break;
      case TXmlNodeKind::ProcessingInstruction: {
        const auto& instruction = static_cast<const TXmlProcessingInstruction&>(*current);
        startLine(current);
        out.ProcessingInstruction(instruction.Target(), instruction.ProcessingInstruction());
        break;
      }
      case TXmlNodeKind::Text:
      case TXmlNodeKind::Document:
        break;
    }

    // Move on: the next sibling, or close the parents that have no further child.
    while (current && current != node) {
      if (IXmlNodePtr next = current->NextSibling()) {
        current = std::move(next);
        break;
      }
      IXmlNodePtr parent = current->Parent();
      if (parent && indent > 0) {
        indent -= kIndentStep;
        if (indented) out.StartLine(true, indent);
        out.CloseElement(parent->Name());
      }
      current = std::move(parent);
    }
    if (current == node) break;
  }
  return out.Result();
}

}  // namespace vexa::xml
