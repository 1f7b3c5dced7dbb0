#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "xml/XmlBinding.h"

// How a later version derives a binding class from the same-named class of the version before
// it (or a new class from a kindred one): a copy of that declaration, patched. The copy keeps
// the class name and the implementation unless told otherwise, so the model getters read it
// exactly as they read the original. Each patch names a declared element by its local name, at
// any depth of the content's groups; a patch whose element is not declared throws
// EBindingException when the declaration is first built.
namespace vexa::tiss::binding {

// One change to a declared content.
using TContentPatch = std::function<xml::TBindingContent(const xml::TBindingContent&)>;

// The element bound by another class (same name, kind, getter and place).
TContentPatch Rebind(std::string element, xml::TXmlBindingClass bindingClass);
// The element under another name (same kind, class, getter and place).
TContentPatch Rename(std::string element, std::string newName);
// The element read by another model getter, or by none when getterName is empty.
TContentPatch Regetter(std::string element, std::string getterName);
// The element replaced by parts, in its place.
TContentPatch Replace(std::string element, std::vector<xml::TBindingContent> parts);
// parts inserted right before or right after the element.
TContentPatch InsertBefore(std::string element, std::vector<xml::TBindingContent> parts);
TContentPatch InsertAfter(std::string element, std::vector<xml::TBindingContent> parts);
// The element gone; its siblings keep their order.
TContentPatch Remove(std::string element);
// parts put before the first or after the last part of the content's own group.
TContentPatch Prepend(std::vector<xml::TBindingContent> parts);
TContentPatch Append(std::vector<xml::TBindingContent> parts);

// content with the patches applied in order.
xml::TBindingContent Patched(xml::TBindingContent content,
                             std::initializer_list<TContentPatch> patches);

// base with its content patched.
xml::TXmlBindingDeclaration Patched(const xml::TXmlBindingDeclaration& base,
                                    std::initializer_list<TContentPatch> patches);
// A class of another name with base's implementation and base's content patched.
xml::TXmlBindingDeclaration Patched(std::string className, const xml::TXmlBindingDeclaration& base,
                                    std::initializer_list<TContentPatch> patches);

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
