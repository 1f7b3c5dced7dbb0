#pragma once

#include <memory>
#include <string>
#include <vector>

// Regular expressions for the tests that need more than a literal find, compiled in one place:
// the regular-expression header costs seconds of compile time in every file that includes it.
namespace vexa::test {

// An ECMAScript regular expression, compiled once for as many texts as the test has.
class TPattern {
 public:
  explicit TPattern(const std::string& pattern);
  ~TPattern();

  // Whether the whole of text matches.
  bool Matches(const std::string& text) const;
  // Whether some part of text matches.
  bool FoundIn(const std::string& text) const;
  // text with every match replaced by format, where "$1" stands for the first group.
  std::string ReplacedIn(const std::string& text, const std::string& format) const;
  // The first group of every match in text, in order.
  std::vector<std::string> Captures(const std::string& text) const;

 private:
  struct TCompiled;
  std::unique_ptr<const TCompiled> compiled_;
};

}  // namespace vexa::test
