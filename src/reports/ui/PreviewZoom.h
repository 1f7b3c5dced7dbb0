#pragma once

#include <optional>
#include <string>
#include <string_view>

// The zoom steps of the preview: a factor of the page's size at 100 %, from 0.25 to 2.
namespace vexa::reports::ui {

inline constexpr double kMinZoom = 0.25;
inline constexpr double kMaxZoom = 2.0;
inline constexpr double kZoomStep = 0.25;

// "Ampliar": one step up, at most 2.
double ZoomIn(double zoom);
// "Reduzir": one step down, never below 0.25.
double ZoomOut(double zoom);
// The zoom at which a page of pageMm fits viewPx at 100 % = dotsPerMm, within the limits.
double FitZoom(double viewPx, double pageMm, double dotsPerMm);
// The zoom box's text: the percentage rounded half to even, then "%".
std::string ZoomText(double zoom);
// The zoom that a percentage typed in the zoom box asks for ("130%", "130", " 75 % "), within the
// limits; nothing for another text.
std::optional<double> TypedZoom(std::string_view text);

}  // namespace vexa::reports::ui
