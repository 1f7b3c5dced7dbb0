#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Small UTF-8 helpers shared by the codec, the position index and the writers.
namespace vexa::platform::utf8 {

inline constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes the code point that starts at text[pos] and advances pos past it. An invalid or
// truncated sequence yields kInvalid and advances one byte.
char32_t Next(std::string_view text, std::size_t& pos);

// Appends the UTF-8 form of a code point.
void Append(std::string& out, char32_t codePoint);

// Number of code points in text (invalid bytes count one each).
std::size_t Length(std::string_view text);

// The end of the run of ASCII bytes that starts at pos: a document is mostly ASCII, which is
// skipped eight bytes at a time.
std::size_t AsciiRunEnd(std::string_view text, std::size_t pos);

// The offset of the first byte that is not part of a valid sequence (as Next reads them), or
// std::string_view::npos when the whole text is valid UTF-8.
std::size_t InvalidAt(std::string_view text);

// True when the byte does not start a code point.
inline bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

}  // namespace vexa::platform::utf8
