/*
 * Converts between Windows-1252 and UTF-8 through code points, with one table for the bytes 0x80
 * to 0x9F read in both directions. ASCII is passed through without a lookup. Both encoders share
 * one loop and differ only in the function that turns a code point into a byte.
 */
#include "platform/Windows1252.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/Utf8.h"

namespace vexa::platform::windows1252 {
namespace {

// Code points of the bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

char32_t Decode(unsigned char byte) {
  return (byte >= 0x80 && byte <= 0x9F) ? kHighControls[byte - 0x80] : byte;
}

}  // namespace

// U+20AC is entry 0 and gives 0x80; U+0081 is entry 1 and gives 0x81. U+0080 is in neither the
// direct ranges nor the table, so it gives kSubstitute.
char Encode(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == cp) return static_cast<char>(0x80 + i);
  }
  return kSubstitute;
}

// An unassigned byte's entry holds its own value: entry 1 is 0x0081, while entry 0 is 0x20AC, so
// U+0080 is not one.
bool IsUnassigned(char32_t cp) {
  return cp >= 0x80 && cp <= 0x9F && kHighControls[cp - 0x80] == cp;
}

// A document is long, so its bytes are taken eight at a time.
bool IsAscii(std::string_view bytes) {
  constexpr uint64_t kHighBits = 0x8080808080808080;
  uint64_t seen = 0;
  std::size_t at = 0;
  for (; bytes.size() - at >= sizeof seen; at += sizeof seen) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    // The words are only gathered here; one test at the end covers them all.
    seen |= word;
  }
  for (; at < bytes.size(); ++at) seen |= static_cast<unsigned char>(bytes[at]);
  return (seen & kHighBits) == 0;
}

std::string ToUtf8(std::string&& bytes) {
  if (IsAscii(bytes)) return std::move(bytes);
  // The view selects the other overload; passing the string on as an rvalue would call this one
  // again.
  return ToUtf8(std::string_view(bytes));
}

std::string ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  // ASCII bytes stay as they are: they are copied a run at a time.
  std::size_t run = 0;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte < 0x80) continue;
    // For the bytes 61 80 62 this copies "a", then the euro sign goes in as three bytes and run
    // becomes 2; the append after the loop adds "b".
    out.append(bytes.substr(run, at - run));
    utf8::Append(out, Decode(byte));
    run = at + 1;
  }
  out.append(bytes.substr(run));
  return out;
}

namespace {

template <char (*EncodeCharacter)(char32_t)>
std::string Encoded(std::string_view text) {
  std::string out;
  // Enough for any text, since each step reads at least one byte and writes one.
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {
      out += text[pos++];
      continue;
    }
    const char32_t cp = utf8::Next(text, pos);
    out += cp == utf8::kInvalid ? kSubstitute : EncodeCharacter(cp);
  }
  return out;
}

// Unlike Encode, this gives U+0080 the byte 0x80, the same byte that the euro sign gets.
char EncodeAsLatin1(char32_t cp) {
  return cp <= 0xFF ? static_cast<char>(cp) : Encode(cp);
}

}  // namespace

std::string FromUtf8(std::string_view text) {
  return Encoded<Encode>(text);
}

std::string FromUtf8AsLatin1(std::string_view text) {
  return Encoded<EncodeAsLatin1>(text);
}

std::string Substitute(std::string_view text) {
  return ToUtf8(FromUtf8(text));
}

}  // namespace vexa::platform::windows1252
