#pragma once

#include <cstdint>
#include <vector>

#include "tiss/model/BindingInterfaces.h"
#include "xml/XmlNode.h"

namespace vexa::tiss::binding {

// The guides of a batch ordered by where their elements start in the source text, to find the
// guide that holds a position by binary search. Made once for many look-ups (a validation's
// findings); it keeps the guides it was made from and does not follow later edits.
class TGuiasByPosition {
 public:
  explicit TGuiasByPosition(const TGuiaTissList& guias);

  // The guide whose element covers the position (1-based line and column); nothing when none
  // does.
  IGuiaTissPtr At(int64_t line, int64_t linePos) const;

 private:
  struct TPlacedGuia {
    xml::TNodePosition Range;
    IGuiaTissPtr Guia;
  };
  std::vector<TPlacedGuia> FGuias;
};

}  // namespace vexa::tiss::binding
