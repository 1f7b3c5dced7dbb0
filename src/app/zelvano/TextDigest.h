#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace zelvano {

// Tells whether a text is still the one it was taken of, without keeping a copy of a text of tens
// of megabytes: its length and a 64-bit hash of its bytes.
struct TTextDigest {
  std::size_t Length = 0;
  std::size_t Hash = 0;

  static TTextDigest Of(std::string_view text) {
    return {text.size(), std::hash<std::string_view>{}(text)};
  }
  bool operator==(const TTextDigest&) const = default;
};

}  // namespace zelvano
