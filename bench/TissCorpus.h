#pragma once

#include <string>

// Valid TISS files for the validation benchmark, each with its right hash. The same arguments
// always give the same text; lines end in CR LF, two blanks per level.
namespace vexa::bench {

// A TISS 4.01.00 message sending a batch of SP/SADT guides, each with five procedures.
std::string GenerateSpSadtBatch(int guides);

// A monitoring file of version 1.02.00 from an operator to ANS, each guide with three
// procedures.
std::string GenerateMonitoramento(int guides);

}  // namespace vexa::bench
