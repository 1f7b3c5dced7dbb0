#include "tiss/model/GuiasByPosition.h"

#include <algorithm>
#include <tuple>

namespace vexa::tiss::binding {
namespace {

// A position inside an element's source range. The finish column is just past the element's
// last character, so it belongs to whatever follows: in a one-line document that is the next
// guide's "<".
bool Contains(const xml::TNodePosition& range, int64_t line, int64_t linePos) {
  if (range.StartLine == range.FinishLine) {
    return line == range.StartLine && range.StartLinePos <= linePos &&
           linePos < range.FinishLinePos;
  }
  return (range.StartLine < line && line < range.FinishLine) ||
         (line == range.StartLine && linePos >= range.StartLinePos) ||
         (line == range.FinishLine && linePos < range.FinishLinePos);
}

auto StartOf(const xml::TNodePosition& range) {
  return std::tuple<int64_t, int64_t>(range.StartLine, range.StartLinePos);
}

}  // namespace

TGuiasByPosition::TGuiasByPosition(const TGuiaTissList& guias) {
  FGuias.reserve(guias.size());
  for (const IGuiaTissPtr& guia : guias) {
    if (const xml::IXmlNodePtr element = guia->Node()) {
      FGuias.push_back({element->NodePosition(), guia});
    }
  }
  // Guides are sibling elements, so their ranges never overlap: the one that starts last at or
  // before a position is the only one that can hold it.
  std::stable_sort(FGuias.begin(), FGuias.end(), [](const TPlacedGuia& a, const TPlacedGuia& b) {
    return StartOf(a.Range) < StartOf(b.Range);
  });
}

IGuiaTissPtr TGuiasByPosition::At(int64_t line, int64_t linePos) const {
  const auto position = std::tuple<int64_t, int64_t>(line, linePos);
  const auto after = std::upper_bound(
      FGuias.begin(), FGuias.end(), position,
      [](const auto& at, const TPlacedGuia& guia) { return at < StartOf(guia.Range); });
  if (after == FGuias.begin()) return nullptr;
  const TPlacedGuia& candidate = *std::prev(after);
  return Contains(candidate.Range, line, linePos) ? candidate.Guia : nullptr;
}

}  // namespace vexa::tiss::binding
