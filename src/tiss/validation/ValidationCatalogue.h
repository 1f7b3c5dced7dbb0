#pragma once

#include <span>
#include <string_view>
#include <vector>

// Every rule of the validation, as data: its dotted key (the identity under which the settings
// store it), its label, whether the user may switch it off, and the rule that registers it. The
// rule classes take their identity from here, and the settings tree can be listed without a
// file and without a database.
namespace vexa::tiss::validation {

struct TValidationEntry {
  std::string_view Key;
  std::string_view Description;
  bool Required;
  // The key of the rule that registers this one; empty for a root.
  std::string_view Parent;
};

class TValidationCatalogue {
 public:
  TValidationCatalogue() = delete;

  // All rules, each followed by the rules it registers (pre-order, registration order).
  static std::span<const TValidationEntry> Entries();
  // The entry of a key; std::out_of_range for a key that is not in the catalogue.
  static const TValidationEntry& Entry(std::string_view key);
  // The entries that the rule of key registers, in registration order.
  static std::vector<const TValidationEntry*> Children(std::string_view key);
};

}  // namespace vexa::tiss::validation
