/*
 * Finds the index at which a new child keeps the declared order, then creates and inserts it
 * there. A declared name goes through a table of child positions: Refresh rebuilds it when the
 * parent or its child version differs, Place reads the index from it, and Inserted corrects it
 * after the insertion. An undeclared name has no row in the table and is placed by a walk over the
 * children. Refresh has to come before the insertion, because Inserted adjusts positions that were
 * valid just before it.
 */
#include "xml/XmlBindingOrder.h"

#include <fmt/format.h>

namespace vexa::xml {
namespace {

// The document element of the tree that node is in (the topmost element when the tree has no
// document node).
IXmlNodePtr DocumentElementOf(const IXmlNodePtr& node) {
  IXmlNodePtr top = node;
  while (IXmlNodePtr parent = top->Parent()) {
    if (parent->IsDocumentNode()) return top;
    top = std::move(parent);
  }
  return top->IsDocumentNode() ? top->AsDocumentNode()->DocumentElement() : top;
}

// The name of an element created under parent: the local name of the declared name with the
// prefix of the document element.
std::string CreatedElementName(const IXmlNodePtr& parent, std::string_view declaredName) {
  const IXmlNodePtr root = DocumentElementOf(parent);
  const std::string_view prefix = root ? root->Prefix() : std::string_view();
  const std::string_view localName = LocalNameOf(declaredName);
  // Under a document element "a:doc", the declared name "b:item" becomes "a:item"; without a
  // prefix it is plain "item".
  return prefix.empty() ? std::string(localName) : fmt::format("{}:{}", prefix, localName);
}

}  // namespace

std::size_t TOrderOfTags::NextOrderByWalk(const IXmlNode& parent,
                                          const TXmlBindingDeclaration* declaration,
                                          std::string_view name) {
  const TXmlChildList& children = parent.Childs();
  const std::string_view localName = LocalNameOf(name);
  const std::optional<std::size_t> target =
      declaration ? declaration->IndexOf(localName) : std::nullopt;
  if (!target) {
    for (std::size_t i = children.size(); i-- > 0;) {
      if (children[i]->LocalName() == localName) return i + 1;
    }
    return children.size();
  }
  // Walk back over the children declared after the name and over undeclared ones; the first
  // child declared at or before it decides. Undeclared children right after a child declared
  // before the name stay with that child.
  std::size_t firstDeclaredAfter = children.size();
  // With A, B, C declared and children A, #comment, C, a new B passes C and the comment, stops at
  // A and gets index 2. Were the first child a B, it would get 1, ahead of the comment.
  for (std::size_t i = children.size(); i-- > 0;) {
    const std::optional<std::size_t> index = declaration->IndexOf(children[i]->LocalName());
    if (!index) continue;
    if (*index == *target) return i + 1;
    if (*index < *target) return firstDeclaredAfter;
    firstDeclaredAfter = i;
  }
  return firstDeclaredAfter;
}

std::optional<std::size_t> TOrderOfTags::DeclaredIndex(std::string_view name) const {
  return FDeclaration ? FDeclaration->IndexOf(name) : std::nullopt;
}

void TOrderOfTags::Refresh(const IXmlNodePtr& parent) {
  if (FParent.lock() == parent && FVersion == parent->ChildsVersion()) return;
  const TXmlChildList& children = parent->Childs();
  const std::size_t declared = FDeclaration->Elements().size();
  FCount = children.size();
  FLast.assign(declared, kNone);
  FNextDeclared.assign(declared, FCount);
  std::size_t nextDeclared = FCount;
  for (std::size_t i = FCount; i-- > 0;) {
    const std::optional<std::size_t> index = DeclaredIndex(children[i]->LocalName());
    if (!index) continue;
    // Going backwards, the first child met of a name is its last one. Children A, A, #comment, C
    // give A last 1 and next 3, C last 3 and next 4.
    if (FLast[*index] == kNone) {
      FLast[*index] = i;
      FNextDeclared[*index] = nextDeclared;
    }
    nextDeclared = i;
  }
  FFirstDeclared = nextDeclared;
  FParent = parent;
  FVersion = parent->ChildsVersion();
}

std::size_t TOrderOfTags::Place(std::size_t declaredIndex) const {
  std::size_t last = kNone;
  std::size_t lastDeclaredIndex = 0;
  for (std::size_t i = 0; i <= declaredIndex; ++i) {
    // Positions are compared, not declared indexes, so children out of schema order still yield
    // the rearmost one.
    if (FLast[i] != kNone && (last == kNone || FLast[i] > last)) {
      last = FLast[i];
      lastDeclaredIndex = i;
    }
  }
  if (last == kNone) return FFirstDeclared;
  // For A, A, #comment, C a new A goes to 2, while a new B goes to 3, past the comment.
  return lastDeclaredIndex == declaredIndex ? last + 1 : FNextDeclared[lastDeclaredIndex];
}

std::size_t TOrderOfTags::FirstDeclaredFrom(const IXmlNode& parent, std::size_t index) const {
  const TXmlChildList& children = parent.Childs();
  for (; index < children.size(); ++index) {
    if (DeclaredIndex(children[index]->LocalName())) return index;
  }
  return children.size();
}

void TOrderOfTags::Inserted(const IXmlNode& parent, std::size_t declaredIndex, std::size_t index) {
  for (std::size_t i = 0; i < FLast.size(); ++i) {
    if (FLast[i] == kNone) continue;
    // Inserting that B at 3 moves C's last from 3 to 4 and its next from 4 to 5; A's next stays 3,
    // which is now B.
    if (FLast[i] >= index) {
      ++FLast[i];
      ++FNextDeclared[i];
    } else if (FNextDeclared[i] >= index) {
      FNextDeclared[i] = index;
    }
  }
  if (FFirstDeclared >= index) FFirstDeclared = index;
  ++FCount;
  // A child put in front of another of its name leaves that one as the last.
  if (FLast[declaredIndex] == kNone || FLast[declaredIndex] < index) {
    FLast[declaredIndex] = index;
    FNextDeclared[declaredIndex] = FirstDeclaredFrom(parent, index + 1);
  }
  // With the new version recorded, the next Refresh keeps the table.
  FVersion = parent.ChildsVersion();
}

std::size_t TOrderOfTags::NextOrder(const IXmlNodePtr& parent, std::string_view name) {
  const std::optional<std::size_t> declaredIndex = DeclaredIndex(name);
  if (!declaredIndex) return NextOrderByWalk(*parent, FDeclaration, name);
  Refresh(parent);
  return Place(*declaredIndex);
}

IXmlNodePtr TOrderOfTags::InsertElement(const IXmlNodePtr& parent, std::string_view name) {
  return InsertElement(parent, name, NextOrder(parent, name));
}

IXmlNodePtr TOrderOfTags::InsertElement(const IXmlNodePtr& parent, std::string_view name,
                                        std::size_t index) {
  const std::optional<std::size_t> declaredIndex = DeclaredIndex(name);
  // Needed here too, since index may come from the caller without NextOrder; after NextOrder it
  // returns at once.
  if (declaredIndex) Refresh(parent);
  index = std::min(index, parent->Childs().size());
  auto element = std::make_shared<TXmlTagNode>(parent, CreatedElementName(parent, name));
  parent->InsertChild(index, element);
  if (declaredIndex) Inserted(*parent, *declaredIndex, index);
  return element;
}

}  // namespace vexa::xml
