#pragma once

#include <string>
#include <variant>
#include <vector>

#include "tiss/model/BindingInterfaces.h"

// Every getter of a message of guides, read and written out as text, one line per getter:
// "<path> = <value>", where the value is the element's typed value, "(ausente)" for an element
// the file lacks and "(inexistente)" for a field the version does not have; a group gives
// "<path>: com elemento" or "<path>: sem elemento" before its values, a list its count. Reads
// are lenient, as the grids and the forms read.
namespace vexa::tiss::binding::test {

std::string MensagemReads(const IMensagemTissPtr& mensagem);

// The date and time fields among them that the version has, present or not.
struct TCalendarField {
  std::string Path;
  std::variant<xml::Node<xml::TDate>, xml::Node<xml::TTime>> Node;
};
std::vector<TCalendarField> CalendarFields(const IMensagemTissPtr& mensagem);

}  // namespace vexa::tiss::binding::test
