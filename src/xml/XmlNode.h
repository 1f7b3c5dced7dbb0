#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/RefPtr.h"
#include "xml/XmlChildList.h"
#include "xml/XmlEscape.h"
#include "xml/XmlTextReading.h"
#include "xml/XmlValueTypes.h"

// The program's own XML tree. Every node knows the line and column range it occupied in the
// source text, so that each finding can be shown at its place in the editor. Names are the
// qualified names exactly as written: the tree does no namespace resolution.
//
// There is one implementation of each node kind, so the interface names of the model
// (IXmlNode, IXmlTagNode, ...) are aliases of the classes. Parents own their children through
// shared pointers; a child refers to its parent weakly.
namespace vexa::xml {

class TXmlNode;
class TXmlTagNode;
class TXmlTextNode;
class TXmlComment;
class TXmlCDataSection;
class TXmlDocumentNode;
class TXmlDeclaration;
class TXmlProcessingInstruction;
class TXmlMappingContext;
class IXmlWriter;
class IXmlXPath;

using IXmlNode = TXmlNode;
using IXmlTagNode = TXmlTagNode;
using IXmlTextNode = TXmlTextNode;
using IXmlCommentNode = TXmlComment;
using IXmlCDataSectionNode = TXmlCDataSection;
using IXmlDocumentNode = TXmlDocumentNode;
using IXmlMappingContext = TXmlMappingContext;

using IXmlTagNodePtr = std::shared_ptr<TXmlTagNode>;
using IXmlTextNodePtr = std::shared_ptr<TXmlTextNode>;
using IXmlCommentNodePtr = std::shared_ptr<TXmlComment>;
using IXmlCDataSectionNodePtr = std::shared_ptr<TXmlCDataSection>;
using IXmlDocumentNodePtr = std::shared_ptr<TXmlDocumentNode>;
using IXmlMappingContextPtr = platform::TRefPtr<TXmlMappingContext>;
using IXmlWriterPtr = std::shared_ptr<IXmlWriter>;
using IXmlXPathPtr = std::shared_ptr<IXmlXPath>;
using TXmlNodeList = std::vector<IXmlNodePtr>;

// Source range of a node: 1-based lines and columns (columns count characters); the finish
// column is just past the node's last character. Nodes created after parsing keep zeros. The
// program reads texts of at most 1 GB, so 32 bits hold any line and column.
struct TNodePosition {
  int32_t StartLine = 0;
  int32_t StartLinePos = 0;
  int32_t FinishLine = 0;
  int32_t FinishLinePos = 0;
};

// An attribute as written, prefix included; namespace declarations are ordinary attributes.
class TXmlAttribute {
 public:
  TXmlAttribute(std::string name, std::string value)
      : FName(std::move(name)), FValue(std::move(value)) {}
  const std::string& Name() const { return FName; }
  void SetName(std::string name) { FName = std::move(name); }
  const std::string& Value() const { return FValue; }

 private:
  std::string FName;
  std::string FValue;
};
using IXmlAttribute = TXmlAttribute;
using TXmlAttributeList = std::vector<TXmlAttribute>;

enum class TXmlNodeKind : uint8_t {
  Document,
  Declaration,
  Tag,
  Text,
  Comment,
  CDataSection,
  ProcessingInstruction,
};

// Serialises a subtree (implemented by TXmlMappingWriter).
class IXmlWriter {
 public:
  virtual ~IXmlWriter() = default;
  virtual std::string Write(const IXmlNodePtr& node) = 0;
  virtual std::string Write(const IXmlNodePtr& node, bool indented) = 0;
  virtual std::string Write(const IXmlNodePtr& node, bool indented,
                            std::string_view forceEncoding) = 0;
};

// A node name as written, with the place where its local part begins (after the first ':').
struct TXmlName {
  std::string Text;
  std::size_t LocalNameAt = 0;
};

// Shared by every node of one document, also by nodes added later: hands out node ids, keeps
// each distinct node name once for all of them, keeps the elements' text values, and holds the
// writer that IXmlNode::Xml uses. Like the tree, it is used by one thread at a time; its nodes
// may let it go on any thread. Each node keeps it, hence a pointer one pointer wide.
class TXmlMappingContext : public platform::TRefCounted {
 public:
  explicit TXmlMappingContext(IXmlWriterPtr writer) : FWriter(std::move(writer)) {}
  static IXmlMappingContextPtr Create(IXmlWriterPtr writer) {
    return platform::MakeRef<TXmlMappingContext>(std::move(writer));
  }

  int64_t GetNewNodeId() { return ++FLastId; }
  const IXmlWriterPtr& Writer() const { return FWriter; }
  // The kept copy of the name; it lives as long as the context.
  const TXmlName& Name(std::string_view name);

  // A copy of text that lives as long as the context, for KeptText. The copies are packed in
  // large blocks and never released one by one: a text value costs its bytes and a size.
  // The bytes of after follow the text's, outside it.
  const char* KeepText(std::string_view text, std::string_view after = {});
  static std::string_view KeptText(const char* kept);

 private:
  struct TNameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
      return std::hash<std::string_view>()(name);
    }
    std::size_t operator()(const TXmlName& name) const { return (*this)(name.Text); }
  };
  struct TNameEqual {
    using is_transparent = void;
    static std::string_view View(std::string_view name) { return name; }
    static std::string_view View(const TXmlName& name) { return name.Text; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return View(a) == View(b);
    }
  };

  int64_t FLastId = 0;
  IXmlWriterPtr FWriter;
  std::unordered_set<TXmlName, TNameHash, TNameEqual> FNames;
  std::vector<std::unique_ptr<char[]>> FTextBlocks;
  char* FTextFree = nullptr;
  std::size_t FTextLeft = 0;
};

class TXmlNode : public std::enable_shared_from_this<TXmlNode> {
 public:
  TXmlNode(const TXmlNode&) = delete;
  TXmlNode& operator=(const TXmlNode&) = delete;
  virtual ~TXmlNode();

  TXmlNodeKind Kind() const { return FKind; }

  // Typed reads of the node's value; they never raise and leave Value unchanged on failure.
  bool TryGetValue(std::string& value) const;
  bool TryGetValue(int& value) const;
  bool TryGetValue(double& value) const;
  bool TryGetValue(bool& value) const;
  bool TryGetValue(TDate& value) const;
  bool TryGetValue(TDateTime& value) const;
  bool TryGetValue(TTime& value) const;

  bool IsDocumentNode() const { return FKind == TXmlNodeKind::Document; }
  bool IsCommentNode() const { return FKind == TXmlNodeKind::Comment; }
  bool IsCDataSectionNode() const { return FKind == TXmlNodeKind::CDataSection; }
  bool IsTextNode() const { return FKind == TXmlNodeKind::Text; }
  bool IsTagNode() const { return FKind == TXmlNodeKind::Tag; }

  // The node as its kind; EInvalidCast when it is of another kind.
  IXmlDocumentNodePtr AsDocumentNode();
  IXmlCommentNodePtr AsCommentNode();
  IXmlCDataSectionNodePtr AsCDataSectionNode();
  IXmlTextNodePtr AsTextNode();
  IXmlTagNodePtr AsTagNode();

  int64_t Id() const { return FId; }
  const IXmlMappingContextPtr& Context() const { return FContext; }
  IXmlDocumentNodePtr OwnerDocument();
  int Level() const { return FLevel; }
  IXmlNodePtr Parent() const { return FParent.lock(); }
  TNodePosition& NodePosition() { return FNodePosition; }
  const TNodePosition& NodePosition() const { return FNodePosition; }
  const std::string& Name() const { return FName->Text; }

  virtual std::string NodeValue() const { return {}; }
  virtual void SetNodeValue(std::string_view value);

  // Text values of every element of the subtree, in document order, without separator.
  std::string Text() const;
  // The subtree written indented by the context's writer.
  std::string Xml();

  // Document-order successor, limited to the subtree of root when root is given.
  IXmlNodePtr NextNode(const TXmlNode* root = nullptr) const;
  IXmlNodePtr PreviousNode() const;
  IXmlNodePtr NextSibling() const;
  IXmlNodePtr PreviousSibling() const;

  bool HasChilds() const { return !FChilds.empty(); }
  bool HasAttributes() const { return FExtras && !FExtras->Attributes.empty(); }

  // Name parts around the first ':'. The views stay valid as long as the node.
  std::string_view LocalName() const;
  std::string_view Prefix() const;
  void SetPrefix(std::string_view prefix);

  TXmlAttributeList& Attributes();
  const TXmlAttributeList& Attributes() const;

  // Children in document order. Elements and the document have children; adding one to an
  // element that holds a text value removes the text value.
  const TXmlChildList& Childs() const { return FChilds; }
  void AddChild(IXmlNodePtr child);
  // Moves the nodes to the end of the list as one change; the list grows once, to fit.
  void AddChilds(std::span<IXmlNodePtr> childs);
  void InsertChild(std::size_t index, IXmlNodePtr child);
  // Removes the child; false when it is not in the list.
  bool RemoveChild(const TXmlNode* child);
  // Index of the child in the list, or npos.
  std::size_t IndexOfChild(const TXmlNode* child) const;
  // Grows at every change of the child list, so that what is computed from the children can
  // tell that it is out of date.
  uint64_t ChildsVersion() const { return FChilds.Version(); }

  // A name-path selector on this node with a first step (see XmlXPath.h).
  IXmlXPathPtr XPath(std::string_view nodeName);

 protected:
  // The context is taken from the parent, so a parent is needed.
  TXmlNode(TXmlNodeKind kind, const IXmlNodePtr& parent, std::string_view name);
  TXmlNode(TXmlNodeKind kind, const IXmlNodePtr& parent, std::string_view name,
           IXmlMappingContextPtr context);

  virtual void ChildsChanged() {}

  // What few nodes have, kept outside the node: attributes, and for an element its text
  // value's node or a value's place that cannot be told from the element's place.
  struct TExtras {
    TXmlAttributeList Attributes;
    IXmlTextNodePtr TextNode;
    TNodePosition TextPosition;
  };
  TExtras& Extras() const;
  const TExtras* FoundExtras() const { return FExtras.get(); }

 private:
  static void NoteIndex(const TXmlNode& child, std::size_t index);

  // A tree holds one node per element, so the node is kept small: what most nodes lack is
  // allocated apart, and the numbers are 32 bits wide.
  std::weak_ptr<TXmlNode> FParent;
  IXmlMappingContextPtr FContext;
  // Kept by the context.
  const TXmlName* FName;
  TXmlChildList FChilds;
  mutable std::unique_ptr<TExtras> FExtras;
  TNodePosition FNodePosition;
  // Ids of one context fit in 32 bits: no document has 4 billion nodes.
  uint32_t FId = 0;
  int32_t FLevel = 0;
  // Where this node was last seen in its parent's child list; keeps sibling steps O(1).
  mutable uint32_t FIndexHint = 0;
  TXmlNodeKind FKind;
};

// An element. Its text value node is kept apart from the child list. The builder leaves the
// value as it read it, text and place, and its node is made only when TextNode asks for it:
// most values are only read, and a node per value would double the tree.
class TXmlTagNode final : public TXmlNode {
 public:
  TXmlTagNode(const IXmlNodePtr& parent, std::string_view name);

  // The text value's node, made on first call from the value as read; nothing without value.
  const IXmlTextNodePtr& TextNode() const;
  void SetTextNode(IXmlTextNodePtr text);

  // The text value without making its node.
  bool HasTextValue() const;
  // Empty without value. The view stays valid as long as the node's context, even after a
  // change of the value.
  std::string_view TextValue() const;
  bool TextValueIsCDataSection() const;
  // The characters of the value as the builder read it that came from character references,
  // when the builder marked them; none once the value changed.
  TReferenceMarks TextValueReferences() const;
  // The value as the builder read it: its text, its place, whether it was a CDATA section and
  // the bits of its references (TReferenceMarks, one bit a byte of content, or none).
  void SetTextValue(std::string_view content, const TNodePosition& position, bool isCDataSection,
                    std::string_view referenceBits = {});

  std::string NodeValue() const override { return std::string(TextValue()); }
  // Also removes the children of an element that holds no element (its comments, processing
  // instructions and CDATA sections): the value takes their place.
  void SetNodeValue(std::string_view value) override;

 protected:
  void ChildsChanged() override;

 private:
  // kReferences: the kept value is followed by its reference bits.
  enum TTextFlag : uint8_t { kCDataSection = 1, kPlaceApart = 2, kReferences = 4 };

  void DropTextValue();
  void DropMarkup();
  const IXmlTextNodePtr* FoundTextNode() const;
  TNodePosition KeptTextPosition() const;
  void KeepTextPosition(const TNodePosition& position);

  // The value until its node is made: kept by the context (nothing without value). At most one
  // of this and the node holds the value. A value almost always lies between its tags on their
  // lines, so its place is the element's, moved by the lengths of the tags; other places are
  // kept apart (kPlaceApart). The small fields come first, so that they take the bytes left over
  // at the end of the base class.
  uint8_t FTextFlags = 0;
  uint8_t FStartTagLength = 0;
  uint8_t FEndTagLength = 0;
  mutable const char* FKeptText = nullptr;
};

// The text value of an element ("#text"); a CDATA section taken as a value keeps its flag.
class TXmlTextNode final : public TXmlNode {
 public:
  TXmlTextNode(const IXmlNodePtr& parent, std::string text, bool isCDataSection = false);

  bool IsCDataSection() const { return FIsCDataSection; }
  const std::string& Content() const { return FText; }
  void SetContent(std::string text) { FText = std::move(text); }

  std::string NodeValue() const override { return FText; }
  void SetNodeValue(std::string_view value) override { FText = value; }

 private:
  std::string FText;
  bool FIsCDataSection;
};

class TXmlComment final : public TXmlNode {
 public:
  TXmlComment(const IXmlNodePtr& parent, std::string comment);

  const std::string& Comment() const { return FComment; }
  void SetComment(std::string comment) { FComment = std::move(comment); }

  std::string NodeValue() const override { return FComment; }
  void SetNodeValue(std::string_view value) override { FComment = value; }

 private:
  std::string FComment;
};

class TXmlCDataSection final : public TXmlNode {
 public:
  TXmlCDataSection(const IXmlNodePtr& parent, std::string cdata);

  const std::string& CData() const { return FCData; }
  void SetCData(std::string cdata) { FCData = std::move(cdata); }

  std::string NodeValue() const override { return FCData; }
  void SetNodeValue(std::string_view value) override { FCData = value; }

 private:
  std::string FCData;
};

// Root of a tree ("#document"); it has no parent and holds the context.
class TXmlDocumentNode final : public TXmlNode {
 public:
  explicit TXmlDocumentNode(IXmlMappingContextPtr context);

  // The first child that is an element, or nothing.
  IXmlTagNodePtr DocumentElement() const;

  // How the text of the document was read, which the writer writes it back in; a document
  // built in the program is as a file read in Windows-1252.
  TTextReading Reading() const { return FReading; }
  void SetReading(TTextReading reading) { FReading = reading; }
  // The first line break (CR LF, LF or CR) of the text the document was read from, which every
  // rewrite of the text writes in the place of the writer's (KeepLineEnds); empty for a text
  // without one and for a document built in the program.
  std::string_view LineBreak() const { return FLineBreak; }
  void SetLineBreak(std::string_view lineBreak) { FLineBreak = lineBreak; }

 private:
  TTextReading FReading;
  std::string_view FLineBreak;
};

// The XML declaration; its attributes hold "version", "encoding" and "standalone" as written.
class TXmlDeclaration final : public TXmlNode {
 public:
  explicit TXmlDeclaration(const IXmlNodePtr& parent);
  bool HasEncoding() const;
};

class TXmlProcessingInstruction final : public TXmlNode {
 public:
  TXmlProcessingInstruction(const IXmlNodePtr& parent, std::string target, std::string content);

  const std::string& Target() const { return FTarget; }
  const std::string& ProcessingInstruction() const { return FProcessingInstruction; }

 private:
  std::string FTarget;
  std::string FProcessingInstruction;
};

// Visits a subtree in document order. The procedure may set its stop flag (false before each
// call) to end the walk.
using TProcScan = std::function<void(const IXmlNodePtr& node, bool& stop)>;

class TXmlMappingScanner {
 public:
  explicit TXmlMappingScanner(IXmlNodePtr node) : FNode(std::move(node)) {}
  void Scan(const TProcScan& proc) const;
  static void Scan(const IXmlNodePtr& node, const TProcScan& proc);

 private:
  IXmlNodePtr FNode;
};

}  // namespace vexa::xml
