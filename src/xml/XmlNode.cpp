/*
 * Implements the document tree: nodes that own their children, share one mapping context and are
 * walked in document order. The context keeps each name once and packs text values into large
 * blocks that live as long as it does. An element's value is not a child: it is either a kept text
 * in the context or, once TextNode has been asked for, a text node in the element's extras, and
 * the value methods look at the kept text first. Adding a child drops that value, so a value that
 * stands among children has to be set after them. Sibling steps rest on IndexOfChild, which trusts
 * a child's noted index only after checking it.
 */
#include "xml/XmlNode.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "xml/XmlExceptions.h"
#include "xml/XmlUtils.h"

namespace vexa::xml {
namespace {

// Returned by the const Attributes for a node without extras, so that reading attributes allocates
// nothing.
const TXmlAttributeList kNoAttributes;

// A kept text: its size, then its bytes.
using TKeptSize = uint32_t;
constexpr std::size_t kTextBlockSize = 64 * 1024;

// The caller passes the result of the kind test as matches; the static cast relies on it, since
// nothing else checks the class. A mismatch throws instead of giving null.
template <class TKind>
std::shared_ptr<TKind> CastTo(TXmlNode& node, bool matches, const char* interfaceName) {
  if (!matches) {
    throw EInvalidCast(
        fmt::format("Node \"{}\" not support {} interface.", node.Name(), interfaceName));
  }
  return std::static_pointer_cast<TKind>(node.shared_from_this());
}

// The run time's text-to-Boolean reading: a number is True when it is not 0, otherwise the
// words "true" and "false" in any letter case.
bool ParseBoolean(const std::string& text, bool& value) {
  // Empty text has to skip the number test: strtod would stop at its start, which is also its end,
  // and it would read as False.
  if (!text.empty()) {
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    // The number must take up the whole text, so "1" and "0.5" are True while "1x" goes on to the
    // words and fails.
    if (end == text.c_str() + text.size()) {
      value = number != 0;
      return true;
    }
  }
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "true" || lower == "false") {
    value = lower == "true";
    return true;
  }
  return false;
}

// A value of the schema's typed simple types (numbers, dates, times, Boolean) as the schema
// takes it: its white space collapsed. Inside such a value no blank is allowed, so only the
// blanks at either end go.
std::string_view Collapsed(std::string_view text) {
  constexpr std::string_view kWhiteSpace = " \t\r\n";
  const std::size_t first = text.find_first_not_of(kWhiteSpace);
  // Blank text ends here, since substr with npos would throw. For " 12 " the first kept character
  // is at 1 and the last at 2, so the length is 2 - 1 + 1 = 2.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

// Turns a reader's exception into false. The assignment comes after read returns, so value keeps
// what it had when there is no text or the text cannot be read.
template <class T, class TRead>
bool TryRead(const TXmlNode& node, T& value, TRead read) {
  std::string text;
  if (!node.TryGetValue(text)) return false;
  try {
    value = read(Collapsed(text));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

// Nodes hold a pointer to the returned entry, so entries must stay at their address while a node
// uses them. "a:item" has its colon at 1 and its local name at 2; a name without a colon has its
// local name at 0.
const TXmlName& TXmlMappingContext::Name(std::string_view name) {
  if (const auto found = FNames.find(name); found != FNames.end()) return *found;
  const std::size_t colon = name.find(':');
  return *FNames.insert({std::string(name), colon == std::string_view::npos ? 0 : colon + 1}).first;
}

// Copies text and after into one unaligned run of bytes: size, text, after. The size counts text
// alone, so whoever passes after must be able to work out its length from the text, as
// TextValueReferences does.
const char* TXmlMappingContext::KeepText(std::string_view text, std::string_view after) {
  if (text.size() > std::numeric_limits<TKeptSize>::max()) throw std::length_error("text value");
  const std::size_t bytes = sizeof(TKeptSize) + text.size() + after.size();
  char* kept;
  if (bytes > kTextBlockSize / 4) {
    // Kept in a block of its own, so that the current block's rest is not lost.
    kept = FTextBlocks.emplace_back(std::make_unique_for_overwrite<char[]>(bytes)).get();
  } else {
    // The rest of the old block is given up. It is under 16 KB, because larger requests have taken
    // the branch above.
    if (bytes > FTextLeft) {
      FTextFree =
          FTextBlocks.emplace_back(std::make_unique_for_overwrite<char[]>(kTextBlockSize)).get();
      FTextLeft = kTextBlockSize;
    }
    kept = FTextFree;
    FTextFree += bytes;
    FTextLeft -= bytes;
  }
  const auto size = static_cast<TKeptSize>(text.size());
  // Copied bytewise, as a kept text may start at any address and a direct 32-bit access could be
  // misaligned.
  std::memcpy(kept, &size, sizeof size);
  if (!text.empty()) std::memcpy(kept + sizeof size, text.data(), text.size());
  if (!after.empty()) std::memcpy(kept + sizeof size + text.size(), after.data(), after.size());
  return kept;
}

std::string_view TXmlMappingContext::KeptText(const char* kept) {
  TKeptSize size;
  std::memcpy(&size, kept, sizeof size);
  return {kept + sizeof size, size};
}

// For nodes below a parent, which must not be null: its context is shared, so names and
// identifiers come from one place for the whole tree.
TXmlNode::TXmlNode(TXmlNodeKind kind, const IXmlNodePtr& parent, std::string_view name)
    : TXmlNode(kind, parent, name, parent->Context()) {}

// A node without context gets one of its own: it keeps the node's name.
TXmlNode::TXmlNode(TXmlNodeKind kind, const IXmlNodePtr& parent, std::string_view name,
                   IXmlMappingContextPtr context)
    : FParent(parent),
      FContext(context ? std::move(context) : TXmlMappingContext::Create(nullptr)),
      FName(&FContext->Name(name)),
      FId(static_cast<uint32_t>(FContext->GetNewNodeId())),
      FLevel(parent ? parent->Level() + 1 : 0),
      FKind(kind) {}

// Children are released without recursion, so that a very deep tree cannot exhaust the stack.
TXmlNode::~TXmlNode() {
  if (FChilds.empty()) return;
  TXmlNodeList pending;
  FChilds.MoveTo(pending);
  while (!pending.empty()) {
    IXmlNodePtr node = std::move(pending.back());
    pending.pop_back();
    // A count of 1 means that this list holds the last reference, so the node is about to die. Its
    // children move to the list first, and its own destructor then finds none to go down into. A
    // node held elsewhere keeps its children.
    if (node && node.use_count() == 1) node->FChilds.MoveTo(pending);
  }
}

// A processing instruction counts as having an empty value, while a document, a declaration and an
// element without a value give false and leave value untouched. The typed overloads all start from
// this one.
bool TXmlNode::TryGetValue(std::string& value) const {
  switch (FKind) {
    case TXmlNodeKind::Tag: {
      const auto& element = static_cast<const TXmlTagNode&>(*this);
      if (!element.HasTextValue()) return false;
      value = element.TextValue();
      return true;
    }
    case TXmlNodeKind::Text:
    case TXmlNodeKind::Comment:
    case TXmlNodeKind::CDataSection:
      value = NodeValue();
      return true;
    case TXmlNodeKind::ProcessingInstruction:
      value.clear();
      return true;
    case TXmlNodeKind::Document:
    case TXmlNodeKind::Declaration:
      break;
  }
  return false;
}

bool TXmlNode::TryGetValue(int& value) const {
  return TryRead(*this, value, [](std::string_view t) { return TXmlUtils::StrToInt(t); });
}

bool TXmlNode::TryGetValue(double& value) const {
  return TryRead(*this, value, [](std::string_view t) { return TXmlUtils::StrToFloat(t); });
}

// Does not go through TryRead, because ParseBoolean reports failure by its result and not by an
// exception.
bool TXmlNode::TryGetValue(bool& value) const {
  std::string text;
  return TryGetValue(text) && ParseBoolean(std::string(Collapsed(text)), value);
}

bool TXmlNode::TryGetValue(TDate& value) const {
  return TryRead(*this, value, [](std::string_view t) { return TXmlUtils::StrToDate(t); });
}

bool TXmlNode::TryGetValue(TDateTime& value) const {
  return TryRead(*this, value, [](std::string_view t) { return TXmlUtils::StrToDateTime(t); });
}

bool TXmlNode::TryGetValue(TTime& value) const {
  return TryRead(*this, value, [](std::string_view t) { return TXmlUtils::StrToTime(t); });
}

IXmlDocumentNodePtr TXmlNode::AsDocumentNode() {
  return CastTo<TXmlDocumentNode>(*this, IsDocumentNode(), "IXmlDocumentNode");
}
IXmlCommentNodePtr TXmlNode::AsCommentNode() {
  return CastTo<TXmlComment>(*this, IsCommentNode(), "IXmlCommentNode");
}
IXmlCDataSectionNodePtr TXmlNode::AsCDataSectionNode() {
  return CastTo<TXmlCDataSection>(*this, IsCDataSectionNode(), "IXmlCDataSectionNode");
}
IXmlTextNodePtr TXmlNode::AsTextNode() {
  return CastTo<TXmlTextNode>(*this, IsTextNode(), "IXmlTextNode");
}
IXmlTagNodePtr TXmlNode::AsTagNode() {
  return CastTo<TXmlTagNode>(*this, IsTagNode(), "IXmlTagNode");
}

// Climbs to the topmost node. Null when that is not a document, as in a tree built without one.
IXmlDocumentNodePtr TXmlNode::OwnerDocument() {
  IXmlNodePtr node = shared_from_this();
  while (IXmlNodePtr parent = node->Parent()) node = std::move(parent);
  return node->IsDocumentNode() ? std::static_pointer_cast<TXmlDocumentNode>(node) : nullptr;
}

// Ignored by default; kinds that hold a value override it.
void TXmlNode::SetNodeValue(std::string_view) {}

// Joins the values of this node and the elements below it in document order, with nothing between
// them: "x" in one child and "y" in the next give "xy". Comments and other markup are passed over.
std::string TXmlNode::Text() const {
  std::string result;
  const TXmlNode* node = this;
  // Holds the node that the raw pointer refers to until the next one has been found.
  IXmlNodePtr current;
  while (node) {
    if (node->IsTagNode()) result += static_cast<const TXmlTagNode*>(node)->TextValue();
    current = node->NextNode(this);
    node = current.get();
  }
  return result;
}

std::string TXmlNode::Xml() {
  return FContext->Writer()->Write(shared_from_this(), true);
}

// Document order: the first child, else the next sibling of this node or of its nearest ancestor
// that has one. With a root, the walk stays inside that root's subtree; with null it runs to the
// end of the tree.
IXmlNodePtr TXmlNode::NextNode(const TXmlNode* root) const {
  if (HasChilds()) return FChilds.front();
  IXmlNodePtr sibling;
  for (const TXmlNode* node = this; node;) {
    sibling = node->NextSibling();
    if (sibling) {
      // Reached when the walk starts and ends at a childless root: its sibling has the same level
      // and lies outside the subtree.
      if (root && sibling->Level() <= root->Level()) return nullptr;
      return sibling;
    }
    IXmlNodePtr parent = node->Parent();
    if (!parent) return nullptr;
    if (root && parent.get() == root) return nullptr;
    sibling = std::move(parent);  // keeps the parent alive while climbing
    node = sibling.get();
  }
  return nullptr;
}

// The reverse of NextNode: the parent for a first child, otherwise the last and deepest node under
// the previous sibling.
IXmlNodePtr TXmlNode::PreviousNode() const {
  IXmlNodePtr parent = Parent();
  if (!parent) return nullptr;
  const std::size_t index = parent->IndexOfChild(this);
  if (index == std::string::npos) return nullptr;
  if (index == 0) return parent;
  IXmlNodePtr node = parent->Childs()[index - 1];
  while (node->HasChilds()) node = node->Childs().back();
  return node;
}

IXmlNodePtr TXmlNode::NextSibling() const {
  IXmlNodePtr parent = Parent();
  if (!parent) return nullptr;
  const std::size_t index = parent->IndexOfChild(this);
  // The test for npos has to come first: npos + 1 wraps to 0 and would pass as a valid index. It
  // occurs for a node that its parent no longer lists.
  if (index == std::string::npos || index + 1 >= parent->Childs().size()) return nullptr;
  return parent->Childs()[index + 1];
}

IXmlNodePtr TXmlNode::PreviousSibling() const {
  IXmlNodePtr parent = Parent();
  if (!parent) return nullptr;
  const std::size_t index = parent->IndexOfChild(this);
  if (index == std::string::npos || index == 0) return nullptr;
  return parent->Childs()[index - 1];
}

std::string_view TXmlNode::LocalName() const {
  return std::string_view(FName->Text).substr(FName->LocalNameAt);
}

// For "a:item" the local name starts at 2, so the prefix is the first 2 - 1 = 1 character, without
// the colon.
std::string_view TXmlNode::Prefix() const {
  return FName->LocalNameAt == 0 ? std::string_view()
                                 : std::string_view(FName->Text).substr(0, FName->LocalNameAt - 1);
}

// Points the node to another name entry instead of editing the current one, which other nodes of
// the context may share. A blank prefix removes the old one: "a:item" becomes "item", and with
// prefix "b" it becomes "b:item".
void TXmlNode::SetPrefix(std::string_view prefix) {
  const bool blank = prefix.find_first_not_of(" \t\r\n") == std::string_view::npos;
  FName = blank ? &FContext->Name(LocalName())
                : &FContext->Name(fmt::format("{}:{}", prefix, LocalName()));
}

// Made on first use, so that plain nodes stay small. It is const because TextNode, a const method,
// has to store the node it makes.
TXmlNode::TExtras& TXmlNode::Extras() const {
  if (!FExtras) FExtras = std::make_unique<TExtras>();
  return *FExtras;
}

// Creates the extras even if the caller only reads; the const overload does not.
TXmlAttributeList& TXmlNode::Attributes() {
  return Extras().Attributes;
}

const TXmlAttributeList& TXmlNode::Attributes() const {
  return FExtras ? FExtras->Attributes : kNoAttributes;
}

// A hint past 32 bits is only slower: the look-up then searches the list.
void TXmlNode::NoteIndex(const TXmlNode& child, std::size_t index) {
  child.FIndexHint = static_cast<uint32_t>(index);
}

// The index is noted before the push, while child still points to the node and the size is still
// its index. The child's own parent link is left as it is.
void TXmlNode::AddChild(IXmlNodePtr child) {
  NoteIndex(*child, FChilds.size());
  FChilds.PushBack(std::move(child));
  ChildsChanged();
}

void TXmlNode::AddChilds(std::span<IXmlNodePtr> added) {
  // Returns before ChildsChanged, so adding nothing keeps an element's text value.
  if (added.empty()) return;
  for (std::size_t i = 0; i < added.size(); ++i) NoteIndex(*added[i], FChilds.size() + i);
  FChilds.Append(added);
  ChildsChanged();
}

// An index past the end appends. The later siblings now carry an index one too low, which
// IndexOfChild corrects when they are next looked up.
void TXmlNode::InsertChild(std::size_t index, IXmlNodePtr child) {
  index = std::min(index, FChilds.size());
  NoteIndex(*child, index);
  FChilds.Insert(index, std::move(child));
  ChildsChanged();
}

// Unlike adding, removing does not call ChildsChanged, so the element's text value stays;
// SetNodeValue relies on this when it drops markup first. The list may have held the last
// reference, so child must not be used afterwards unless the caller holds one.
bool TXmlNode::RemoveChild(const TXmlNode* child) {
  const std::size_t index = IndexOfChild(child);
  if (index == std::string::npos) return false;
  FChilds.Erase(index);
  return true;
}

std::size_t TXmlNode::IndexOfChild(const TXmlNode* child) const {
  if (!child) return std::string::npos;
  // The noted index is only a hint: insertions and removals before the child make it stale. It
  // counts when that place holds this very node; otherwise the list is searched and the hint
  // renewed, so that the next look-up is direct.
  if (child->FIndexHint < FChilds.size() && FChilds[child->FIndexHint].get() == child) {
    return child->FIndexHint;
  }
  const auto found = std::find_if(FChilds.begin(), FChilds.end(),
                                  [child](const IXmlNodePtr& node) { return node.get() == child; });
  if (found == FChilds.end()) return std::string::npos;
  const auto index = static_cast<std::size_t>(found - FChilds.begin());
  NoteIndex(*child, index);
  return index;
}

// With its control block, an element takes 128 bytes of the arena: a field more costs a document
// of a million elements 8 MB.
static_assert(sizeof(void*) != 8 || sizeof(TXmlTagNode) <= 112);

TXmlTagNode::TXmlTagNode(const IXmlNodePtr& parent, std::string_view name)
    : TXmlNode(TXmlNodeKind::Tag, parent, name) {}

// Looks without making anything: null while the value is only a kept text, or when there is none.
const IXmlTextNodePtr* TXmlTagNode::FoundTextNode() const {
  const TExtras* extras = FoundExtras();
  return extras && extras->TextNode ? &extras->TextNode : nullptr;
}

// Turns a kept text into a real node on first request, and from then on the node holds the value.
// The element changes although the method is const. Reference marks are not carried over:
// TextValueReferences gives none afterwards.
const IXmlTextNodePtr& TXmlTagNode::TextNode() const {
  static const IXmlTextNodePtr kNoTextNode;
  if (FKeptText) {
    auto self = std::const_pointer_cast<TXmlNode>(shared_from_this());
    IXmlTextNodePtr& text = Extras().TextNode;
    text =
        std::make_shared<TXmlTextNode>(self, std::string(TXmlMappingContext::KeptText(FKeptText)),
                                       (FTextFlags & kCDataSection) != 0);
    text->NodePosition() = KeptTextPosition();
    // Cleared last, as the text and its position are read from the kept form above.
    FKeptText = nullptr;
    return text;
  }
  const IXmlTextNodePtr* text = FoundTextNode();
  return text ? *text : kNoTextNode;
}

void TXmlTagNode::SetTextNode(IXmlTextNodePtr text) {
  // A kept text would otherwise hide the new node, since TextValue looks at it first.
  FKeptText = nullptr;
  Extras().TextNode = std::move(text);
}

bool TXmlTagNode::HasTextValue() const {
  return FKeptText || FoundTextNode();
}

// Gives a view and no copy: into the context's blocks for a kept text, or into the node's content,
// where it lasts only until that content changes.
std::string_view TXmlTagNode::TextValue() const {
  if (FKeptText) return TXmlMappingContext::KeptText(FKeptText);
  const IXmlTextNodePtr* text = FoundTextNode();
  return text ? std::string_view((*text)->Content()) : std::string_view();
}

bool TXmlTagNode::TextValueIsCDataSection() const {
  if (FKeptText) return (FTextFlags & kCDataSection) != 0;
  const IXmlTextNodePtr* text = FoundTextNode();
  return text && (*text)->IsCDataSection();
}

// The marks lie right behind the content, one bit for each of its bytes, rounded up to whole
// bytes: 10 bytes of content have (10 + 7) / 8 = 2 bytes of marks.
TReferenceMarks TXmlTagNode::TextValueReferences() const {
  if (!FKeptText || !(FTextFlags & kReferences)) return {};
  const std::string_view text = TXmlMappingContext::KeptText(FKeptText);
  return {std::string_view(text.data() + text.size(), (text.size() + 7) / 8)};
}

void TXmlTagNode::SetTextValue(std::string_view content, const TNodePosition& position,
                               bool isCDataSection, std::string_view referenceBits) {
  DropTextValue();
  // The bits are kept whole, one a byte of content, so that their length follows from it.
  std::string bits;
  if (!referenceBits.empty()) {
    // Cut or filled up with zero bits to the exact length that TextValueReferences will compute.
    bits.assign(referenceBits.substr(0, (content.size() + 7) / 8));
    bits.resize((content.size() + 7) / 8, '\0');
  }
  FKeptText = Context()->KeepText(content, bits);
  // Sets all the flags anew, so KeepTextPosition, which adds kPlaceApart when needed, has to come
  // after it.
  FTextFlags =
      static_cast<uint8_t>((isCDataSection ? kCDataSection : 0) | (bits.empty() ? 0 : kReferences));
  KeepTextPosition(position);
}

// Told from the element's place when it starts on the start tag's line and ends on the end
// tag's, at most 255 characters away from the element's ends.
void TXmlTagNode::KeepTextPosition(const TNodePosition& position) {
  constexpr int32_t kMaxTagLength = std::numeric_limits<uint8_t>::max();
  const TNodePosition& element = NodePosition();
  // An element from column 5 to 20 with its text from 10 to 14, all on one line, gives the lengths
  // 5 and 6, which fit a byte each. The element's own position must therefore be known before its
  // text is kept.
  const int32_t startTag = position.StartLinePos - element.StartLinePos;
  const int32_t endTag = element.FinishLinePos - position.FinishLinePos;
  if (position.StartLine == element.StartLine && position.FinishLine == element.FinishLine &&
      startTag >= 0 && startTag <= kMaxTagLength && endTag >= 0 && endTag <= kMaxTagLength) {
    FStartTagLength = static_cast<uint8_t>(startTag);
    FEndTagLength = static_cast<uint8_t>(endTag);
    FTextFlags &= ~kPlaceApart;
  } else {
    Extras().TextPosition = position;
    FTextFlags |= kPlaceApart;
  }
}

// Undoes KeepTextPosition: with the element at 5 to 20 and the lengths 5 and 6, the text is at 10
// to 14. Unless it was stored apart, the result follows the element's position if that changes
// later.
TNodePosition TXmlTagNode::KeptTextPosition() const {
  // The flag is set only after the extras have been made, so they exist here.
  if (FTextFlags & kPlaceApart) return FoundExtras()->TextPosition;
  const TNodePosition& element = NodePosition();
  return {element.StartLine, element.StartLinePos + FStartTagLength, element.FinishLine,
          element.FinishLinePos - FEndTagLength};
}

// A value that has its node is changed in the node; otherwise the new value is kept as the
// builder keeps one (an unchanged value is not kept again: kept texts are never released).
void TXmlTagNode::SetNodeValue(std::string_view value) {
  DropMarkup();
  if (const IXmlTextNodePtr* text = FoundTextNode(); text && !FKeptText) {
    (*text)->SetContent(std::string(value));
    return;
  }
  if (FKeptText && TXmlMappingContext::KeptText(FKeptText) == value) return;
  // The new value stays a CDATA section if the old one was, and keeps its position. Both are read
  // before SetTextValue overwrites the flags and lengths they come from. No reference bits are
  // passed, so the old marks do not carry over.
  const bool isCDataSection = FKeptText && (FTextFlags & kCDataSection);
  const TNodePosition position = FKeptText ? KeptTextPosition() : TNodePosition{};
  SetTextValue(value, position, isCDataSection);
}

// The writer writes an element's children in the place of its value: a value set on an element
// that holds comments, processing instructions or CDATA sections but no element takes their
// place, as a value the builder reads among them does.
void TXmlTagNode::DropMarkup() {
  const auto isElement = [](const IXmlNodePtr& child) { return child->IsTagNode(); };
  // One child element is enough to keep all children, markup included. Otherwise they go from the
  // back, so that the indexes noted in the remaining ones stay right.
  if (std::any_of(Childs().begin(), Childs().end(), isElement)) return;
  while (HasChilds()) RemoveChild(Childs().back().get());
}

// The bytes of a kept text remain in the context; only the pointer to them goes. The test before
// the reset avoids making extras just to clear them.
void TXmlTagNode::DropTextValue() {
  FKeptText = nullptr;
  if (FoundTextNode()) Extras().TextNode.reset();
}

// Called after children are added: the value set before them is lost, so one that belongs beside
// comments or CDATA sections is set last.
void TXmlTagNode::ChildsChanged() {
  DropTextValue();
}

TXmlTextNode::TXmlTextNode(const IXmlNodePtr& parent, std::string text, bool isCDataSection)
    : TXmlNode(TXmlNodeKind::Text, parent, "#text"),
      FText(std::move(text)),
      FIsCDataSection(isCDataSection) {}

TXmlComment::TXmlComment(const IXmlNodePtr& parent, std::string comment)
    : TXmlNode(TXmlNodeKind::Comment, parent, "#comment"), FComment(std::move(comment)) {}

TXmlCDataSection::TXmlCDataSection(const IXmlNodePtr& parent, std::string cdata)
    : TXmlNode(TXmlNodeKind::CDataSection, parent, "#cdata-section"), FCData(std::move(cdata)) {}

// Has no parent, hence level 0. A null context makes the node create its own, which its
// descendants then share.
TXmlDocumentNode::TXmlDocumentNode(IXmlMappingContextPtr context)
    : TXmlNode(TXmlNodeKind::Document, nullptr, "#document", std::move(context)) {}

// The first element child; a declaration, comments or processing instructions before it are
// skipped. Null when there is none.
IXmlTagNodePtr TXmlDocumentNode::DocumentElement() const {
  for (const auto& child : Childs()) {
    if (child->IsTagNode()) return std::static_pointer_cast<TXmlTagNode>(child);
  }
  return nullptr;
}

TXmlDeclaration::TXmlDeclaration(const IXmlNodePtr& parent)
    : TXmlNode(TXmlNodeKind::Declaration, parent, "#xml-declaration") {}

// The attribute name is compared in any letter case, so "Encoding" counts too.
bool TXmlDeclaration::HasEncoding() const {
  return std::any_of(Attributes().begin(), Attributes().end(), [](const TXmlAttribute& a) {
    std::string lower(a.Name());
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "encoding";
  });
}

// The base class is initialised first and reads target through a view, so moving the string into
// FTarget afterwards is sound.
TXmlProcessingInstruction::TXmlProcessingInstruction(const IXmlNodePtr& parent, std::string target,
                                                     std::string content)
    : TXmlNode(TXmlNodeKind::ProcessingInstruction, parent, std::string_view(target)),
      FTarget(std::move(target)),
      FProcessingInstruction(std::move(content)) {}

// The walk keeps the open elements on a path of its own instead of climbing back through each
// node's parent: the same order as NextNode, without a parent look-up per step.
void TXmlMappingScanner::Scan(const TProcScan& proc) const {
  if (!FNode) return;
  bool stop = false;
  proc(FNode, stop);
  if (stop) return;
  // Each open parent with the index of its next child.
  std::vector<std::pair<IXmlNodePtr, std::size_t>> path;
  // Asked after proc has run, so children that proc adds to the node are visited as well.
  if (FNode->HasChilds()) path.emplace_back(FNode, 0);
  while (!path.empty()) {
    auto& [parent, next] = path.back();
    const TXmlChildList& childs = parent->Childs();
    if (next >= childs.size()) {
      path.pop_back();
      continue;
    }
    // The index moves on before proc runs and before emplace_back, which may move the path's
    // entries and leave parent and next dangling. The copied pointer keeps the node alive if proc
    // takes it out of the tree.
    IXmlNodePtr node = childs[next++];
    proc(node, stop);
    if (stop) return;
    if (node->HasChilds()) path.emplace_back(std::move(node), 0);
  }
}

void TXmlMappingScanner::Scan(const IXmlNodePtr& node, const TProcScan& proc) {
  TXmlMappingScanner(node).Scan(proc);
}

}  // namespace vexa::xml
