/*
 * Turns dates into day counts and date-times into epoch seconds, and back, and finds a zone's
 * offset at an instant. The seconds functions build on the day functions, and the offset on the
 * seconds. Fields are not range-checked here.
 */
#include "xml/XmlValueTypes.h"

#include <ctime>

namespace vexa::xml {
namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Rounds down where C++ division rounds towards zero: one second before 1970 is on day -1, not day
// 0.
int64_t FloorDiv(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

// Howard Hinnant's civil-date algorithms: exact for every Gregorian date.
int64_t DaysFromCivil(const TDate& date) {
  // The year is counted from March, so that a leap day is its last day.
  const int64_t y = date.Year - (date.Month <= 2 ? 1 : 0);
  const int64_t era = FloorDiv(y, 400);
  const int64_t yearOfEra = y - era * 400;
  const int64_t month = date.Month;
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + date.Day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 1970-01-01 has era 4 and dayOfEra 135080: 584388 + 135080 - 719468 = 0.
  return era * 146097 + dayOfEra - 719468;
}

TDate CivilFromDays(int64_t days) {
  days += 719468;
  const int64_t era = FloorDiv(days, 146097);
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Months run from March as 0, so 10 and 11 are January and February of the next calendar year.
  const int64_t mp = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

int64_t ToEpochSeconds(const TDateTime& value) {
  return DaysFromCivil(value.Date) * kSecondsPerDay + value.Time.Hour * 3600 +
         value.Time.Minute * 60 + value.Time.Second;
}

TDateTime FromEpochSeconds(int64_t seconds, int millisecond) {
  const int64_t days = FloorDiv(seconds, kSecondsPerDay);
  const auto secondOfDay = static_cast<int>(seconds - days * kSecondsPerDay);
  return {CivilFromDays(days),
          {secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60, millisecond}};
}

int TTimeZone::OffsetAt(int64_t utcSeconds) const {
  if (FFixedSeconds) return *FFixedSeconds;
  const auto instant = static_cast<std::time_t>(utcSeconds);
  std::tm local{};
  // The zone is read again each time, so that a change of TZ takes effect.
#ifdef _WIN32
  _tzset();
  if (localtime_s(&local, &instant) != 0) return 0;
#else
  tzset();
  if (!localtime_r(&instant, &local)) return 0;
#endif
  const TDateTime wall{{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
                       {local.tm_hour, local.tm_min, local.tm_sec, 0}};
  // The local clock fields, counted as if they were UTC, differ from the instant by the offset:
  // 09:00 local at 12:00 UTC gives -10800.
  return static_cast<int>(ToEpochSeconds(wall) - utcSeconds);
}

}  // namespace vexa::xml
