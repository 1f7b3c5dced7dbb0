#pragma once

#include <compare>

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

}  // namespace vexa::xml
