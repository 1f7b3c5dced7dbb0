#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

// Edits of a fixture's text, for tests that derive a variant of a fixture.
namespace vexa::test {

// text with its first occurrence of from replaced by to (the test fails when from is missing).
inline std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// text with every occurrence of from replaced by to, left to right (none is no failure).
inline std::string ReplacedAll(std::string text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The first element of that local name, written with the "ans:" prefix, start tag to end tag
// (the test fails when it is missing).
inline std::string ElementText(const std::string& text, const std::string& localName) {
  const auto start = text.find("<ans:" + localName + ">");
  const std::string close = "</ans:" + localName + ">";
  const auto end = text.find(close, start);
  EXPECT_NE(end, std::string::npos) << localName;
  if (start == std::string::npos || end == std::string::npos) return {};
  return text.substr(start, end + close.size() - start);
}

// The line and column of an offset of a UTF-8 text, 1-based, the column in characters, as every
// finding counts them.
inline std::pair<int, int> PlaceOf(std::string_view text, std::size_t offset) {
  const std::string_view before = text.substr(0, offset);
  const std::size_t lineBreak = before.rfind('\n');
  const std::string_view line =
      lineBreak == std::string_view::npos ? before : before.substr(lineBreak + 1);
  const auto lines = std::count(before.begin(), before.end(), '\n');
  const auto characters = std::count_if(line.begin(), line.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  });
  return {static_cast<int>(lines) + 1, static_cast<int>(characters) + 1};
}

}  // namespace vexa::test
