#pragma once

#include <string>
#include <utility>

#include "xml/XmlBindingInterface.h"
#include "xml/XmlUtils.h"
#include "xml/XmlValueTypes.h"

// Typed values of text-only elements: what the model's getters return for every leaf field.
namespace vexa::xml {

namespace node_value {

// The element a strict read takes: EInexistentBinding for a null object, EAbsentElement when
// the document lacks the element.
IXmlNodePtr ElementToRead(IXmlBinding& binding, const std::string& name);
// The element a write takes, created when absent: EInexistentBinding for a null object.
IXmlNodePtr ElementToWrite(IXmlBinding& binding, const std::string& name);

// Text forms of written values.
inline std::string ToText(const std::string& value) {
  return value;
}
inline std::string ToText(int value) {
  return TXmlUtils::IntToStr(value);
}
inline std::string ToText(double value) {
  return TXmlUtils::FloatToStr(value);
}
inline std::string ToText(bool value) {
  return value ? "true" : "false";
}
inline std::string ToText(const TDate& value) {
  return TXmlUtils::DateToStr(value);
}
inline std::string ToText(const TTime& value) {
  return TXmlUtils::TimeToStr(value);
}
inline std::string ToText(const TDateTime& value) {
  return TXmlUtils::DateTimeToStr(value);
}

// The element's text read as T; the default of T when it has no text value or the text does
// not convert (never an error: the value rules report such texts).
template <class T>
T Read(const IXmlNode& element) {
  T value{};
  element.TryGetValue(value);
  return value;
}

}  // namespace node_value

// The value of one text-only element: two references, copied by value. Nothing is cached:
// every call reads the tree, so a value taken before an edit shows the edit.
//
// Inside a class derived from IXmlBinding the member IXmlBinding::Node hides this name: spell
// it vexa::xml::Node<T> there.
template <class T>
class Node {
 public:
  Node(IXmlBindingPtr binding, std::string name)
      : FBinding(std::move(binding)), FName(std::move(name)) {}

  // The strict read: EInexistentBinding for a field the version lacks, EAbsentElement for an
  // element the document lacks.
  T Value() const { return node_value::Read<T>(*node_value::ElementToRead(*FBinding, FName)); }

  // The lenient read: the default of T when the element is absent or the version lacks it.
  T ValueOrDefault() const {
    const IXmlNodePtr element = FBinding->Node();
    return element ? node_value::Read<T>(*element) : T{};
  }
  operator T() const { return ValueOrDefault(); }

  bool HasNode() const { return FBinding->HasNode(); }
  // The element, or nothing while it is absent; never creates it.
  IXmlNodePtr XmlNode() const { return FBinding->Node(); }

  // Writes the value's text, creating the element (and its missing ancestors) at its schema
  // place when absent; EInexistentBinding for a field the version lacks.
  void SetValue(const T& value) const {
    node_value::ElementToWrite(*FBinding, FName)->SetNodeValue(node_value::ToText(value));
  }

  const IXmlBindingPtr& Binding() const { return FBinding; }
  // The element name as the getter asked for it.
  const std::string& Name() const { return FName; }

 private:
  IXmlBindingPtr FBinding;
  std::string FName;
};

}  // namespace vexa::xml
