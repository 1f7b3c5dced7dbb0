#include "tiss/bindings/common/ModelGetters.h"

#include <fmt/format.h>

namespace vexa::tiss::binding {
namespace {

// Rules 1 and 2: the binding's own declaration and its inline groups.
std::optional<TGetterSource> FindDeclared(const xml::TXmlBindingPtr& binding,
                                          std::string_view getter) {
  const xml::TXmlBindingDeclaration* declaration = binding->Declaration();
  if (!declaration) return std::nullopt;
  if (const auto index = declaration->IndexServing(getter)) {
    return TGetterSource{binding, &declaration->Elements()[*index]};
  }
  for (const auto& element : declaration->Elements()) {
    if (element.GetterName != kInlineGroup || element.IsRepeated()) continue;
    if (auto source = FindDeclared(binding->Binding(element.Name), getter)) return source;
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
  if (auto source = FindDeclared(binding.shared_from_this(), getter)) return source;
  const xml::TXmlBindingPtr owner = binding.ParentBinding();
  if (!owner) return std::nullopt;
  const std::string role = RoleIn(binding, *owner);
  if (role.empty() || role == kInlineGroup) return std::nullopt;
  return FindDeclared(owner, fmt::format("{}.{}", role, getter));
}

void ThrowUnservedGetter(const xml::TXmlBinding& binding, std::string_view getter) {
  throw xml::EBindingException(
      fmt::format("No declared element of \"{}\" serves \"{}\"", binding.Name(), getter));
}

}  // namespace vexa::tiss::binding
