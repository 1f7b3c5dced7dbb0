#pragma once

#include <functional>

// How long output (pages printed or written to a PDF, rows of a workbook) says how far it has
// come, and learns that it is to stop.
namespace vexa::reports {

struct TOutputProgress {
  // Called after a step with the steps done (from 1) and their count.
  std::function<void(int done, int total)> OnStep;
  // Asked before each step; true stops the output there.
  std::function<bool()> Canceled;
};

}  // namespace vexa::reports
