#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "xml/XmlBinding.h"

// The effective element tree of a version: every element path that its declarations reach
// from the root class, and the element paths that a published schema allows, so that a test
// can hold the one against the other.
namespace vexa::tiss::binding {

// One declared element, reached from the root through complex children.
struct TDeclaredElementPath {
  // Local names from the root element, joined by "/".
  std::string Path;
  xml::TBindingContent::TKind Kind;
  // The class that binds a complex element; empty for a text-only one.
  std::string ClassName;
  // The class that binds a text-only element; empty for a complex one.
  std::string TextClassName;
  // The model getter that the element serves; empty when none does.
  std::string GetterName;
};

// Every element that rootClass declares, bound to rootElement, and, depth first in declaration
// order, every element of the classes that bind its complex children. A class that would bind
// inside itself again is listed but not entered.
std::vector<TDeclaredElementPath> DeclaredElementPaths(xml::TXmlBindingClass rootClass,
                                                       std::string_view rootElement);

// The same as text, one line per element: "<path>  <kind>  <class or ->  <getter or ->".
std::string EffectiveTree(xml::TXmlBindingClass rootClass, std::string_view rootElement);

// The text of a declared element's kind: "simple", "simple list", "complex", "complex list".
std::string_view KindText(xml::TBindingContent::TKind kind);

// One element that a schema allows.
struct TSchemaElementPath {
  std::string Path;
  bool Repeated;
  // False for an element of a simple type (a text-only element).
  bool Complex;
  // The local name of the element's named type ("st_data"); empty for an anonymous type.
  std::string Type;
};

// The element paths that the XSD file mainXsd (with the files it includes, from its folder)
// allows under its global element rootElement, depth first in schema order. A type met again
// inside itself is not entered. EXmlException when a file cannot be read or parsed.
std::vector<TSchemaElementPath> SchemaElementPaths(const std::filesystem::path& mainXsd,
                                                   std::string_view rootElement);

}  // namespace vexa::tiss::binding
