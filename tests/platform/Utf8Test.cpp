#include <gtest/gtest.h>

#include <string_view>

#include "platform/Utf8.h"

namespace utf8 = vexa::platform::utf8;

TEST(Utf8, InvalidAtIsTheFirstByteOutsideAValidSequence) {
  constexpr std::size_t kValid = std::string_view::npos;
  struct Case {
    std::string_view Text;
    std::size_t InvalidAt;
  };
  // clang-format off
  const Case cases[] = {
      {"", kValid},
      {"plain ascii", kValid},
      {"a\xC3\xA7z", kValid},                       // two bytes: ç
      {"\xE2\x82\xAC", kValid},                     // three bytes: €
      {"x\xF0\x9F\x98\x80", kValid},                // four bytes: U+1F600
      {"\xF4\x8F\xBF\xBF", kValid},                 // the last code point, U+10FFFF
      {"ab\x80", 2},                                // a lone continuation byte
      {"\xC3\xA7\xBF\xC3\xA7", 2},                  // one after a whole sequence
      {"ok\xC3", 2},                                // a sequence cut at the end
      {"\xE2\x82", 0},
      {"\xE2\x82z\xC3\xA7", 0},                     // cut before a byte that starts a character
      {"a\xC0\x80", 1},                             // overlong forms
      {"\xE0\x80\xAF", 0},
      {"\xF0\x80\x80\x80", 0},
      {"\xED\xA0\x80", 0},                          // a surrogate, U+D800
      {"\xED\xBF\xBF", 0},                          // U+DFFF
      {"\xF4\x90\x80\x80", 0},                      // past U+10FFFF
      {"\xF8\x88\x80\x80\x80", 0},                  // a lead byte of no sequence
      {"caf\xE9", 3},                               // Windows-1252 é
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(utf8::InvalidAt(c.Text), c.InvalidAt) << c.Text;
}
