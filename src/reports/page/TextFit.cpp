#include "reports/page/TextFit.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace vexa::reports::page {
namespace {

constexpr double kStepPt = 0.25;
constexpr double kToleranceMm = kWidthToleranceMm;

bool IsBlank(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// The text on one line: its own line breaks become blanks.
std::string SingleLine(std::string_view text) {
  std::string line;
  for (const char c : text) {
    if (c == '\r') continue;
    line += c == '\n' ? ' ' : c;
  }
  return line;
}

// The line shortened until it and the mark fit the width.
std::string WithMark(std::string_view line, std::string_view markText, double widthMm,
                     const TFont& font, const ITextMetrics& metrics) {
  const std::string mark(markText);
  line = line.substr(0, FittingPrefix(line, [&](std::string_view prefix) {
                       return metrics.WidthMm(std::string(prefix) + mark, font) <=
                              widthMm + kToleranceMm;
                     }));
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  return std::string(line) + mark;
}

}  // namespace

double WidestWordMm(std::string_view text, const TFont& font, const ITextMetrics& metrics) {
  double widest = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    while (start < text.size() && IsBlank(text[start])) ++start;
    std::size_t end = start;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    if (end > start)
      widest = std::max(widest, metrics.WidthMm(text.substr(start, end - start), font));
    start = end;
  }
  return widest;
}

double TFittedText::HeightMm(const ITextMetrics& metrics) const {
  return static_cast<double>(Lines.size()) * metrics.LineHeightMm(Font);
}

std::string TFittedText::Text() const {
  std::string text;
  for (std::size_t i = 0; i < Lines.size(); ++i) text += (i ? "\n" : "") + Lines[i];
  return text;
}

TFittedText FitText(std::string_view text, double widthMm, std::optional<double> heightMm,
                    const TFont& font, const ITextMetrics& metrics, bool wrap,
                    std::string_view mark) {
  // Most values fit as they are: one measure.
  if (text.find('\n') == std::string_view::npos &&
      metrics.WidthMm(text, font) <= widthMm + kToleranceMm) {
    return {{std::string(text)}, font, false};
  }
  const std::string single = wrap ? std::string() : SingleLine(text);
  auto linesAt = [&](const TFont& f) {
    return wrap ? WrapText(text, widthMm, f, metrics) : std::vector<std::string>{single};
  };
  auto maxLines = [&](const TFont& f) -> std::size_t {
    if (!heightMm) return static_cast<std::size_t>(-1);
    const double lines = std::floor((*heightMm + kToleranceMm) / metrics.LineHeightMm(f));
    return std::max<std::size_t>(1, static_cast<std::size_t>(std::max(lines, 0.0)));
  };
  // Each size tried measures the text once, and breaks it into lines only where every word fits
  // the width.
  auto linesFitting = [&](const TFont& f) -> std::optional<std::vector<std::string>> {
    const double widest = wrap ? WidestWordMm(text, f, metrics) : metrics.WidthMm(single, f);
    if (widest > widthMm + kToleranceMm) return std::nullopt;
    std::vector<std::string> lines = linesAt(f);
    if (lines.size() > maxLines(f)) return std::nullopt;
    return lines;
  };
  TFont f = font;
  while (true) {
    if (auto lines = linesFitting(f)) return {std::move(*lines), f, false};
    if (f.SizePt - kStepPt < kMinLegiblePt - kToleranceMm) break;
    f.SizePt -= kStepPt;
  }
  // At the smallest type a word wider than the box breaks where it overflows; what is left
  // past the box's last line goes, and the mark shows it.
  TFittedText fitted{linesAt(f), f, false};
  const std::size_t shown = maxLines(f);
  if (fitted.Lines.size() > shown) {
    fitted.Lines.resize(shown);
    fitted.Cut = true;
  }
  if (fitted.Cut || metrics.WidthMm(fitted.Lines.back(), f) > widthMm + kToleranceMm) {
    fitted.Lines.back() = WithMark(fitted.Lines.back(), mark, widthMm, f, metrics);
    fitted.Cut = true;
  }
  return fitted;
}

TText FittedTextItem(const TFittedText& fitted, const TRectMm& rect, THorizontalAlign hAlign,
                     TVerticalAlign vAlign, TColor color) {
  return TText{rect, fitted.Text(), fitted.Font, hAlign, vAlign, color, fitted.Lines.size() > 1};
}

}  // namespace vexa::reports::page
