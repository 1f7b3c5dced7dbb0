#pragma once

#include <initializer_list>
#include <string_view>
#include <utility>

#include "xml/XmlBinding.h"

// How a later version derives a binding class from the same-named class of the version before
// it: a copy of that declaration, patched. The copy keeps the class name and the
// implementation, so the model getters read it exactly as they read the original.
namespace vexa::tiss::binding {

// A declared child and the class that binds it from this version on.
using TReboundChild = std::pair<std::string_view, xml::TXmlBindingClass>;

// base with each listed child bound by another class (same name, kind and place).
inline xml::TXmlBindingDeclaration Rebound(const xml::TXmlBindingDeclaration& base,
                                           std::initializer_list<TReboundChild> children) {
  xml::TXmlBindingDeclaration derived = base;
  for (const auto& [element, bindingClass] : children) {
    derived.OverrideBindingClass(element, bindingClass);
  }
  return derived;
}

// base with a new content (the version's schema changed the element's children).
inline xml::TXmlBindingDeclaration WithContent(const xml::TXmlBindingDeclaration& base,
                                               xml::TBindingContent content) {
  xml::TXmlBindingDeclaration derived = base;
  derived.SetContent(std::move(content));
  return derived;
}

}  // namespace vexa::tiss::binding
