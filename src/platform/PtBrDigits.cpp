/*
 * Groups digits by counting those still to come, without consulting a locale.
 */
#include "platform/PtBrDigits.h"

#include <fmt/format.h>

namespace vexa::platform {

std::string GroupedThousands(std::string_view digits) {
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // i > 0 keeps "499900", with six digits left at the start, from opening with a dot.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += '.';
    grouped += digits[i];
  }
  return grouped;
}

std::string PtBrCount(std::uint64_t value) {
  return GroupedThousands(fmt::format("{}", value));
}

}  // namespace vexa::platform
