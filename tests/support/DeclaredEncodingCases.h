#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Files.h"

// The 4.01.00 consultation batch of the fixtures, with another XML declaration (or none) and
// another professional's name, as bytes of a file: the cases of bytes that agree with the
// declaration and that contradict it.
namespace vexa::test {

inline constexpr std::string_view kUtf8Declaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";
inline constexpr std::string_view kLatin1Declaration =
    R"(<?xml version="1.0" encoding="ISO-8859-1"?>)";

// The name starts at line 42, column 39 of the file with a declaration (line 41 without one).
inline std::string ConsultaDeclaring(std::string_view declaration, std::string_view nome) {
  std::string bytes = platform::ReadRegularFile(std::filesystem::path(ZEZ_FIXTURES_DIR) / "tiss" /
                                                "4.01.00" / "consulta.xml");
  bytes.replace(bytes.find("Paulo Lima"), 10, nome);
  const std::size_t end = bytes.find("?>") + 2;
  bytes.replace(0, declaration.empty() ? end + 1 : end, declaration);
  return bytes;
}

}  // namespace vexa::test
