#include "tiss/validation/TussTermMerge.h"

#include <algorithm>

#include "tiss/validation/TussDates.h"

namespace vexa::tiss::validation {

namespace {

xml::TDate NextDay(const xml::TDate& date) {
  return xml::CivilFromDays(xml::DaysFromCivil(date) + 1);
}

// The rows that follow each other or overlap: in force from the first one's start to the last
// one's end.
struct TTermPeriod {
  const TTermRow* First;
  const TTermRow* Last;
};

}  // namespace

TMergedTerm MergedTerm(std::span<const TTermRow> ARows) {
  std::vector<const TTermRow*> rows;
  for (const TTermRow& row : ARows) rows.push_back(&row);
  std::stable_sort(rows.begin(), rows.end(),
                   [](const TTermRow* a, const TTermRow* b) { return a->Start < b->Start; });
  TMergedTerm merged;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    if (rows[i]->Start == rows[i - 1]->Start)
      merged.RepeatedStarts.emplace_back(rows[i], rows[i - 1]);
  }
  if (!merged.RepeatedStarts.empty()) return merged;

  std::vector<TTermPeriod> periods;
  for (const TTermRow* row : rows) {
    if (!periods.empty()) {
      const auto& lastEnd = periods.back().Last->End;
      if (!lastEnd || PreviousDay(row->Start) <= *lastEnd) {
        periods.back().Last = row;
        continue;
      }
    }
    periods.push_back({row, row});
  }

  const std::size_t count = periods.size();
  const bool inForce = !periods.back().Last->End;
  std::size_t heldGaps = 0;
  if (inForce && count >= 2) {
    merged.Stored = periods.back().First;
    merged.Inactivation = periods[count - 2].Last;
    heldGaps = 1;
  } else {
    merged.Stored = periods.front().First;
    merged.Inactivation = inForce ? nullptr : periods.back().Last;
  }
  for (std::size_t k = 0; k + 1 + heldGaps < count; ++k) {
    const TTermRow* before = periods[k].Last;
    const TTermRow* after = periods[k + 1].First;
    merged.UnheldGaps.push_back({before, after, NextDay(*before->End), PreviousDay(after->Start)});
  }
  return merged;
}

}  // namespace vexa::tiss::validation
