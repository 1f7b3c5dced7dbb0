/*
 * Resolves a getter name to the binding and element index that serve it, or to nothing. The search
 * covers the binding and its inline groups, then goes one level up and no further, with the name
 * prefixed by the binding's role there. The result is a position and not a value, so the same
 * search serves values, children and lists.
 */
#include "tiss/bindings/common/ModelGetters.h"

#include <fmt/format.h>

namespace vexa::tiss::binding {
namespace {

// Rules 1 and 2: the binding's own declaration and its inline groups.
std::optional<TGetterSource> FindDeclared(xml::TXmlBinding& binding, std::string_view getter) {
  const xml::TXmlBindingDeclaration* declaration = binding.Declaration();
  if (!declaration) return std::nullopt;
  if (const auto index = declaration->IndexServing(getter)) {
    return TGetterSource{&binding, *index, nullptr};
  }
  if (!declaration->IndexServing(kInlineGroup)) return std::nullopt;
  const auto& elements = declaration->Elements();
  for (std::size_t i = 0; i < elements.size(); ++i) {
    // A repeated group is passed over: one index could not say which of its items holds the value.
    if (elements[i].GetterName != kInlineGroup || elements[i].IsRepeated()) continue;
    if (auto source = FindDeclared(*binding.BindingAt(i), getter)) return source;
  }
  return std::nullopt;
}

// The getter by which owner reaches binding: a placeholder's name, or the getter of the
// owner's element that binding binds.
std::string RoleIn(const xml::TXmlBinding& binding, const xml::TXmlBinding& owner) {
  if (xml::IsInexistentBinding(binding)) return binding.Name();
  const xml::TXmlBindingDeclaration* declaration = owner.Declaration();
  const auto index = declaration ? declaration->IndexOf(binding.Name()) : std::nullopt;
  return index ? declaration->Elements()[*index].GetterName : std::string();
}

}  // namespace

std::optional<TGetterSource> FindGetterSource(xml::TXmlBinding& binding, std::string_view getter) {
  if (auto source = FindDeclared(binding, getter)) return source;
  xml::TXmlBindingPtr owner = binding.ParentBinding();
  if (!owner) return std::nullopt;
  const std::string role = RoleIn(binding, *owner);
  // Without this test an inline group would search its owner for names such as "(inline).Plano".
  if (role.empty() || role == kInlineGroup) return std::nullopt;
  auto source = FindDeclared(*owner, fmt::format("{}.{}", role, getter));
  // Owner is a raw pointer to this owner or to one of its groups, so the source must keep the
  // owner alive.
  if (source) source->KeptOwner = std::move(owner);
  return source;
}

void ThrowUnservedGetter(const xml::TXmlBinding& binding, std::string_view getter) {
  throw xml::EBindingException(
      fmt::format("No declared element of \"{}\" serves \"{}\"", binding.Name(), getter));
}

}  // namespace vexa::tiss::binding
