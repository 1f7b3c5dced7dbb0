#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Digits in the Brazilian forms, whatever the machine's locale.
namespace vexa::platform {

// digits with "." between groups of three, from the right: "1234567" -> "1.234.567".
std::string GroupedThousands(std::string_view digits);

// "#,0": 499900 -> "499.900".
std::string PtBrCount(std::uint64_t value);

}  // namespace vexa::platform
