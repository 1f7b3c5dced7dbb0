#pragma once

#include <cstddef>
#include <string>

// Large well-formed documents shaped like TISS batches of guides, for the benchmarks.
namespace vexa::bench {

enum class TLayout {
  // One element per line, two blanks per level, CR LF: as the program writes files.
  Indented,
  // Everything on one line, as many producers send them.
  OneLine,
};

// A UTF-8 batch of SP/SADT guides of at least targetBytes: a TISS header, then guides with a
// beneficiary, a requester and a list of procedures, values with accents and decimals.
// The same arguments always give the same text.
std::string GenerateGuideBatch(std::size_t targetBytes, TLayout layout);

}  // namespace vexa::bench
