/*
 * Decodes, encodes and checks UTF-8 on top of one strict decoder, Next. Length and InvalidAt walk
 * the text through it, so they agree on what is invalid. A failed sequence costs one byte, so
 * reading resumes at the byte after its lead.
 */
#include "platform/Utf8.h"

#include <cstdint>
#include <cstring>

namespace vexa::platform::utf8 {

// pos must be below text.size(), as the lead byte is read unchecked.
char32_t Next(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  std::size_t extra = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    // minimum is the smallest value that needs this many bytes; it rejects overlong forms such as
    // C0 80, whose value 0 is below 0x80.
    extra = 1, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, value = lead & 0x07, minimum = 0x10000;
  } else {
    ++pos;
    return kInvalid;
  }
  // pos + extra is the index of the last byte needed: a three-byte lead at index 2 of a four-byte
  // text needs index 4 and fails.
  if (pos + extra >= text.size()) {
    ++pos;
    return kInvalid;
  }
  for (std::size_t i = 1; i <= extra; ++i) {
    const auto byte = static_cast<unsigned char>(text[pos + i]);
    if (!IsContinuation(byte)) {
      ++pos;
      return kInvalid;
    }
    // For E2 82 AC the value goes from 0x2 to 0x82 to 0x20AC.
    value = (value << 6) | (byte & 0x3F);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    ++pos;
    return kInvalid;
  }
  pos += extra + 1;
  return value;
}

void Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::size_t Length(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    Next(text, pos);
    ++count;
  }
  return count;
}

// pos must not exceed text.size(), or the unsigned subtraction wraps. The word loop stops at a
// word with a high bit set, and the byte loop then finds the exact place.
std::size_t AsciiRunEnd(std::string_view text, std::size_t pos) {
  constexpr uint64_t kHighBits = 0x8080808080808080;
  for (uint64_t word; text.size() - pos >= sizeof word; pos += sizeof word) {
    std::memcpy(&word, text.data() + pos, sizeof word);
    if (word & kHighBits) break;
  }
  while (pos < text.size() && static_cast<unsigned char>(text[pos]) < 0x80) ++pos;
  return pos;
}

std::size_t InvalidAt(std::string_view text) {
  for (std::size_t pos = AsciiRunEnd(text, 0); pos < text.size(); pos = AsciiRunEnd(text, pos)) {
    const std::size_t start = pos;
    if (Next(text, pos) == kInvalid) return start;
  }
  return std::string_view::npos;
}

}  // namespace vexa::platform::utf8
