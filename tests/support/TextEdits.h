#pragma once

#include <gtest/gtest.h>

#include <string>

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

}  // namespace vexa::test
