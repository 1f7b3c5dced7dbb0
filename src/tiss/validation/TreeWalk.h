#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "xml/XmlNode.h"

namespace vexa::tiss::validation {

// Hands every node of root's subtree to visit in document order, root first, by reference: no
// node is copied and no shared count is touched, so a walk of a large tree costs only the reads.
// visit(node, inherited) gets what its parent's visit returned and returns what node's children
// inherit, or nothing to end the walk. The walk only reads the tree.
template <class TState, class TVisit>
void WalkTree(const xml::TXmlNode& root, const TState& rootState, TVisit visit) {
  struct TOpenParent {
    const xml::TXmlNode* Parent;
    std::size_t Next;
    TState Inherited;
  };
  std::optional<TState> state = visit(root, rootState);
  if (!state) return;
  std::vector<TOpenParent> path;
  if (root.HasChilds()) path.push_back({&root, 0, std::move(*state)});
  while (!path.empty()) {
    TOpenParent& open = path.back();
    const xml::TXmlChildList& childs = open.Parent->Childs();
    if (open.Next >= childs.size()) {
      path.pop_back();
      continue;
    }
    const xml::TXmlNode& node = *childs[open.Next++];
    state = visit(node, open.Inherited);
    if (!state) return;
    if (node.HasChilds()) path.push_back({&node, 0, std::move(*state)});
  }
}

}  // namespace vexa::tiss::validation
