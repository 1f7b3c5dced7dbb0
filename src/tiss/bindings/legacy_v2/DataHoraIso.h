#pragma once

#include "xml/XmlBinding.h"

// The date-time elements (st_dataHora) of TISS 2.02.01 to 2.02.03 hold an ISO 8601 date-time,
// read for its date and for its time as any ISO text. Writing the date or the time keeps the
// other half of the element's text; a date written into an element without a time gets
// midnight.
namespace vexa::tiss::binding::legacy_v2 {

const xml::TXmlBindingDeclaration& TDataHoraIso();

}  // namespace vexa::tiss::binding::legacy_v2
