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

// What a date text in another form than dd/mm/yyyy is, as a spreadsheet program saves a date in
// the formats it offers, with the date where the form could be mistaken: "a date in the form
// yyyy-mm-dd (01/03/2019)", "a date without its leading zeros (d/m/yyyy)" (1/3/2019, read day
// first), "a date with its month first (m/d/yyyy), that is 13/03/2019" (3/13/2019, where the day
// cannot be a month), "a date with a year of two digits (dd/mm/yy)", "a date with a time of day
// (dd/mm/yyyy hh:mm:ss)", "a month and year without a day (yyyy-mm)" (or mm/yyyy), "a
// spreadsheet's serial number of a date (01/03/2019)" (43525, the days from 30/12/1899).
// nullopt for a text that is none of them, and for dd/mm/yyyy itself.
std::optional<std::string> OtherDateForm(std::string_view text);

std::string DateToIsoText(const xml::TDate& date);
std::string DateToBrazilianText(const xml::TDate& date);

// The calendar day before a valid date.
xml::TDate PreviousDay(const xml::TDate& date);

}  // namespace vexa::tiss::validation
