#include "tiss/validation/TussDates.h"

#include <fmt/format.h>

#include <chrono>
#include <string>

namespace vexa::tiss::validation {

namespace {

// Reads exactly `count` ASCII digits at text[pos]; nullopt when any is missing.
std::optional<int> Digits(std::string_view text, std::size_t pos, std::size_t count) {
  if (pos + count > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

std::optional<xml::TDate> CheckedDate(std::optional<int> year, std::optional<int> month,
                                      std::optional<int> day) {
  if (!year || !month || !day) return std::nullopt;
  const std::chrono::year_month_day ymd{std::chrono::year{*year},
                                        std::chrono::month{static_cast<unsigned>(*month)},
                                        std::chrono::day{static_cast<unsigned>(*day)}};
  if (!ymd.ok() || *year == 0) return std::nullopt;
  return xml::TDate{*year, *month, *day};
}

// A spreadsheet program counts the days of a date from 30/12/1899; its last date is 31/12/9999.
constexpr std::string_view kLastSerial = "2958465";

std::optional<xml::TDate> DateOfSerial(std::string_view text) {
  if (text.empty() || text.size() > kLastSerial.size() || text.front() == '0') return std::nullopt;
  const auto days = Digits(text, 0, text.size());
  if (!days || (text.size() == kLastSerial.size() && text > kLastSerial)) return std::nullopt;
  return xml::CivilFromDays(xml::DaysFromCivil({1899, 12, 30}) + *days);
}

// Which of "d/m/yyyy" and "d/m/yy" a date is, its day and month of one or two digits.
struct TSlashedDate {
  bool WithoutZeros;
  bool TwoDigitYear;
};

std::optional<TSlashedDate> SlashedDate(std::string_view text) {
  const std::size_t month = text.find('/') + 1;
  const std::size_t year = text.find('/', month) + 1;
  if (month == 0 || year == 0) return std::nullopt;
  const std::size_t dayDigits = month - 1;
  const std::size_t monthDigits = year - month - 1;
  const std::size_t yearDigits = text.size() - year;
  if (dayDigits < 1 || dayDigits > 2 || monthDigits < 1 || monthDigits > 2 ||
      (yearDigits != 2 && yearDigits != 4)) {
    return std::nullopt;
  }
  std::optional<int> years = Digits(text, year, yearDigits);
  if (years && yearDigits == 2) *years += 2000;
  if (!CheckedDate(years, Digits(text, month, monthDigits), Digits(text, 0, dayDigits))) {
    return std::nullopt;
  }
  return TSlashedDate{dayDigits == 1 || monthDigits == 1, yearDigits == 2};
}

}  // namespace

std::optional<std::string> OtherDateForm(std::string_view text) {
  if (const auto date = DateFromIsoText(text)) {
    return fmt::format("a date in the form yyyy-mm-dd ({})", DateToBrazilianText(*date));
  }
  if (const auto date = DateOfSerial(text)) {
    return fmt::format("a spreadsheet's serial number of a date ({})", DateToBrazilianText(*date));
  }
  const auto slashed = SlashedDate(text);
  if (!slashed) return std::nullopt;
  if (slashed->TwoDigitYear) return "a date with a year of two digits (dd/mm/yy)";
  if (slashed->WithoutZeros) return "a date without its leading zeros (d/m/yyyy)";
  return std::nullopt;
}

std::optional<xml::TDate> DateFromIsoText(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  return CheckedDate(Digits(text, 0, 4), Digits(text, 5, 2), Digits(text, 8, 2));
}

std::optional<xml::TDate> DateFromBrazilianText(std::string_view text) {
  if (text.size() != 10 || text[2] != '/' || text[5] != '/') return std::nullopt;
  return CheckedDate(Digits(text, 6, 4), Digits(text, 3, 2), Digits(text, 0, 2));
}

std::string DateToIsoText(const xml::TDate& date) {
  return fmt::format("{:04}-{:02}-{:02}", date.Year, date.Month, date.Day);
}

std::string DateToBrazilianText(const xml::TDate& date) {
  return fmt::format("{:02}/{:02}/{:04}", date.Day, date.Month, date.Year);
}

xml::TDate PreviousDay(const xml::TDate& date) {
  const std::chrono::year_month_day ymd{std::chrono::year{date.Year},
                                        std::chrono::month{static_cast<unsigned>(date.Month)},
                                        std::chrono::day{static_cast<unsigned>(date.Day)}};
  const std::chrono::year_month_day before{std::chrono::sys_days{ymd} - std::chrono::days{1}};
  return {static_cast<int>(before.year()), static_cast<int>(static_cast<unsigned>(before.month())),
          static_cast<int>(static_cast<unsigned>(before.day()))};
}

}  // namespace vexa::tiss::validation
