#pragma once

#include <cstddef>
#include <string>

#include "TissLikeCorpus.h"

// Valid TISS files for the validation benchmark, each with its right hash. The same arguments
// always give the same text.
namespace vexa::bench {

// Whether the business rules find something in a file.
enum class TRuleFindings {
  // Every value right against the build's tuss.db: each rule gives at most its success.
  None,
  // Nine errors in every guide (terminology, card, city, repeated codes, missing fields), so
  // that the messages' cost shows.
  Many,
};

// A TISS 4.01.00 message sending a batch of SP/SADT guides, each with five procedures; no rule
// finds anything in it. Indented, CR LF. With an identifier length, the first guide's
// beneficiary carries an identifier (base64) of that many characters: one value as long as the
// whole of a large file.
std::string GenerateSpSadtBatch(int guides, std::size_t identifierLength = 0);

// How much a monitoring guide holds.
enum class TGuideShape {
  // Three procedures, numbers written in full (guide numbers with their leading zeros,
  // quantities with four decimals).
  ThreeProcedures,
  // One to three procedures, every value as short as its field allows: more elements per MB.
  ShortValues,
};

// A monitoring file of version 1.02.00 from an operator to ANS.
std::string GenerateMonitoramento(int guides, TRuleFindings findings, TLayout layout,
                                  TGuideShape shape = TGuideShape::ThreeProcedures);

}  // namespace vexa::bench
