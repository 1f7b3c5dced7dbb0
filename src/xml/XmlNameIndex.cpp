/*
 * Maps names to positions by linear probing, with Add, Find and Grow sharing SlotOf so that a name
 * is sought where it was put.
 */
#include "xml/XmlNameIndex.h"

#include <functional>
#include <utility>

namespace vexa::xml {

void TNameIndex::Add(std::string_view name, std::size_t index) {
  // At most half full, so that a look-up of an absent name stops soon.
  if (2 * (FCount + 1) > FSlots.size()) Grow();
  const std::size_t hash = std::hash<std::string_view>()(name);
  TSlot& slot = FSlots[SlotOf(name, hash)];
  if (slot.Index != kEmpty) return;
  slot = {hash, index, std::string(name)};
  ++FCount;
}

void TNameIndex::Clear() {
  FSlots.clear();
  FCount = 0;
}

std::optional<std::size_t> TNameIndex::Find(std::string_view name) const {
  if (FSlots.empty()) return std::nullopt;
  const TSlot& slot = FSlots[SlotOf(name, std::hash<std::string_view>()(name))];
  if (slot.Index == kEmpty) return std::nullopt;
  return slot.Index;
}

std::size_t TNameIndex::SlotOf(std::string_view name, std::size_t hash) const {
  // Needs a non-empty table, whose size is 8 or a doubling of it, so that the mask gives the
  // remainder: hash 13 in 8 slots starts at slot 5. The loop ends because Add leaves empty slots.
  const std::size_t mask = FSlots.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const TSlot& slot = FSlots[i];
    if (slot.Index == kEmpty || (slot.Hash == hash && slot.Name == name)) return i;
  }
}

void TNameIndex::Grow() {
  std::vector<TSlot> old =
      std::exchange(FSlots, std::vector<TSlot>(FSlots.empty() ? 8 : 2 * FSlots.size()));
  for (TSlot& slot : old) {
    if (slot.Index == kEmpty) continue;
    // The stored hash is used again, but the wider mask can give another slot.
    FSlots[SlotOf(slot.Name, slot.Hash)] = std::move(slot);
  }
}

}  // namespace vexa::xml
