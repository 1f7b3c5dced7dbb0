/*
 * Carries the line ends of one text over to another: KeepLineEnds takes the original's first
 * break, lets KeepLineBreak put it in, then adds or strips the final one.
 */
#include "xml/LineEnds.h"

namespace vexa::xml {

std::string_view FirstLineBreak(std::string_view text) {
  const std::size_t at = text.find_first_of("\r\n");
  if (at == std::string_view::npos) return {};
  // The results view literals, not text, so they outlive it.
  if (text[at] == '\n') return "\n";
  return at + 1 < text.size() && text[at + 1] == '\n' ? "\r\n" : "\r";
}

namespace {

bool EndsWithLineBreak(std::string_view text) {
  return !text.empty() && (text.back() == '\n' || text.back() == '\r');
}

// Every line break of text (CR LF, LF or CR) written as lineBreak.
std::string WithLineBreaks(std::string_view text, std::string_view lineBreak) {
  std::string out;
  // Leaves room for growth from LF to CR LF: 1600 bytes reserve 1700.
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t next = text.find_first_of("\r\n", at);
    if (next == std::string_view::npos) {
      out.append(text.substr(at));
      break;
    }
    out.append(text.substr(at, next - at));
    out.append(lineBreak);
    // CR LF is stepped over as one break; taken singly it would come out as two.
    at = next + (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n' ? 2 : 1);
  }
  return out;
}

}  // namespace

std::string KeepLineBreak(std::string_view lineBreak, std::string rewritten) {
  const std::string_view own = FirstLineBreak(rewritten);
  if (lineBreak.empty() || own.empty() || own == lineBreak) return rewritten;
  return WithLineBreaks(rewritten, lineBreak);
}

std::string KeepLineEnds(std::string_view original, std::string rewritten) {
  const std::string_view lineBreak = FirstLineBreak(original);
  if (lineBreak.empty()) return rewritten;
  rewritten = KeepLineBreak(lineBreak, std::move(rewritten));
  // With original "a\r\nb" and rewritten "x\ny\n", the breaks become CR LF and the last is then
  // stripped, leaving "x\r\ny".
  const bool wanted = EndsWithLineBreak(original);
  if (wanted && !EndsWithLineBreak(rewritten)) {
    rewritten.append(lineBreak);
  } else if (!wanted) {
    while (EndsWithLineBreak(rewritten)) rewritten.pop_back();
  }
  return rewritten;
}

}  // namespace vexa::xml
