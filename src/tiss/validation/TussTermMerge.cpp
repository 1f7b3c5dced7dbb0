/*
 * Reduces the rows of one term to a start and an optional inactivation. It sorts pointers to the
 * rows by start, stops if two starts are equal, joins touching or overlapping rows into periods,
 * and then picks the pair from the last periods. What the pair cannot express is reported as gaps
 * and as contradicting rows.
 */
#include "tiss/validation/TussTermMerge.h"

#include <algorithm>

#include "tiss/validation/TussDates.h"

namespace vexa::tiss::validation {

namespace {

xml::TDate NextDay(const xml::TDate& date) {
  return xml::CivilFromDays(xml::DaysFromCivil(date) + 1);
}

// The rows that follow each other or overlap: in force from the first one's start to the end of
// Ending, the row that ends last (one without an end while the period is in force).
struct TTermPeriod {
  const TTermRow* First;
  const TTermRow* Ending;
};

}  // namespace

TMergedTerm MergedTerm(std::span<const TTermRow> ARows) {
  std::vector<const TTermRow*> rows;
  for (const TTermRow& row : ARows) rows.push_back(&row);
  // Stability keeps rows with equal starts in their given order, on which the order inside a
  // RepeatedStarts pair depends.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const TTermRow* a, const TTermRow* b) { return a->Start < b->Start; });
  TMergedTerm merged;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    if (rows[i]->Start == rows[i - 1]->Start)
      merged.RepeatedStarts.emplace_back(rows[i], rows[i - 1]);
  }
  if (!merged.RepeatedStarts.empty()) return merged;

  const TTermRow* open = nullptr;
  for (const TTermRow* row : rows) {
    if (!row->End) {
      if (open == nullptr) open = row;
    } else if (open != nullptr) {
      merged.OpenRowsAgainstEnds.push_back({open, row});
    }
  }

  std::vector<TTermPeriod> periods;
  for (const TTermRow* row : rows) {
    if (!periods.empty()) {
      TTermPeriod& period = periods.back();
      const auto& end = period.Ending->End;
      // After an end on 31 January, a start on 1 February joins the period; a start on 2 February
      // leaves one day out and opens a new one.
      if (!end || PreviousDay(row->Start) <= *end) {
        // An open Ending is never replaced, so it remains the earliest open row of its period.
        if (end && (!row->End || *row->End > *end)) period.Ending = row;
        continue;
      }
    }
    periods.push_back({row, row});
  }

  const std::size_t count = periods.size();
  const bool inForce = !periods.back().Ending->End;
  if (inForce) merged.InForce = periods.back().Ending;
  std::size_t heldGaps = 0;
  // With periods A, B and C, C in force, the pair is C's start and B's end.
  if (inForce && count >= 2) {
    merged.Stored = periods.back().First;
    merged.Inactivation = periods[count - 2].Ending;
    heldGaps = 1;
  } else {
    merged.Stored = periods.front().First;
    merged.Inactivation = inForce ? nullptr : periods.back().Ending;
  }
  // In that example heldGaps is 1 and only the gap A to B is reported; had C ended, both gaps
  // would be. Before always has an end, since an open period absorbs every later row.
  for (std::size_t k = 0; k + 1 + heldGaps < count; ++k) {
    const TTermRow* before = periods[k].Ending;
    const TTermRow* after = periods[k + 1].First;
    merged.UnheldGaps.push_back({before, after, NextDay(*before->End), PreviousDay(after->Start)});
  }
  return merged;
}

}  // namespace vexa::tiss::validation
