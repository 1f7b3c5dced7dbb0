#include "reports/ui/PreviewZoom.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace vexa::reports::ui {

double ZoomIn(double zoom) {
  return std::min(zoom + kZoomStep, kMaxZoom);
}

double ZoomOut(double zoom) {
  const double smaller = zoom - kZoomStep;
  return smaller <= kMinZoom ? kMinZoom : smaller;
}

double FitZoom(double viewPx, double pageMm, double dotsPerMm) {
  if (pageMm <= 0 || dotsPerMm <= 0) return 1.0;
  return std::clamp(viewPx / (pageMm * dotsPerMm), kMinZoom, kMaxZoom);
}

std::string ZoomText(double zoom) {
  // nearbyint rounds in the current mode, which is to nearest, ties to even.
  return std::to_string(static_cast<long>(std::nearbyint(zoom * 100.0))) + "%";
}

}  // namespace vexa::reports::ui
