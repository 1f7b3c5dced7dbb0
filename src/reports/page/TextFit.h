#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reports/page/PageModel.h"
#include "reports/page/TextMetrics.h"

// A value fitted into its box so that nothing is lost without a sign: it wraps between words,
// then its type shrinks step by step down to a legible minimum, and only past that the last
// line that fits ends in a mark (a cut, or a pointer to where the value goes on).
namespace vexa::reports::page {

// The smallest type a value shrinks to: that of the forms' own box captions, which a
// photocopy or a fax still carries.
inline constexpr double kMinLegiblePt = 5.5;
// Ends the last line of a value that does not fit even at the smallest type.
inline constexpr std::string_view kCutMark = "…";

struct TFittedText {
  std::vector<std::string> Lines;
  TFont Font;
  bool Cut = false;
  double HeightMm(const ITextMetrics& metrics) const;
  // The lines joined by line breaks.
  std::string Text() const;
};

// The width of the text's widest word (words are parted by blanks and line breaks); 0 without
// words.
double WidestWordMm(std::string_view text, const TFont& font, const ITextMetrics& metrics);

// The text in a box widthMm wide and, when given, heightMm high (at least one line always
// shows). Without a height the lines are as many as the words need at the font's own size,
// shrinking only for a word wider than the box. With wrap false the text stays on one line.
// What does not fit at the smallest type ends in the mark.
TFittedText FitText(std::string_view text, double widthMm, std::optional<double> heightMm,
                    const TFont& font, const ITextMetrics& metrics, bool wrap = true,
                    std::string_view mark = kCutMark);

// The fitted text as a page item in rect: several lines are drawn as they were broken.
TText FittedTextItem(const TFittedText& fitted, const TRectMm& rect, THorizontalAlign hAlign,
                     TVerticalAlign vAlign, TColor color);

}  // namespace vexa::reports::page
