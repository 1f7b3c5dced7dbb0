#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Utf8.h"
#include "xml/XmlTextPositions.h"

namespace vexa::xml {
namespace {

// The place of every character start of text, counted one character at a time.
std::vector<std::pair<std::size_t, TTextPoint>> PlacesOf(const std::string& text) {
  std::vector<std::pair<std::size_t, TTextPoint>> places;
  TTextPoint point;
  for (std::size_t at = 0; at <= text.size(); ++at) {
    if (at < text.size() && platform::utf8::IsContinuation(static_cast<unsigned char>(text[at]))) {
      continue;
    }
    places.emplace_back(at, point);
    if (at == text.size()) break;
    ++point.CharOffset;
    // The CR of a CR LF ends the line; its LF adds nothing.
    const bool lfAfterCr = text[at] == '\n' && at > 0 && text[at - 1] == '\r';
    if (text[at] == '\r' || (text[at] == '\n' && !lfAfterCr)) {
      ++point.Line;
      point.Column = 1;
    } else if (!lfAfterCr) {
      ++point.Column;
    }
  }
  return places;
}

// Long plain runs with a break or a character of several bytes at every place of an 8-byte word.
std::vector<std::string> Texts() {
  std::vector<std::string> texts = {"", "a", "\r\n", "\n\n\r\r\n"};
  for (const char* special : {"\n", "\r", "\r\n", "\u00E9", "\u20AC", "\U0001F600"}) {
    for (std::size_t before = 0; before < 20; ++before) {
      texts.push_back(std::string(before, 'x') + special + std::string(19 - before, 'y') + special +
                      "<tag attribute=\"value\">");
    }
  }
  // One line longer than a source line, so that a walk may forget more than it still reads.
  texts.push_back(std::string(1500, 'x') + "\u00E9" + std::string(1500, 'y'));
  return texts;
}

TEST(TextPositions, EveryCharacterInAnyOrderOfQuestions) {
  std::mt19937 random(15);
  for (const std::string& text : Texts()) {
    auto places = PlacesOf(text);
    for (const bool shuffled : {false, true}) {
      if (shuffled) std::shuffle(places.begin(), places.end(), random);
      TTextPositions positions(text);
      for (const auto& [offset, expected] : places) {
        const TTextPoint point = positions.At(offset);
        ASSERT_EQ(point.Line, expected.Line) << offset << " of " << text;
        ASSERT_EQ(point.Column, expected.Column) << offset << " of " << text;
        ASSERT_EQ(point.CharOffset, expected.CharOffset) << offset << " of " << text;
      }
    }
  }
}

TEST(TextPositions, TheByteOffsetOfALineAndColumn) {
  // The second line has a long plain run after its character of two bytes.
  const std::string text = "ab\ncd\u00E9f" + std::string(40, 'x') + "\ng";
  const struct {
    int64_t Line;
    int64_t Column;
    std::size_t Offset;
  } cases[] = {
      {1, 1, 0},   {1, 0, 0},   {1, 3, 2},   {1, 9, 2},  {2, 0, 3},  {2, 1, 3},  {2, 4, 7},
      {2, 14, 17}, {2, 44, 47}, {2, 99, 48}, {3, 1, 49}, {3, 2, 50}, {4, 1, 50},
  };
  // Asked in order, and each after a later place.
  TTextPositions inOrder(text);
  for (const auto& c : cases) {
    EXPECT_EQ(inOrder.ByteOffsetOf(c.Line, c.Column), c.Offset) << c.Line << ":" << c.Column;
    TTextPositions fromLater(text);
    fromLater.At(text.size());
    EXPECT_EQ(fromLater.ByteOffsetOf(c.Line, c.Column), c.Offset) << c.Line << ":" << c.Column;
  }
}

TEST(TextPositions, AfterForgettingTheStartEveryLaterPlaceInAnyOrder) {
  std::mt19937 random(16);
  for (const std::string& text : Texts()) {
    auto places = PlacesOf(text);
    const std::size_t frontier = places.size() / 2;
    TTextPositions positions(text);
    positions.At(places[frontier].first);
    positions.ForgetBeforeFrontier();
    ASSERT_EQ(positions.Frontier(), places[frontier].first);
    std::vector<std::pair<std::size_t, TTextPoint>> later(places.begin() + frontier, places.end());
    std::shuffle(later.begin(), later.end(), random);
    for (const auto& [offset, expected] : later) {
      const TTextPoint point = positions.At(offset);
      ASSERT_EQ(point.Line, expected.Line) << offset << " of " << text;
      ASSERT_EQ(point.Column, expected.Column) << offset << " of " << text;
      ASSERT_EQ(point.CharOffset, expected.CharOffset) << offset << " of " << text;
      EXPECT_EQ(positions.SourceLineAt(offset), TTextPositions(text).SourceLineAt(offset))
          << "a source line stays whole";
      EXPECT_GE(positions.SourceLineAt(offset).data(), text.data() + positions.NeededFrom())
          << "nothing before NeededFrom is read";
    }
    if (frontier > 0) {
      EXPECT_THROW(positions.At(places[frontier - 1].first), std::logic_error) << text;
      EXPECT_THROW(positions.ByteOffsetOf(1, 1), std::logic_error) << text;
    }
  }
}

}  // namespace
}  // namespace vexa::xml
