#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "xml/XmlValueTypes.h"

// The two written forms of a terminology date: ISO yyyy-mm-dd as tuss.db stores it (so that
// text order is date order) and dd/mm/yyyy as the TUSS spreadsheets and the messages show it.
namespace vexa::tiss::validation {

// The date of an ISO text yyyy-mm-dd; nullopt for any other text or an impossible date.
std::optional<xml::TDate> DateFromIsoText(std::string_view text);

// The date of a text dd/mm/yyyy; nullopt for any other text or an impossible date.
std::optional<xml::TDate> DateFromBrazilianText(std::string_view text);

std::string DateToIsoText(const xml::TDate& date);
std::string DateToBrazilianText(const xml::TDate& date);

// The calendar day before a valid date.
xml::TDate PreviousDay(const xml::TDate& date);

}  // namespace vexa::tiss::validation
