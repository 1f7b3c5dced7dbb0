/*
 * Checks conversion between Windows-1252 bytes and UTF-8 both ways. Every byte must decode to one
 * character and encode back to itself, while text that the code page cannot hold turns into
 * question marks.
 */
#include <gtest/gtest.h>

#include "platform/Utf8.h"
#include "platform/Windows1252.h"

namespace cp = vexa::platform::windows1252;

TEST(Windows1252, EveryByteRoundTrips) {
  std::string all;
  // The counter is an int because an unsigned char would wrap before reaching 256 and never end
  // the loop.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string text = cp::ToUtf8(all);
  EXPECT_EQ(cp::FromUtf8(text), all);
  EXPECT_EQ(vexa::platform::utf8::Length(text), 256u);
}

TEST(Windows1252, BytesHandedOverDecodeTheSame) {
  const std::string longPlain(100, 'p');
  for (const std::string& bytes :
       {std::string("plain <ascii/>"), std::string("a\xE7\x80z"), std::string(), longPlain + "\xE9",
        longPlain + "\xE9" + longPlain, "\x80" + longPlain}) {
    // A separate copy is given away, so the original bytes remain for the comparison with the view
    // overload.
    std::string moved = bytes;
    EXPECT_EQ(cp::ToUtf8(std::move(moved)), cp::ToUtf8(std::string_view(bytes))) << bytes;
  }
}

TEST(Windows1252, DecodesTheCharactersThatDifferFromLatin1) {
  struct Case {
    unsigned char byte;
    const char* utf8;
  };
  // 0x81 and 0x9D have no printable character and decode to the control code of the same number,
  // which keeps the round trip lossless.
  const Case cases[] = {
      {0x80, "\u20AC"}, {0x8A, "\u0160"}, {0x93, "\u201C"}, {0x9F, "\u0178"},
      {0x81, "\u0081"}, {0x9D, "\u009D"}, {0xE7, "\u00E7"}, {0xC3, "\u00C3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cp::ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8) << int(c.byte);
  }
}

TEST(Windows1252, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  struct Case {
    const char* utf8;
    const char* expected;
  };
  const Case cases[] = {
      {"a\u4E2Db", "a?b"},   // CJK
      {"\U0001F600", "?"},   // outside the BMP: one substitute per character
      {"x\xC3", "x?"},       // truncated sequence
      {"\xFF\xFE", "??"},    // invalid lead bytes
      {"a\xE2\x82", "a??"},  // truncated three-byte sequence: one per byte
      {"S\u00E3o Jo\u00E3o", "S\xE3o Jo\xE3o"},
  };
  for (const auto& c : cases) EXPECT_EQ(cp::FromUtf8(c.utf8), c.expected) << c.utf8;
  // Substitute stays in UTF-8: the euro sign is kept because the code page has it at 0x80.
  EXPECT_EQ(cp::Substitute("a\u4E2D\u20AC"), "a?\u20AC");
}
