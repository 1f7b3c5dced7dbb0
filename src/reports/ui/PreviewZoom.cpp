/*
 * Computes the preview's zoom factors and converts them to and from the percentage text of the
 * zoom box. The results of stepping, fitting and typing are held to the limits of the header,
 * while ZoomText prints the factor it is given.
 */
#include "reports/ui/PreviewZoom.h"

#include <algorithm>
#include <cfenv>
#include <charconv>
#include <cmath>

namespace vexa::reports::ui {

double ZoomIn(double zoom) {
  // From 1.9 a step would give 2.15, so the result is 2.
  return std::min(zoom + kZoomStep, kMaxZoom);
}

double ZoomOut(double zoom) {
  const double smaller = zoom - kZoomStep;
  return smaller <= kMinZoom ? kMinZoom : smaller;
}

double FitZoom(double viewPx, double pageMm, double dotsPerMm) {
  // Without a usable page size or resolution there is nothing to divide by, so the page is shown
  // at 100 %.
  if (pageMm <= 0 || dotsPerMm <= 0) return 1.0;
  // For 400 px, a 200 mm page and 4 dots per mm this is 400 / 800 = 0.5.
  return std::clamp(viewPx / (pageMm * dotsPerMm), kMinZoom, kMaxZoom);
}

std::string ZoomText(double zoom) {
  // nearbyint rounds in the current mode, which is to nearest, ties to even.
  return std::to_string(static_cast<long>(std::nearbyint(zoom * 100.0))) + "%";
}

std::optional<double> TypedZoom(std::string_view text) {
  auto trim = [](std::string_view t) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
  };
  text = trim(text);
  // One percent sign is dropped, then the blanks before it, so "75 %" becomes "75" while "50%%"
  // fails below.
  if (!text.empty() && text.back() == '%') text = trim(text.substr(0, text.size() - 1));
  double percent = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), percent);
  // The number must use up the whole text: "1,5" stops at the comma and is refused. from_chars
  // also accepts "inf" and "nan", hence the test for a finite value.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(percent) || percent <= 0) {
    return std::nullopt;
  }
  // "130" gives 1.3, "10" is raised to 0.25 and "500" lowered to 2.
  return std::clamp(percent / 100, kMinZoom, kMaxZoom);
}

}  // namespace vexa::reports::ui
