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

// A form a spreadsheet program saves a date in, as a pattern: "d", "m" and "H" are a day, a
// month and an hour of one or two digits, "dd" and "mm" of two, "yyyy" and "yy" a year of four
// or two digits (yy in 2000-2099), "MM" and "SS" the minutes and seconds, "n" a serial number of
// a date; any other character stands for itself. The name gives the date read ("{}", as
// dd/mm/yyyy) where it could be mistaken.
struct TDateForm {
  std::string_view Pattern;
  std::string_view Name;
};

// In the order tried: a text is named by the first form that reads a real date from it, so a
// date is read month first only where its day cannot be a month.
constexpr TDateForm kDateForms[] = {
    {"yyyy-mm-dd", "a date in the form yyyy-mm-dd ({})"},
    {"n", "a spreadsheet's serial number of a date ({})"},
    {"d/m/yy", "a date with a year of two digits (dd/mm/yy)"},
    {"d/m/yyyy", "a date without its leading zeros (d/m/yyyy)"},
    {"m/d/yyyy", "a date with its month first (m/d/yyyy), that is {}"},
    {"dd/mm/yyyy H:MM:SS", "a date with a time of day (dd/mm/yyyy hh:mm:ss)"},
    {"dd/mm/yyyy H:MM", "a date with a time of day (dd/mm/yyyy hh:mm)"},
    {"yyyy-mm", "a month and year without a day (yyyy-mm)"},
    {"mm/yyyy", "a month and year without a day (mm/yyyy)"},
};

constexpr std::string_view kPatternFields = "dmyHMSn";

// The date that a text of the pattern gives (a month's first day where it has no day); nullopt
// when the text is not of the pattern or its date or time of day does not exist.
std::optional<xml::TDate> DateInForm(std::string_view pattern, std::string_view text) {
  std::optional<int> fields[kPatternFields.size()];
  const auto field = [&](char letter) -> std::optional<int>& {
    return fields[kPatternFields.find(letter)];
  };
  std::size_t at = 0;
  for (std::size_t i = 0; i < pattern.size();) {
    const char letter = pattern[i];
    std::size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == letter) ++run;
    const std::string_view part = pattern.substr(i, run);
    i += run;
    if (kPatternFields.find(letter) == std::string_view::npos) {
      if (text.substr(at, run) != part) return std::nullopt;
      at += run;
      continue;
    }
    const bool serial = letter == 'n';
    const bool oneOrTwo = run == 1 && !serial;
    const std::size_t most = serial ? kLastSerial.size() : oneOrTwo ? 2 : run;
    std::size_t digits = 0;
    while (digits < most && at + digits < text.size() && text[at + digits] >= '0' &&
           text[at + digits] <= '9') {
      ++digits;
    }
    if (digits < run) return std::nullopt;
    const std::string_view number = text.substr(at, digits);
    at += digits;
    if (serial) return at == text.size() ? DateOfSerial(number) : std::nullopt;
    field(letter) = Digits(number, 0, digits);
    if (letter == 'y' && run == 2) *field('y') += 2000;
  }
  if (at != text.size()) return std::nullopt;
  const auto below = [&](char letter, int limit) {
    return !field(letter) || *field(letter) < limit;
  };
  if (!below('H', 24) || !below('M', 60) || !below('S', 60)) return std::nullopt;
  return CheckedDate(field('y'), field('m'), field('d') ? field('d') : 1);
}

}  // namespace

std::optional<std::string> OtherDateForm(std::string_view text) {
  if (DateFromBrazilianText(text)) return std::nullopt;
  for (const TDateForm& form : kDateForms) {
    if (const auto date = DateInForm(form.Pattern, text)) {
      return fmt::format(fmt::runtime(form.Name), DateToBrazilianText(*date));
    }
  }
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
