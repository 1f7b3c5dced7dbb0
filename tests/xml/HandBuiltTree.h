#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "xml/XmlNode.h"
#include "xml/XmlWriter.h"

// Trees built by hand, node by node, for tests that must not depend on the parser.
namespace vexa::xml::testing {

inline IXmlDocumentNodePtr NewDocument() {
  return std::make_shared<TXmlDocumentNode>(
      TXmlMappingContext::Create(std::make_shared<TXmlMappingWriter>()));
}

template <class TNode, class... TArgs>
std::shared_ptr<TNode> Add(const IXmlNodePtr& parent, TArgs&&... args) {
  auto node = std::make_shared<TNode>(parent, std::forward<TArgs>(args)...);
  parent->AddChild(node);
  return node;
}

// An element; with a value, the value becomes its text value.
inline IXmlTagNodePtr AddElement(const IXmlNodePtr& parent, const std::string& name,
                                 const char* value = nullptr) {
  auto element = Add<TXmlTagNode>(parent, name);
  if (value) element->SetNodeValue(value);
  return element;
}

inline std::shared_ptr<TXmlDeclaration> AddDeclaration(
    const IXmlNodePtr& document, std::vector<std::pair<std::string, std::string>> attributes) {
  auto declaration = Add<TXmlDeclaration>(document);
  for (auto& [name, value] : attributes) declaration->Attributes().emplace_back(name, value);
  return declaration;
}

}  // namespace vexa::xml::testing
