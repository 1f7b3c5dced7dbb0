/*
 * Puts the tag in quotes into each error's message and keeps it bare for Tag().
 */
#include "xml/XmlExceptions.h"

#include <fmt/format.h>

namespace vexa::xml {

// The tag is copied, so a temporary may be passed.
EInexistentBinding::EInexistentBinding(const std::string& tag)
    : EBindingException(fmt::format("Binding \"{}\" not exists.", tag)), FTag(tag) {}

EAbsentElement::EAbsentElement(const std::string& tag)
    : EBindingException(fmt::format("Element \"{}\" not found.", tag)), FTag(tag) {}

}  // namespace vexa::xml
