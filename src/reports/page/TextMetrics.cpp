#include "reports/page/TextMetrics.h"

namespace vexa::reports::page {
namespace {

// Length in bytes of the UTF-8 sequence that starts with lead.
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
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
    // A word wider than the whole line is cut where it overflows.
    while (!fits(rest)) {
      std::size_t cut = 0;
      while (cut < rest.size()) {
        const std::size_t next = cut + SequenceLength(static_cast<unsigned char>(rest[cut]));
        if (!fits(rest.substr(0, next)) && cut > 0) break;
        cut = next;
      }
      lines.emplace_back(rest.substr(0, cut));
      rest.remove_prefix(std::min(cut, rest.size()));
    }
    line = rest;
  }
  lines.push_back(line);
}

}  // namespace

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
