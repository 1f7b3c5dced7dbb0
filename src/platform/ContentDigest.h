#pragma once

#include <array>
#include <string_view>

namespace vexa::platform {

// The SHA-256 digest of a file's bytes, kept in place of the bytes to tell later whether the file
// still holds them: a change that keeps the file's size and time still changes its digest.
struct TContentDigest {
  std::array<unsigned char, 32> Bytes{};

  static TContentDigest Of(std::string_view bytes);
  bool operator==(const TContentDigest&) const = default;
};

}  // namespace vexa::platform
