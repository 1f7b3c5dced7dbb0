#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "xml/XmlBinding.h"
#include "xml/XmlNode.h"

namespace vexa::xml {

// Where a new child element goes among the children of a parent element: after the last child
// that the declaration places at or before it, so after the existing children of the same
// name or declared before it and before the first child declared after it. A child of an
// undeclared name, a comment ("#comment") or a processing instruction keeps its place after
// the child before it; a name that is neither declared nor present goes after all children.
//
// The place follows from the children the element has at that moment. A table, one per parent
// binding, holds what the rule needs (the last child of each declared name and the first
// declared child after it), computed in one walk over the children and then kept in step with
// the insertions made through it, so that adding many items costs one step per declared name
// each. Whenever the child list has changed in any other way (a removal, a direct edit by a fix
// or a converter, another binding), the table is computed again.
class TOrderOfTags {
 public:
  explicit TOrderOfTags(const TXmlBindingDeclaration* declaration) : FDeclaration(declaration) {}

  // The index for a new child named name under parent.
  std::size_t NextOrder(const IXmlNodePtr& parent, std::string_view name);
  // Makes the element of a declared name, with the local part of the name and the prefix of
  // the document element, and inserts it at NextOrder, or at index.
  IXmlNodePtr InsertElement(const IXmlNodePtr& parent, std::string_view name);
  IXmlNodePtr InsertElement(const IXmlNodePtr& parent, std::string_view name, std::size_t index);

  // The same rule, by one walk over the children, without a table.
  static std::size_t NextOrderByWalk(const IXmlNode& parent,
                                     const TXmlBindingDeclaration* declaration,
                                     std::string_view name);

 private:
  std::optional<std::size_t> DeclaredIndex(std::string_view name) const;
  void Refresh(const IXmlNodePtr& parent);
  std::size_t Place(std::size_t declaredIndex) const;
  void Inserted(const IXmlNode& parent, std::size_t declaredIndex, std::size_t index);
  std::size_t FirstDeclaredFrom(const IXmlNode& parent, std::size_t index) const;

  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  const TXmlBindingDeclaration* FDeclaration;
  std::weak_ptr<TXmlNode> FParent;
  uint64_t FVersion = 0;
  // By declared element: the index of its last child (kNone when absent) and of the first
  // declared child after that one (the number of children when none).
  std::vector<std::size_t> FLast;
  std::vector<std::size_t> FNextDeclared;
  // The first declared child (the number of children when none).
  std::size_t FFirstDeclared = 0;
  std::size_t FCount = 0;
};

}  // namespace vexa::xml
