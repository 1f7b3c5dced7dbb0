#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "reports/page/PageModel.h"

// How wide a text runs in a font, for the builders that break long texts into lines. The
// renderer supplies the measure of the fonts it draws with; tests use a fixed one.
namespace vexa::reports::page {

class ITextMetrics {
 public:
  virtual ~ITextMetrics() = default;
  virtual double WidthMm(std::string_view text, const TFont& font) const = 0;
  // Distance between two baselines.
  virtual double LineHeightMm(const TFont& font) const = 0;
};

// Widths that differ by less than this are equal: a line measured to fit stays on its line
// when it is measured again.
inline constexpr double kWidthToleranceMm = 1e-6;

// The length in bytes of the longest prefix of text, cut between UTF-8 characters, that fits
// (fits("") is taken as true). A prefix's width grows with its length: the prefixes measured
// are at most about twice as long as the one that fits, however long the text.
std::size_t FittingPrefix(std::string_view text, const std::function<bool(std::string_view)>& fits);

// The text broken into lines that fit widthMm: at its own line breaks, then between words; a
// word longer than the width is broken where it overflows. An empty text is one empty line.
std::vector<std::string> WrapText(std::string_view text, double widthMm, const TFont& font,
                                  const ITextMetrics& metrics);

}  // namespace vexa::reports::page
