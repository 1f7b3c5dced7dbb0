#pragma once

#include "xml/XmlBinding.h"

// TISS 2.01.03 writes a date dd/mm/yyyy (st_data), a time hh:mm (st_hora) and a date with its
// time dd/mm/yyyyHhh:mm (st_dataHora), where the later versions write ISO 8601. These are the
// binding classes of its text-only elements of those types: their typed values read and write
// that form. A text in none of the three forms, or naming a day the calendar lacks, reads as no
// value.
namespace vexa::tiss::binding::legacy_v2 {

const xml::TXmlBindingDeclaration& TDataV2_01_03();
const xml::TXmlBindingDeclaration& THoraV2_01_03();
// A date read from it is the date part, a time the time part; writing one of them keeps the
// other part of the element's text (a new element's time is 00:00).
const xml::TXmlBindingDeclaration& TDataHoraV2_01_03();

}  // namespace vexa::tiss::binding::legacy_v2
