#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "xml/XmlBindingInterface.h"
#include "xml/XmlUtils.h"
#include "xml/XmlValueTypes.h"

// Typed values of text-only elements: what the model's getters return for every leaf field.
namespace vexa::xml {

// The text form of the calendar values of an element whose schema does not write them in
// ISO 8601 (xs:date, xs:time, xs:dateTime), for example dd/mm/yyyy. The binding of such an
// element implements it, and the element's typed values read and write through it; every
// other element takes ISO 8601.
class IXmlCalendarForm {
 public:
  virtual ~IXmlCalendarForm() = default;
  // False when text is not a value of the form.
  virtual bool Read(std::string_view text, TDate& value) const = 0;
  virtual bool Read(std::string_view text, TTime& value) const = 0;
  virtual bool Read(std::string_view text, TDateTime& value) const = 0;
  // The element's text after value is written over its current text (empty when it has none):
  // an element that holds a date and a time keeps the part that value does not set.
  virtual std::string Text(const TDate& value, std::string_view current) const = 0;
  virtual std::string Text(const TTime& value, std::string_view current) const = 0;
  virtual std::string Text(const TDateTime& value, std::string_view current) const = 0;
};

class TXmlBinding;

namespace node_value {

template <class T>
inline constexpr bool kIsCalendar =
    std::is_same_v<T, TDate> || std::is_same_v<T, TTime> || std::is_same_v<T, TDateTime>;

// The calendar form of binding's element, or nothing for ISO 8601.
inline const IXmlCalendarForm* CalendarFormOf(const IXmlBinding& binding) {
  return dynamic_cast<const IXmlCalendarForm*>(&binding);
}

// The element a strict read takes: EInexistentBinding for a null object, EAbsentElement when
// the document lacks the element.
IXmlNodePtr ElementToRead(IXmlBinding& binding, const std::string& name);
// The element a write takes, created when absent: EInexistentBinding for a null object.
IXmlNodePtr ElementToWrite(IXmlBinding& binding, const std::string& name);

// The declared single text-only child at index of owner's class (TXmlBinding::ChildElementAt,
// EnsureChildElementAt, BindingAt and the declared name), for values that have no binding of
// their own.
const IXmlNodePtr* ChildElementAt(TXmlBinding& owner, std::size_t index);
IXmlNodePtr EnsureChildElementAt(TXmlBinding& owner, std::size_t index);
IXmlBindingPtr BindingAt(TXmlBinding& owner, std::size_t index);
const std::string& DeclaredNameAt(const TXmlBinding& owner, std::size_t index);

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

// The text of element read as T, through form when it has one (ISO 8601 otherwise); the default
// of T when it has no text value or the text does not convert (never an error: the value rules
// report such texts).
template <class T>
T Read(const IXmlCalendarForm* form, const IXmlNode& element) {
  T value{};
  if constexpr (kIsCalendar<T>) {
    if (form) {
      std::string text;
      if (element.TryGetValue(text) && !form->Read(text, value)) value = T{};
      return value;
    }
  }
  element.TryGetValue(value);
  return value;
}

// Writes value as the text of element, through form when it has one.
template <class T>
void Write(const IXmlCalendarForm* form, IXmlNode& element, const T& value) {
  if constexpr (kIsCalendar<T>) {
    if (form) {
      std::string current;
      element.TryGetValue(current);
      element.SetNodeValue(form->Text(value, current));
      return;
    }
  }
  element.SetNodeValue(ToText(value));
}

// The calendar form that reads and writes T through binding, or nothing.
template <class T>
const IXmlCalendarForm* FormFor(const IXmlBinding& binding) {
  if constexpr (kIsCalendar<T>) return CalendarFormOf(binding);
  return nullptr;
}

}  // namespace node_value

// The value of one text-only element, copied by value. Nothing is cached: every call reads the
// tree, so a value taken before an edit shows the edit, and a value of an absent element finds
// it once it appears.
//
// A value refers to its element in one of three ways:
// - through its owner: the binding of the parent element and the index of the declared child,
//   the element being looked up in the owner's element at each call. Most values are these:
//   they cost no object of their own;
// - through a binding of the element's own: a list item, an element whose class gives its
//   values a text form of its own (IXmlCalendarForm), a complex element read as text;
// - through nothing: the null value of a field that the file's version does not have.
//
// Inside a class derived from IXmlBinding the member IXmlBinding::Node hides this name: spell
// it vexa::xml::Node<T> there.
template <class T>
class Node {
 public:
  // The value of the element that binding binds; a null object gives the null value.
  Node(IXmlBindingPtr binding, std::string name)
      : FBinding(std::move(binding)), FName(std::move(name)) {}
  // The value of the declared single text-only child at index of owner's class, named as
  // declared unless name is given.
  Node(std::shared_ptr<TXmlBinding> owner, std::size_t index, std::string name = {})
      : FOwner(std::move(owner)), FIndex(index), FName(std::move(name)) {}
  // The null value of a field that the file's version does not have, named after it.
  static Node Inexistent(std::string name) { return Node(IXmlBindingPtr(), std::move(name)); }

  // The strict read: EInexistentBinding for a field the version lacks, EAbsentElement for an
  // element the document lacks.
  T Value() const {
    if (FOwner) {
      const IXmlNodePtr* element = node_value::ChildElementAt(*FOwner, FIndex);
      if (!element) throw EAbsentElement(Name());
      return node_value::Read<T>(nullptr, **element);
    }
    if (!FBinding) throw EInexistentBinding(FName);
    return node_value::Read<T>(node_value::FormFor<T>(*FBinding),
                               *node_value::ElementToRead(*FBinding, FName));
  }

  // The lenient read: the default of T when the element is absent or the version lacks it.
  T ValueOrDefault() const {
    if (FOwner) {
      const IXmlNodePtr* element = node_value::ChildElementAt(*FOwner, FIndex);
      return element ? node_value::Read<T>(nullptr, **element) : T{};
    }
    const IXmlNodePtr element = FBinding ? FBinding->Node() : nullptr;
    return element ? node_value::Read<T>(node_value::FormFor<T>(*FBinding), *element) : T{};
  }
  operator T() const { return ValueOrDefault(); }

  bool HasNode() const {
    if (FOwner) return node_value::ChildElementAt(*FOwner, FIndex) != nullptr;
    return FBinding && FBinding->HasNode();
  }
  // The element, or nothing while it is absent; never creates it.
  IXmlNodePtr XmlNode() const {
    if (FOwner) {
      const IXmlNodePtr* element = node_value::ChildElementAt(*FOwner, FIndex);
      return element ? *element : nullptr;
    }
    return FBinding ? FBinding->Node() : nullptr;
  }

  // Writes the value's text, creating the element (and its missing ancestors) at its schema
  // place when absent; EInexistentBinding for a field the version lacks.
  void SetValue(const T& value) const {
    if (FOwner) {
      const IXmlNodePtr element = node_value::EnsureChildElementAt(*FOwner, FIndex);
      if (!element) throw EAbsentElement(Name());
      node_value::Write(nullptr, *element, value);
      return;
    }
    if (!FBinding) throw EInexistentBinding(FName);
    node_value::Write(node_value::FormFor<T>(*FBinding),
                      *node_value::ElementToWrite(*FBinding, FName), value);
  }

  // True for the null value of a field that the file's version does not have.
  bool IsInexistent() const { return !FOwner && (!FBinding || IsInexistentBinding(*FBinding)); }
  // The binding of the element: for a value read through its owner, the owner's cached child
  // binding, made on the first request; for the null value, a new null object.
  IXmlBindingPtr Binding() const {
    if (FOwner) return node_value::BindingAt(*FOwner, FIndex);
    return FBinding ? FBinding : NewInexistentBinding(FName);
  }
  // The element name as the getter asked for it.
  const std::string& Name() const {
    return FOwner && FName.empty() ? node_value::DeclaredNameAt(*FOwner, FIndex) : FName;
  }

 private:
  IXmlBindingPtr FBinding;
  std::shared_ptr<TXmlBinding> FOwner;
  std::size_t FIndex = 0;
  std::string FName;
};

}  // namespace vexa::xml
