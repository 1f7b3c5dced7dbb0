#pragma once

// Decimal rounding of amounts.
namespace vexa::utils {

class TMathUtils {
 public:
  TMathUtils() = delete;

  // value rounded to the decimal position digit (-2: hundredths, 0: units, 1: tens), halves
  // away from zero. The decision is taken on the value's decimal text at 15 significant
  // digits, so that 1.005 (stored as 1.00499999...) and 3 * 1.115 round as written. Raises
  // std::out_of_range for a digit outside -20 to 20.
  static double RoundTo(double value, int digit);
};

}  // namespace vexa::utils
