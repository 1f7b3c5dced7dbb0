#include "xml/MathUtils.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

namespace vexa::utils {
namespace {

constexpr int kMaxDigit = 20;
// The significant digits a double holds for certain: its binary error lies beyond them.
constexpr int kSignificantDigits = 15;

// A positive decimal: Digits x 10^Exponent.
struct TDecimal {
  std::string Digits;
  int Exponent = 0;
};

// Splits "d.ddde±x" (a positive value in scientific notation) into digits and exponent.
TDecimal FromScientific(std::string_view text) {
  const std::size_t e = text.find('e');
  TDecimal decimal;
  for (const char c : text.substr(0, e)) {
    if (c != '.') decimal.Digits += c;
  }
  int exponent = 0;
  const std::string_view exponentText = text.substr(e + 1);
  std::from_chars(exponentText.data() + (exponentText.front() == '+'),
                  exponentText.data() + exponentText.size(), exponent);
  decimal.Exponent = exponent - static_cast<int>(decimal.Digits.size()) + 1;
  return decimal;
}

// The decimal form that the rounding decides on: 15 significant digits when they reach below
// the rounding position, else the shortest text that reads back as the value (large values,
// whose binary error is coarser than the rounding position anyway).
TDecimal DecimalOf(double magnitude, int digit) {
  TDecimal decimal = FromScientific(fmt::format("{:.{}e}", magnitude, kSignificantDigits - 1));
  if (decimal.Exponent < digit) return decimal;
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
  return FromScientific(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

// Adds one unit in the last place of a digit string.
void Increment(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}

}  // namespace

double TMathUtils::RoundTo(double value, int digit) {
  if (digit < -kMaxDigit || digit > kMaxDigit) {
    throw std::out_of_range(fmt::format("Rounding position {} out of range", digit));
  }
  if (value == 0 || !std::isfinite(value)) return value;

  const TDecimal decimal = DecimalOf(std::fabs(value), digit);
  const int dropped = digit - decimal.Exponent;
  if (dropped <= 0) return value;

  const auto size = static_cast<int>(decimal.Digits.size());
  std::string kept = dropped < size ? decimal.Digits.substr(0, size - dropped) : "0";
  const char firstDropped = dropped <= size ? decimal.Digits[size - dropped] : '0';
  if (firstDropped >= '5') Increment(kept);  // half or more: away from zero

  const std::string text = fmt::format("{}e{}", kept, digit);
  double magnitude = 0;
  std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (magnitude == 0) return 0.0;
  return value < 0 ? -magnitude : magnitude;
}

}  // namespace vexa::utils
