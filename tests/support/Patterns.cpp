/*
 * Keeps std::regex behind a pointer to a type defined here; the constructor compiles the
 * expression, throwing std::regex_error on a bad pattern, and the methods share it.
 */
#include "support/Patterns.h"

#include <regex>

namespace vexa::test {

struct TPattern::TCompiled {
  std::regex Expression;
};

TPattern::TPattern(const std::string& pattern)
    : compiled_(std::make_unique<const TCompiled>(TCompiled{std::regex(pattern)})) {}

// Defaulted here because unique_ptr can delete TCompiled only where the type is complete.
TPattern::~TPattern() = default;

bool TPattern::Matches(const std::string& text) const {
  return std::regex_match(text, compiled_->Expression);
}

bool TPattern::FoundIn(const std::string& text) const {
  return std::regex_search(text, compiled_->Expression);
}

std::string TPattern::ReplacedIn(const std::string& text, const std::string& format) const {
  return std::regex_replace(text, compiled_->Expression, format);
}

std::vector<std::string> TPattern::Captures(const std::string& text) const {
  std::vector<std::string> groups;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), compiled_->Expression);
       it != std::sregex_iterator(); ++it) {
    // A group that took no part in the match adds an empty string.
    groups.push_back((*it)[1]);
  }
  return groups;
}

}  // namespace vexa::test
