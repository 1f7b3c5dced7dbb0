/*
 * Turns byte offsets into lines and columns, and back, by walking one frontier through the text.
 * FByte and FPoint describe the same place and move together, over whole runs of plain characters
 * where possible and byte by byte elsewhere. A question about an earlier place first tries to step
 * back on the line, then restarts from FFirstByte and FFirstPoint, the pair saved when earlier
 * text was last forgotten.
 */
#include "xml/XmlTextPositions.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "platform/Utf8.h"

namespace vexa::xml {
namespace {

bool IsLineBreak(char c) {
  return c == '\n' || c == '\r';
}

// A character of one byte that is no line break: it only moves the column.
bool IsPlain(char c) {
  return static_cast<unsigned char>(c) < 0x80 && !IsLineBreak(c);
}

// The end of the run of plain characters from `at`, at most `end`. Most of a document is such
// runs, so they are skipped eight bytes at a time.
std::size_t PlainRunEnd(std::string_view text, std::size_t at, std::size_t end) {
  constexpr uint64_t kOnes = 0x0101010101010101;
  constexpr uint64_t kHighBits = 0x8080808080808080;
  // Nonzero when a byte of word equals byte.
  const auto holds = [](uint64_t word, char byte) {
    // A byte equal to the one sought becomes zero in x, and subtracting one from it borrows into
    // its high bit. A borrow can also mark the byte above a match, so only zero or nonzero is
    // meaningful, not which bit.
    const uint64_t x = word ^ (kOnes * static_cast<unsigned char>(byte));
    return (x - kOnes) & ~x & kHighBits;
  };
  // Needs at <= end, since the unsigned difference would wrap otherwise.
  while (end - at >= sizeof(uint64_t)) {
    uint64_t word;
    std::memcpy(&word, text.data() + at, sizeof word);
    if ((word & kHighBits) | holds(word, '\n') | holds(word, '\r')) break;
    at += sizeof word;
  }
  while (at < end && IsPlain(text[at])) ++at;
  return at;
}

}  // namespace

void TTextPositions::StepByte() {
  const auto c = static_cast<unsigned char>(FText[FByte++]);
  if (c >= 0x80) {
    // A lead byte starts a character; the bytes that continue it add nothing.
    if (!platform::utf8::IsContinuation(c)) {
      ++FPoint.CharOffset;
      ++FPoint.Column;
    }
    return;
  }
  ++FPoint.CharOffset;
  if (c == '\r' || (c == '\n' && (FByte < 2 || FText[FByte - 2] != '\r'))) {
    ++FPoint.Line;
    FPoint.Column = 1;
  } else if (c != '\n') {
    ++FPoint.Column;
  }
}

bool TTextPositions::SkipPlainRun(std::size_t end) {
  const std::size_t runEnd = PlainRunEnd(FText, FByte, end);
  // Plain characters take one byte each, so one difference serves bytes, columns and code points.
  const auto characters = static_cast<int64_t>(runEnd - FByte);
  FPoint.Column += characters;
  FPoint.CharOffset += characters;
  FByte = runEnd;
  return characters > 0;
}

void TTextPositions::StepCharacters(std::size_t plainUpTo) {
  if (!SkipPlainRun(plainUpTo)) StepByte();
  while (FByte < FText.size() &&
         platform::utf8::IsContinuation(static_cast<unsigned char>(FText[FByte]))) {
    ++FByte;
  }
}

bool TTextPositions::StepBackOnTheLine(std::size_t byteOffset) {
  int64_t characters = 0;
  for (std::size_t at = byteOffset; at < FByte; ++at) {
    const auto c = static_cast<unsigned char>(FText[at]);
    // The column on an earlier line can't be had by subtraction; nothing has been changed yet, so
    // the caller can restart.
    if (IsLineBreak(static_cast<char>(c))) return false;
    if (!platform::utf8::IsContinuation(c)) ++characters;
  }
  FByte = byteOffset;
  FPoint.Column -= characters;
  FPoint.CharOffset -= characters;
  return true;
}

void TTextPositions::ForgetBeforeFrontier() {
  FFirstByte = FByte;
  FFirstPoint = FPoint;
}

void TTextPositions::Restart(std::size_t byteOffset) {
  if (byteOffset < FFirstByte) throw std::logic_error("a place in the text already let go");
  FByte = FFirstByte;
  FPoint = FFirstPoint;
}

TTextPoint TTextPositions::At(std::size_t byteOffset) {
  byteOffset = std::min(byteOffset, FText.size());
  // FFirstByte is tested first because stepping back would read text that may be gone.
  if (byteOffset < FByte && (byteOffset < FFirstByte || !StepBackOnTheLine(byteOffset))) {
    Restart(byteOffset);
  }
  while (FByte < byteOffset) {
    if (!SkipPlainRun(byteOffset)) StepByte();
  }
  return FPoint;
}

std::size_t TTextPositions::ByteOffsetOf(int64_t line, int64_t column) {
  column = std::max<int64_t>(column, 1);
  if (line < FPoint.Line || (line == FPoint.Line && column < FPoint.Column)) {
    if (line < FFirstPoint.Line || (line == FFirstPoint.Line && column < FFirstPoint.Column)) {
      throw std::logic_error("a place in the text already let go");
    }
    Restart(FFirstByte);
  }
  while (FByte < FText.size() &&
         (FPoint.Line < line || (FPoint.Column < column && !IsLineBreak(FText[FByte])))) {
    // On the line, no plain character past the column.
    StepCharacters(
        FPoint.Line < line
            ? FText.size()
            : std::min(FText.size(), FByte + static_cast<std::size_t>(column - FPoint.Column)));
  }
  return FByte;
}

TXmlTextError TTextPositions::ErrorAt(std::size_t byteOffset, std::string reason) {
  // An offset already let go throws here, before its line is read.
  const TTextPoint point = At(byteOffset);
  return {std::move(reason), std::string(SourceLineAt(byteOffset)),
          point.Line,        point.Column,
          point.CharOffset,  {}};
}

std::string_view TTextPositions::SourceLineAt(std::size_t byteOffset) const {
  byteOffset = std::min(byteOffset, FText.size());
  // In a very long line with nothing forgotten, offset 5000 gives begin 4488 and highest 5512.
  const std::size_t lowest =
      std::max(NeededFrom(), byteOffset > kMaxSourceText / 2 ? byteOffset - kMaxSourceText / 2 : 0);
  std::size_t begin = byteOffset;
  while (begin > lowest && !IsLineBreak(FText[begin - 1])) --begin;
  const std::size_t highest = std::min(FText.size(), begin + kMaxSourceText);
  std::size_t end = byteOffset;
  while (end < highest && !IsLineBreak(FText[end])) ++end;
  // A cut must not split a character.
  while (begin < end && platform::utf8::IsContinuation(static_cast<unsigned char>(FText[begin]))) {
    ++begin;
  }
  // If end falls inside a character, it moves back to that character's lead byte, leaving the
  // whole character out.
  while (end < FText.size() && end > begin &&
         platform::utf8::IsContinuation(static_cast<unsigned char>(FText[end]))) {
    --end;
  }
  return FText.substr(begin, end - begin);
}

}  // namespace vexa::xml
