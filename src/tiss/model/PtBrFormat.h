#pragma once

#include <cstdint>
#include <string>

#include "xml/XmlValueTypes.h"

// Numbers as the summary shows them, in the Brazilian forms whatever the machine's locale:
// "." between thousands, "," before the cents.
namespace vexa::tiss {

class TPtBrFormat {
 public:
  TPtBrFormat() = delete;

  // "#,0": 1234567 -> "1.234.567".
  static std::string Count(int64_t value);
  // "R$ #,0.00", cents rounded half away from zero: 1234.565 -> "R$ 1.234,57".
  static std::string Currency(double value);
  // "#,0.00" as the messages and fixes of the checks write amounts: "." before the cents and no
  // grouping, cents rounded half away from zero: 1234.565 -> "1234.57", -3.5 -> "-3.50".
  static std::string Amount(double value);
  // "#,0.00" as printed forms and listings show amounts and quantities, with "decimals" places:
  // 1234.565 -> "1.234,57"; Number(2.5, 4) -> "2,5000".
  static std::string Number(double value, int decimals = 2);
  // "#,0.00##" as the forms show quantities, which the schema allows with four decimals: two
  // decimals, more when the value has them: 3 -> "3,00", 0.0025 -> "0,0025".
  static std::string Quantity(double value);
  // False for a value that "decimals" places cannot show, not finite or too large to be
  // rounded to them (1e308); the formats above write such a value in its shortest form.
  static bool Printable(double value, int decimals = 2);
  // "dd/mm/yyyy".
  static std::string Date(const xml::TDate& date);
};

}  // namespace vexa::tiss
