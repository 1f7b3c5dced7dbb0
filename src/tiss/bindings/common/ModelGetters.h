#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "xml/XmlBinding.h"

// How the getters of the model implementations find their elements. A getter is named in the
// declarations by the model slot it serves ("NumeroCarteira"), so one implementation per model
// interface serves every version: each version's declaration says which element, if any,
// serves each getter. A getter is served, in this order, by
// 1. an element of the binding's own declaration with that getter name;
// 2. an element inside an inline group of the declaration: a complex child declared with the
//    getter name kInlineGroup, whose elements hold values of the binding's own interface (an
//    inner group of the schema, such as codigoContratado of the fees guide's location);
// 3. an element of the owner's declaration named "<role>.<getter>", where role is the getter by
//    which the owner reaches this binding: the version keeps that value in the owner's element
//    ("DadosBeneficiario.Plano" in the dental guide);
// and otherwise by nothing: the value is a null value named after the getter, the list an
// always-empty list, and a complex child a placeholder over the owner (rule 3 for its values).
namespace vexa::tiss::binding {

// The getter name of an inline group.
inline constexpr std::string_view kInlineGroup = "(inline)";

// The declaration of an inline group: a complex child whose elements hold values of the
// declaring class's own interface.
inline xml::TBindingContent InlineGroup(std::string name, xml::TXmlBindingClass bindingClass) {
  return xml::ComplexElement(std::move(name), bindingClass).Getter(std::string(kInlineGroup));
}

// The element that serves a getter: the binding whose declaration declares it, and its index
// in that declaration. The owner is the binding asked, one of its inline groups (which it
// keeps) or, for rule 3, its owner, which the binding asked refers to weakly: KeptOwner holds
// that one.
struct TGetterSource {
  xml::TXmlBinding* Owner;
  std::size_t Index;
  xml::TXmlBindingPtr KeptOwner;
  const xml::TDeclaredElement& Element() const { return Owner->Declaration()->Elements()[Index]; }
};

// The element that serves getter for binding (rules 1 to 3), or nothing.
std::optional<TGetterSource> FindGetterSource(xml::TXmlBinding& binding, std::string_view getter);

// EBindingException for a complex getter that nothing serves and that has no placeholder.
[[noreturn]] void ThrowUnservedGetter(const xml::TXmlBinding& binding, std::string_view getter);

template <class T>
xml::Node<T> Value(xml::TXmlBinding& binding, std::string_view getter) {
  if (const auto source = FindGetterSource(binding, getter)) {
    return source->Owner->template ValueNodeAt<T>(source->Index);
  }
  return xml::TXmlBinding::InexistentValueNode<T>(std::string(getter));
}

template <class I>
std::shared_ptr<I> Child(xml::TXmlBinding& binding, std::string_view getter) {
  const auto source = FindGetterSource(binding, getter);
  if (!source || source->Element().IsRepeated()) ThrowUnservedGetter(binding, getter);
  return source->Owner->template BindingAt<I>(source->Index);
}

// A complex child, or, when the version keeps its values in the owner's element, a placeholder
// of class TPlaceholder (a TInexistentNodeBinding named after the getter, with binding as its
// owner), made once and kept in slot so that every call gives the same object.
template <class I, class TPlaceholder>
std::shared_ptr<I> ChildOrPlaceholder(xml::TXmlBinding& binding, std::string_view getter,
                                      std::shared_ptr<I>& slot) {
  if (const auto source = FindGetterSource(binding, getter)) {
    return source->Owner->Binding<I>(source->Element().Name);
  }
  if (!slot) slot = std::make_shared<TPlaceholder>(std::string(getter), binding.shared_from_this());
  return slot;
}

template <class I>
std::shared_ptr<xml::IXmlBindingComplexList<I>> List(xml::TXmlBinding& binding,
                                                     std::string_view getter) {
  if (const auto source = FindGetterSource(binding, getter)) {
    return source->Owner->BindingComplexList<I>(source->Element().Name);
  }
  return xml::TXmlBinding::InexistentBindingComplexList<I>();
}

inline std::shared_ptr<xml::IXmlBindingSimpleList<std::string>> SimpleList(
    xml::TXmlBinding& binding, std::string_view getter) {
  if (const auto source = FindGetterSource(binding, getter)) {
    return source->Owner->BindingSimpleList<std::string>(source->Element().Name);
  }
  return xml::TXmlBinding::InexistentBindingSimpleList<std::string>();
}

}  // namespace vexa::tiss::binding
