#include "reports/page/TextMetrics.h"

#include <algorithm>

namespace vexa::reports::page {
namespace {

// The first place at or after offset where a UTF-8 character starts (the text's end past it).
std::size_t CharacterStart(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  while (offset < text.size() && (static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80) {
    ++offset;
  }
  return offset;
}

// Appends the lines of one paragraph (a text without line breaks).
void WrapParagraph(std::string_view paragraph, double widthMm, const TFont& font,
                   const ITextMetrics& metrics, std::vector<std::string>& lines) {
  std::string line;
  std::size_t position = 0;
  auto fits = [&](std::string_view text) {
    return metrics.WidthMm(text, font) <= widthMm + kWidthToleranceMm;
  };
  while (position < paragraph.size()) {
    // The next word with the blanks before it.
    std::size_t end = position;
    while (end < paragraph.size() && paragraph[end] == ' ') ++end;
    while (end < paragraph.size() && paragraph[end] != ' ') ++end;
    const std::string_view word = paragraph.substr(position, end - position);
    position = end;
    if (fits(line + std::string(word))) {
      line += word;
      continue;
    }
    std::string_view rest = word;
    if (!line.empty()) {
      lines.push_back(line);
      line.clear();
      while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    }
    // A word wider than the whole line is cut where it overflows, one character at least.
    for (std::size_t cut; (cut = FittingPrefix(rest, fits)) < rest.size();) {
      cut = std::max(cut, CharacterStart(rest, 1));
      lines.emplace_back(rest.substr(0, cut));
      rest.remove_prefix(cut);
    }
    line = rest;
  }
  lines.push_back(line);
}

}  // namespace

std::size_t FittingPrefix(std::string_view text,
                          const std::function<bool(std::string_view)>& fits) {
  // Doubling, from one character, until a prefix does not fit or the whole text does...
  std::size_t fitting = 0;
  std::size_t overflowing = text.size() + 1;
  for (std::size_t probe = CharacterStart(text, 1);; probe = CharacterStart(text, 2 * probe)) {
    if (!fits(text.substr(0, probe))) {
      overflowing = probe;
      break;
    }
    fitting = probe;
    if (probe == text.size()) return fitting;
  }
  // ...then halving the span between what fits and what does not.
  while (true) {
    std::size_t probe = CharacterStart(text, fitting + (overflowing - fitting) / 2);
    if (probe <= fitting || probe >= overflowing) probe = CharacterStart(text, fitting + 1);
    if (probe >= overflowing) return fitting;
    (fits(text.substr(0, probe)) ? fitting : overflowing) = probe;
  }
}

std::vector<std::string> WrapText(std::string_view text, double widthMm, const TFont& font,
                                  const ITextMetrics& metrics) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    std::string_view paragraph =
        text.substr(start, end == std::string_view::npos ? text.npos : end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    WrapParagraph(paragraph, widthMm, font, metrics, lines);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace vexa::reports::page
