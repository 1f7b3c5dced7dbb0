#pragma once

#include <cstdint>
#include <optional>

#include "xml/XmlBindingInterface.h"
#include "xml/XmlNode.h"
#include "xml/XmlNodeValue.h"

// Small reads shared by the row builders; none of them creates an element.
namespace vexa::reports::rows {

// The value when the element exists, else nothing.
template <class T>
std::optional<T> ValueIfPresent(const xml::Node<T>& node) {
  if (!node.HasNode()) return std::nullopt;
  return node.ValueOrDefault();
}

// Id of the bound element in the document tree, 0 when absent.
inline int64_t NodeIdOf(xml::IXmlBinding& binding) {
  const xml::IXmlNodePtr node = binding.Node();
  return node ? node->Id() : 0;
}

}  // namespace vexa::reports::rows
