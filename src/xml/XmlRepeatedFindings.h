#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "xml/XmlTextPositions.h"

// Findings that can repeat at every byte of a file. Past the first few they are noise that costs
// memory and time with every byte, and one remedy mends them all: a file gets the first
// kListedRepeats of a kind, each at its place, and one finding more that counts the rest.
namespace vexa::xml {

inline constexpr std::size_t kListedRepeats = 100;

// The places of one kind of finding in a text, added in order: the offsets of the first
// kListedRepeats + 1 (the last of them where the finding that counts the rest stands) and how
// many there are in all, in the same memory whatever their number.
class TRepeatedPlaces {
 public:
  void Add(std::size_t offset) {
    if (FFirst.size() <= kListedRepeats) FFirst.push_back(offset);
    ++FCount;
  }
  // count places more, after those whose offsets First holds whole.
  void AddUnkept(std::size_t count) { FCount += count; }
  const std::vector<std::size_t>& First() const { return FFirst; }
  std::size_t Count() const { return FCount; }
  bool Empty() const { return FCount == 0; }
  bool operator==(const TRepeatedPlaces&) const = default;

 private:
  std::vector<std::size_t> FFirst;
  std::size_t FCount = 0;
};

// The findings of places: one at each of the first kListedRepeats, with reasonAt(offset) as its
// reason; when there are more, one at the next that says how many more there are and that what
// mends (the remedy of each, " Para corrigir, ...") mends them too.
std::vector<TXmlTextError> RepeatedFindings(TTextPositions& positions,
                                            const TRepeatedPlaces& places,
                                            const std::function<std::string(std::size_t)>& reasonAt,
                                            std::string_view mends);

}  // namespace vexa::xml
