#include "tiss/validation/TussDates.h"

#include <fmt/format.h>

#include <chrono>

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

}  // namespace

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
