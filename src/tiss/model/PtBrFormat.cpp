#include "tiss/model/PtBrFormat.h"

#include <fmt/format.h>

#include <cmath>

#include "xml/MathUtils.h"

namespace vexa::tiss {
namespace {

// digits with "." between groups of three, from the right.
std::string GroupThousands(std::string_view digits) {
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += '.';
    grouped += digits[i];
  }
  return grouped;
}

// A value rounded to cents, as the digits of its units and of its cents.
struct TCents {
  bool Negative;
  std::string Units;
  std::string Decimals;
};

TCents SplitCents(double value) {
  // Rounded first, so that the fixed-point text below only drops the binary noise.
  const double cents = std::round(utils::TMathUtils::RoundTo(std::fabs(value), -2) * 100.0);
  const std::string digits = fmt::format("{:.0f}", cents);
  return {value < 0 && cents > 0, digits.size() > 2 ? digits.substr(0, digits.size() - 2) : "0",
          fmt::format("{:0>2}", digits.size() > 2 ? digits.substr(digits.size() - 2) : digits)};
}

}  // namespace

std::string TPtBrFormat::Count(int64_t value) {
  const std::string digits =
      fmt::format("{}", value < 0 ? -static_cast<uint64_t>(value) : static_cast<uint64_t>(value));
  return (value < 0 ? "-" : "") + GroupThousands(digits);
}

std::string TPtBrFormat::Currency(double value) {
  const TCents cents = SplitCents(value);
  return fmt::format("{}R$ {},{}", cents.Negative ? "-" : "", GroupThousands(cents.Units),
                     cents.Decimals);
}

std::string TPtBrFormat::Amount(double value) {
  const TCents cents = SplitCents(value);
  return fmt::format("{}{}.{}", cents.Negative ? "-" : "", cents.Units, cents.Decimals);
}

}  // namespace vexa::tiss
