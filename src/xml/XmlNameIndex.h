#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexa::xml {

// Small indexes from names to positions, read far more often than built: the bindings look up
// a getter or an element name on every read of a value. An open-addressing table of the names'
// hashes, so that a look-up hashes the name once and compares it with one name (the one of the
// same hash), without allocating.
class TNameIndex {
 public:
  // Keeps the first index given for a name.
  void Add(std::string_view name, std::size_t index);
  void Clear();
  std::optional<std::size_t> Find(std::string_view name) const;

 private:
  struct TSlot {
    std::size_t Hash = 0;
    std::size_t Index = kEmpty;
    std::string Name;
  };
  static constexpr std::size_t kEmpty = static_cast<std::size_t>(-1);

  void Grow();
  // The slot of name, or the empty slot where it goes.
  std::size_t SlotOf(std::string_view name, std::size_t hash) const;

  std::vector<TSlot> FSlots;
  std::size_t FCount = 0;
};

}  // namespace vexa::xml
