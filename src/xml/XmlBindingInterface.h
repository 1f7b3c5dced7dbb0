#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "xml/XmlExceptions.h"
#include "xml/XmlNode.h"

// The smallest part of the binding layer: what a typed value or a list needs of a binding.
// XmlBinding.h holds the rest.
namespace vexa::xml {

// An object over one element of the tree. Every model interface of the TISS files derives from
// it (virtually, so that a binding class can implement several of them).
class IXmlBinding {
 public:
  virtual ~IXmlBinding() = default;
  // The bound element, or nothing while the document does not have it. Never creates it.
  virtual IXmlNodePtr Node() = 0;
  virtual bool HasNode() = 0;
  // The bound element, created first when absent, with its missing ancestors, each at its
  // schema place. Writes go through it; a fix or a converter calls it to create an element on
  // purpose. Nothing for a null object, which never creates anything.
  virtual IXmlNodePtr EnsureNode() = 0;
};
using IXmlBindingPtr = std::shared_ptr<IXmlBinding>;

// The part of a name after its first colon, or the whole name.
std::string_view LocalNameOf(std::string_view name);

// True for the null object of an element that the file's version does not have.
bool IsInexistentBinding(const IXmlBinding& binding);

// A new null object named name (see TInexistentNodeBinding).
IXmlBindingPtr NewInexistentBinding(std::string name);

}  // namespace vexa::xml
