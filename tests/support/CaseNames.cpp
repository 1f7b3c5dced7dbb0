/*
 * Turns free text into a test name in one pass, writing an underscore only once a further letter
 * or digit follows it.
 */
#include "support/CaseNames.h"

namespace vexa::test {

std::string TestName(std::string_view text) {
  std::string name;
  bool pendingSeparator = false;
  for (const char c : text) {
    const bool alphanumeric =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alphanumeric) {
      pendingSeparator = !name.empty();
      continue;
    }
    if (pendingSeparator) name += '_';
    pendingSeparator = false;
    name += c;
  }
  return name;
}

}  // namespace vexa::test
