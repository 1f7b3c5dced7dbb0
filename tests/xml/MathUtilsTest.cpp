/*
 * Pins how TMathUtils::RoundTo rounds a double at a decimal position: halves go away from zero,
 * judged on the number's decimal text and not on its binary value. Tables of cases go through one
 * helper that compares exactly, and the special values and the range of positions are checked
 * apart.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "xml/MathUtils.h"

using vexa::utils::TMathUtils;

namespace {

struct RoundCase {
  double value;
  // The power of ten to round to: -2 keeps hundredths, 0 units, and 1 tens, so 15 becomes 20.
  int digit;
  double expected;
};

void ExpectRounds(const RoundCase& c) {
  EXPECT_EQ(TMathUtils::RoundTo(c.value, c.digit), c.expected) << c.value << " at " << c.digit;
}

TEST(RoundToTest, HundredthsHalfAwayFromZero) {
  const RoundCase cases[] = {
      {2.345, -2, 2.35},
      {2.344, -2, 2.34},
      {-2.345, -2, -2.35},
      {0.004, -2, 0},
      {0.005, -2, 0.01},
      {-0.006, -2, -0.01},
      {-0.005, -2, -0.01},
      {-0.004, -2, 0},
      {1.5, -2, 1.5},
      {7, -2, 7},
      {99.995, -2, 100},
      {-99.995, -2, -100},
      {123456789.125, -2, 123456789.13},
  };
  for (const auto& c : cases) ExpectRounds(c);
  // The table cannot see this, because -0.0 == 0 holds.
  EXPECT_FALSE(std::signbit(TMathUtils::RoundTo(-0.004, -2))) << "no negative zero";
}

// Values whose binary form lies just below the half round as their decimal text says, also
// when they come out of arithmetic on typed values.
TEST(RoundToTest, BinaryValuesRoundAsTheirDecimalText) {
  // 1.005 is stored slightly below itself, yet must give 1.01. 1.23495 guards against rounding
  // twice, which would go through 1.235 to 1.24.
  const RoundCase cases[] = {
      {1.005, -2, 1.01},    {2.675, -2, 2.68},     {1.115 * 3, -2, 3.35},
      {0.1 + 0.2, -2, 0.3}, {-1.005, -2, -1.01},   {8.345 * 100 / 100, -2, 8.35},
      {1.23495, -2, 1.23},  {-1.23495, -2, -1.23}, {0.285, -2, 0.29},
      {10.075, -2, 10.08},  {1.0049999, -2, 1.0},
  };
  for (const auto& c : cases) ExpectRounds(c);
}

TEST(RoundToTest, OtherPositions) {
  const RoundCase cases[] = {
      {12.5, 0, 13},
      {-0.7, 0, -1},
      {2.4, 0, 2},
      {0.49999, 0, 0},
      {-12.5, 0, -13},
      {15, 1, 20},
      {14.9, 1, 10},
      {-15, 1, -20},
      {1.2345, -3, 1.235},
      {1e15 + 0.5, -2, 1e15 + 0.5},
      {0.123456789, -20, 0.123456789},
  };
  for (const auto& c : cases) ExpectRounds(c);
}

TEST(RoundToTest, EdgeValues) {
  EXPECT_EQ(TMathUtils::RoundTo(0, -2), 0);
  EXPECT_TRUE(std::isnan(TMathUtils::RoundTo(std::nan(""), -2)));
  EXPECT_EQ(TMathUtils::RoundTo(std::numeric_limits<double>::infinity(), -2),
            std::numeric_limits<double>::infinity());
  EXPECT_EQ(TMathUtils::RoundTo(1e300, -2), 1e300);
  // Positions run from -20 to 20; one step further on either side throws.
  EXPECT_THROW(TMathUtils::RoundTo(1.5, 21), std::out_of_range);
  EXPECT_THROW(TMathUtils::RoundTo(1.5, -21), std::out_of_range);
}

}  // namespace
