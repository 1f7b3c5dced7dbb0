#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "xml/XmlValueTypes.h"

// What tuss.db stores of a term listed on several rows of its table (a term renamed or
// re-issued): one start and at most one inactivation, as the look-up answers right with at most
// dates. The look-up answers valid up to the inactivation and, when the start is later, from the
// start on again, with the inactivation between: so a term in force holds one gap before its
// current period; an ended one holds its end and no gap. Rows that follow each other or overlap
// make one period, from the earliest start to the latest end; a row without an end never ends, so
// the period that holds it stays in force whatever the rows after it say.
namespace vexa::tiss::validation {

// One row of a term: where the caller keeps it, and its dates.
struct TTermRow {
  std::size_t Index;
  xml::TDate Start;
  // None while the term is in force.
  std::optional<xml::TDate> End;
};

// Dates between two periods of a term, out of force, that the stored pair answers valid.
struct TUnheldGap {
  const TTermRow* Before;
  const TTermRow* After;
  xml::TDate First;
  xml::TDate Last;
};

// A row left without an end beside a row that starts later and has one: the rows disagree on
// whether the term is still in force, and the open row is taken.
struct TOpenRowAgainstEnd {
  const TTermRow* Open;
  const TTermRow* Ended;
};

struct TMergedTerm {
  // Rows that start on the same day as another (the row later in the given order first): the
  // rows cannot be merged, and nothing else is set.
  std::vector<std::pair<const TTermRow*, const TTermRow*>> RepeatedStarts;
  // The row whose start is stored.
  const TTermRow* Stored = nullptr;
  // The row whose end is stored as the inactivation; nullptr for none.
  const TTermRow* Inactivation = nullptr;
  // The row without an end that keeps the term in force (the earliest of its period); nullptr
  // for a term that has ended.
  const TTermRow* InForce = nullptr;
  // Earliest first.
  std::vector<TUnheldGap> UnheldGaps;
  // Each ended row that starts after a row without an end, with the earliest such open row.
  std::vector<TOpenRowAgainstEnd> OpenRowsAgainstEnds;
};

// Merges the rows of one term, at least one, given in file order, none ending before it starts.
// The result points into ARows.
TMergedTerm MergedTerm(std::span<const TTermRow> ARows);

}  // namespace vexa::tiss::validation
