/*
 * Writes numbers and dates as text without using the machine's locale. Currency, Amount and Number
 * take one path: Printable turns away values whose scaling would overflow, SplitCents rounds and
 * cuts the digits, and the caller adds sign, grouping and separator. Quantity only chooses the
 * number of places and hands over to Number.
 */
#include "tiss/model/PtBrFormat.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/PtBrDigits.h"
#include "xml/MathUtils.h"

namespace vexa::tiss {
namespace {

// A value rounded to cents, as the digits of its units and of its cents.
struct TCents {
  bool Negative;
  std::string Units;
  std::string Decimals;
};

// 1234.5 gives the digits "123450", cut into "1234" and "50". 0.05 gives only "5", so the units
// become "0" and the decimals are padded to "05". With no decimals the second part is empty.
TCents SplitCents(double value, int decimals = 2) {
  // Rounded first, so that the fixed-point text below only drops the binary noise.
  const double scale = std::pow(10.0, decimals);
  const double cents = std::round(utils::TMathUtils::RoundTo(std::fabs(value), -decimals) * scale);
  const std::string digits = fmt::format("{:.0f}", cents);
  const auto size = static_cast<std::size_t>(decimals);
  // The sign depends on the rounded result, so -0.001 does not become "-0,00".
  return {value < 0 && cents > 0,
          digits.size() > size ? digits.substr(0, digits.size() - size) : "0",
          fmt::format("{:0>{}}",
                      digits.size() > size ? digits.substr(digits.size() - size) : digits, size)};
}

constexpr int kQuantityDecimals = 4;

}  // namespace

std::string TPtBrFormat::Count(int64_t value) {
  // Negated as unsigned, because the lowest int64_t has no positive counterpart and negating it as
  // signed would overflow.
  return (value < 0 ? "-" : "") + platform::PtBrCount(value < 0 ? -static_cast<uint64_t>(value)
                                                                : static_cast<uint64_t>(value));
}

bool TPtBrFormat::Printable(double value, int decimals) {
  // The extra factor of ten leaves headroom for the rounding; infinity and NaN fail the same test.
  return std::isfinite(std::fabs(value) * std::pow(10.0, decimals) * 10);
}

std::string TPtBrFormat::Currency(double value) {
  if (!Printable(value)) return fmt::format("R$ {}", value);
  const TCents cents = SplitCents(value);
  return fmt::format("{}R$ {},{}", cents.Negative ? "-" : "",
                     platform::GroupedThousands(cents.Units), cents.Decimals);
}

std::string TPtBrFormat::Amount(double value) {
  if (!Printable(value)) return fmt::format("{}", value);
  const TCents cents = SplitCents(value);
  return fmt::format("{}{}.{}", cents.Negative ? "-" : "", cents.Units, cents.Decimals);
}

std::string TPtBrFormat::Number(double value, int decimals) {
  if (!Printable(value, decimals)) return fmt::format("{}", value);
  const TCents cents = SplitCents(value, decimals);
  return fmt::format("{}{}{}{}", cents.Negative ? "-" : "", platform::GroupedThousands(cents.Units),
                     decimals > 0 ? "," : "", cents.Decimals);
}

std::string TPtBrFormat::Quantity(double value) {
  // 1e304 overflows at four places but not at two, so Number makes its own check.
  if (!Printable(value, kQuantityDecimals)) return Number(value);
  // The value in ten-thousandths: the fewest places from two on that hold it.
  const double units = std::round(std::fabs(value) * std::pow(10.0, kQuantityDecimals));
  for (int decimals = 2; decimals < kQuantityDecimals; ++decimals) {
    // 2.125 is 21250 units: 100 leaves a remainder of 50, 10 leaves none, so three places are
    // used.
    if (std::fmod(units, std::pow(10.0, kQuantityDecimals - decimals)) == 0) {
      return Number(value, decimals);
    }
  }
  return Number(value, kQuantityDecimals);
}

std::string TPtBrFormat::Date(const xml::TDate& date) {
  return fmt::format("{:02}/{:02}/{:04}", date.Day, date.Month, date.Year);
}

}  // namespace vexa::tiss
