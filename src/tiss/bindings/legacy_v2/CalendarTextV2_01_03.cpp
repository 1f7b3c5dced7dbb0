/*
 * Reads and writes the slashed calendar texts of one version for typed date, time and date-time
 * values. Reading goes through PartsOf, which splits a text into an optional date and an optional
 * time, and each Read overload takes the part that it needs. Writing goes through Written, which
 * may first take a missing part from the element's current text. The element's kind is a template
 * argument that steers writing alone; reading accepts the three forms whatever the kind.
 */
#include "tiss/bindings/legacy_v2/CalendarTextV2_01_03.h"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <string_view>

namespace vexa::tiss::binding::legacy_v2 {
namespace {

using xml::TDate;
using xml::TDateTime;
using xml::TTime;

// What an element of the type holds.
enum class THolds { Date, Time, DateAndTime };

// The parts of a text in one of the three forms.
struct TParts {
  std::optional<TDate> Date;
  std::optional<TTime> Time;
};

// The caller must have checked the length, as the index is not tested here. A sign or a space
// gives nothing: "07" is 7, "+7" is no number.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// dd/mm/yyyy, a day of the calendar.
std::optional<TDate> DateOf(std::string_view text) {
  if (text.size() != 10 || text[2] != '/' || text[5] != '/') return std::nullopt;
  const auto day = Digits(text, 0, 2);
  const auto month = Digits(text, 3, 2);
  const auto year = Digits(text, 6, 4);
  // The day has no range test here; the round trip below rejects it, so that 31/02/2023, which
  // would be 03/03/2023, reads as no date.
  if (!day || !month || !year || *year < 1 || *month < 1 || *month > 12) return std::nullopt;
  const TDate date{*year, *month, *day};
  // A day past the month's end comes back as a day of the next month.
  if (xml::CivilFromDays(xml::DaysFromCivil(date)) != date) return std::nullopt;
  return date;
}

// hh:mm.
std::optional<TTime> TimeOf(std::string_view text) {
  if (text.size() != 5 || text[2] != ':') return std::nullopt;
  const auto hour = Digits(text, 0, 2);
  const auto minute = Digits(text, 3, 2);
  if (!hour || !minute || *hour > 23 || *minute > 59) return std::nullopt;
  return TTime{*hour, *minute, 0, 0};
}

TParts PartsOf(std::string_view text) {
  // Both halves must hold: 31/02/2023H10:00 gives neither part, not a time alone.
  if (text.size() == 16 && text[10] == 'H') {
    const auto date = DateOf(text.substr(0, 10));
    const auto time = TimeOf(text.substr(11));
    if (date && time) return {date, time};
    return {};
  }
  // The two forms differ in length (10 and 5), so at most one part is set.
  return {DateOf(text), TimeOf(text)};
}

// Zero padding keeps the fixed length that DateOf demands: day 5 of month 3 is written 05/03.
std::string DateText(const TDate& date) {
  return fmt::format("{:02}/{:02}/{:04}", date.Day, date.Month, date.Year);
}

// Seconds and fractions are dropped, since the form has no place for them.
std::string TimeText(const TTime& time) {
  return fmt::format("{:02}:{:02}", time.Hour, time.Minute);
}

template <THolds Holds>
class TCalendarTextBinding final : public xml::TXmlBinding, public xml::IXmlCalendarForm {
 public:
  bool Read(std::string_view text, TDate& value) const override {
    const TParts parts = PartsOf(text);
    if (!parts.Date) return false;
    value = *parts.Date;
    return true;
  }
  bool Read(std::string_view text, TTime& value) const override {
    const TParts parts = PartsOf(text);
    if (!parts.Time) return false;
    value = *parts.Time;
    return true;
  }
  // A date alone reads as its midnight, as an ISO date does.
  bool Read(std::string_view text, TDateTime& value) const override {
    const TParts parts = PartsOf(text);
    if (!parts.Date) return false;
    value = {*parts.Date, parts.Time.value_or(TTime{})};
    return true;
  }

  std::string Text(const TDate& value, std::string_view current) const override {
    return Written({value, std::nullopt}, current);
  }
  std::string Text(const TTime& value, std::string_view current) const override {
    return Written({std::nullopt, value}, current);
  }
  std::string Text(const TDateTime& value, std::string_view current) const override {
    return Written({value.Date, value.Time}, current);
  }

 private:
  // Needs at least one part set in value. Writing 08:30 over 05/03/2010H10:00 gives
  // 05/03/2010H08:30.
  static std::string Written(TParts value, std::string_view current) {
    if constexpr (Holds == THolds::DateAndTime) {
      const TParts kept = PartsOf(current);
      if (!value.Date) value.Date = kept.Date;
      if (!value.Time) value.Time = kept.Time;
      if (value.Date) return DateText(*value.Date) + "H" + TimeText(value.Time.value_or(TTime{}));
    }
    // A date-and-time element arrives here only when neither value nor text has a date, and then
    // gets the time alone.
    if (Holds != THolds::Time && value.Date) return DateText(*value.Date);
    return value.Time ? TimeText(*value.Time) : DateText(*value.Date);
  }
};

}  // namespace

const xml::TXmlBindingDeclaration& TDataV2_01_03() {
  static const xml::TXmlBindingDeclaration declaration(
      "TDataV2_01_03", xml::BindingFactory<TCalendarTextBinding<THolds::Date>>);
  return declaration;
}

const xml::TXmlBindingDeclaration& THoraV2_01_03() {
  static const xml::TXmlBindingDeclaration declaration(
      "THoraV2_01_03", xml::BindingFactory<TCalendarTextBinding<THolds::Time>>);
  return declaration;
}

const xml::TXmlBindingDeclaration& TDataHoraV2_01_03() {
  static const xml::TXmlBindingDeclaration declaration(
      "TDataHoraV2_01_03", xml::BindingFactory<TCalendarTextBinding<THolds::DateAndTime>>);
  return declaration;
}

}  // namespace vexa::tiss::binding::legacy_v2
