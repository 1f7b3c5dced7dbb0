#pragma once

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

// The text of binding's element read as T; the default of T when it has no text value or the
// text does not convert (never an error: the value rules report such texts).
template <class T>
T Read(const IXmlBinding& binding, const IXmlNode& element) {
  T value{};
  if constexpr (kIsCalendar<T>) {
    if (const IXmlCalendarForm* form = CalendarFormOf(binding)) {
      std::string text;
      if (element.TryGetValue(text) && !form->Read(text, value)) value = T{};
      return value;
    }
  }
  element.TryGetValue(value);
  return value;
}

// Writes value as the text of binding's element.
template <class T>
void Write(const IXmlBinding& binding, IXmlNode& element, const T& value) {
  if constexpr (kIsCalendar<T>) {
    if (const IXmlCalendarForm* form = CalendarFormOf(binding)) {
      std::string current;
      element.TryGetValue(current);
      element.SetNodeValue(form->Text(value, current));
      return;
    }
  }
  element.SetNodeValue(ToText(value));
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
  T Value() const {
    return node_value::Read<T>(*FBinding, *node_value::ElementToRead(*FBinding, FName));
  }

  // The lenient read: the default of T when the element is absent or the version lacks it.
  T ValueOrDefault() const {
    const IXmlNodePtr element = FBinding->Node();
    return element ? node_value::Read<T>(*FBinding, *element) : T{};
  }
  operator T() const { return ValueOrDefault(); }

  bool HasNode() const { return FBinding->HasNode(); }
  // The element, or nothing while it is absent; never creates it.
  IXmlNodePtr XmlNode() const { return FBinding->Node(); }

  // Writes the value's text, creating the element (and its missing ancestors) at its schema
  // place when absent; EInexistentBinding for a field the version lacks.
  void SetValue(const T& value) const {
    node_value::Write(*FBinding, *node_value::ElementToWrite(*FBinding, FName), value);
  }

  const IXmlBindingPtr& Binding() const { return FBinding; }
  // The element name as the getter asked for it.
  const std::string& Name() const { return FName; }

 private:
  IXmlBindingPtr FBinding;
  std::string FName;
};

}  // namespace vexa::xml
