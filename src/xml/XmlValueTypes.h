#pragma once

#include <compare>
#include <cstdint>
#include <optional>

// Calendar values read from and written to XML simple values. They hold what the text says,
// field by field; no time zone is kept (a zone is applied when the text is read).
namespace vexa::xml {

struct TDate {
  int Year = 0;
  int Month = 0;
  int Day = 0;
  auto operator<=>(const TDate&) const = default;
};

struct TTime {
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Millisecond = 0;
  auto operator<=>(const TTime&) const = default;
};

struct TDateTime {
  TDate Date;
  TTime Time;
  auto operator<=>(const TDateTime&) const = default;
};

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back.
int64_t DaysFromCivil(const TDate& date);
TDate CivilFromDays(int64_t days);

// Seconds since 1970-01-01T00:00:00 of the fields (milliseconds not counted), and back.
int64_t ToEpochSeconds(const TDateTime& value);
TDateTime FromEpochSeconds(int64_t seconds, int millisecond = 0);

// The zone that "local time" means when a value with a zone is read. The process's zone (its TZ
// setting) by default; a fixed offset keeps tests independent of the machine.
class TTimeZone {
 public:
  static TTimeZone Process() { return TTimeZone(std::nullopt); }
  static TTimeZone FixedOffset(int minutesEastOfUtc) { return TTimeZone(minutesEastOfUtc * 60); }

  // Offset from UTC, in seconds east, in force at a UTC instant (seconds since the epoch).
  int OffsetAt(int64_t utcSeconds) const;

 private:
  explicit TTimeZone(std::optional<int> fixedSeconds) : FFixedSeconds(fixedSeconds) {}
  std::optional<int> FFixedSeconds;
};

}  // namespace vexa::xml
