#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Places in one UTF-8 document text: byte offsets turned into 1-based lines and columns
// (columns count code points) and back. LF, CR LF and a lone CR each end one line.
namespace vexa::xml {

struct TTextPoint {
  int64_t Line = 1;
  int64_t Column = 1;
  // Code points before the point.
  int64_t CharOffset = 0;
};

// What the library that found an error tells of it besides its English text, so that its
// reason can be worded from its code and names rather than from that text.
struct TXmlErrorCause {
  enum class TSource {
    // Only the text: a refusal of our own, or a library's error whose code is not at hand.
    Text,
    // expat: Code is its XML_Error; Str1 names the innermost open element and Str2 the name
    // written at the error's place (a closing tag's, an entity's, an attribute's).
    Expat,
    // libxml2: Code is its xmlParserErrors, with the error's str1, str2, str3 and int1.
    Libxml2,
  };
  TSource Source = TSource::Text;
  int Code = 0;
  std::optional<std::string> Str1;
  std::optional<std::string> Str2;
  std::optional<std::string> Str3;
  int Int1 = 0;
};

// A finding of a parser or validator at a place in a document text.
struct TXmlTextError {
  std::string Reason;
  // The line of the text that holds the place (cut around the place when very long).
  std::string SrcText;
  int64_t Line = 0;
  int64_t Column = 0;
  // Code points before the place.
  int64_t FilePos = 0;
  TXmlErrorCause Cause;
};

// Walks the text forward as it is asked about later and later places, so that a pass that asks
// in document order costs one walk of the text in all. Asking about an earlier place on the
// same line walks back to it; one on an earlier line starts the walk again from the beginning,
// or from the place where the text before was forgotten. The text must outlive the object.
class TTextPositions {
 public:
  explicit TTextPositions(std::string_view text) : FText(text) {}

  // The place of the character that starts at byteOffset (the size of the text: its end).
  TTextPoint At(std::size_t byteOffset);

  // Byte offset of a line and column; a column past the end of its line gives the line's end,
  // one before the first (a validator's 0 for no column) its start, a line past the last the
  // end of the text.
  std::size_t ByteOffsetOf(int64_t line, int64_t column);

  // An error at byteOffset with its line as source text.
  TXmlTextError ErrorAt(std::size_t byteOffset, std::string reason);

  // The line that holds byteOffset, without its line break. A line longer than
  // kMaxSourceText bytes is cut to that many around byteOffset.
  std::string_view SourceLineAt(std::size_t byteOffset) const;

  static constexpr std::size_t kMaxSourceText = 1024;

  // The last place asked about: no later question walks back before it but one about an
  // earlier place.
  std::size_t Frontier() const { return FByte; }
  // Forgets the places before the frontier: a later question about one raises
  // std::logic_error, and the text before NeededFrom() is never read again, so that it may go.
  void ForgetBeforeFrontier();
  // Where the text that later questions may read begins: the source line of a place at the
  // frontier reaches kMaxSourceText / 2 bytes back from it.
  std::size_t NeededFrom() const { return FFirstByte - std::min(FFirstByte, kMaxSourceText / 2); }

 private:
  void StepByte();
  // Moves over the run of plain characters from here, up to end; false when there is none.
  bool SkipPlainRun(std::size_t end);
  // Moves over such a run up to plainUpTo, or else over one character.
  void StepCharacters(std::size_t plainUpTo);
  // Moves back to an earlier place when no line break lies between; false otherwise.
  bool StepBackOnTheLine(std::size_t byteOffset);

  // Where a walk starts again.
  void Restart(std::size_t byteOffset);

  std::string_view FText;
  std::size_t FByte = 0;
  TTextPoint FPoint;
  std::size_t FFirstByte = 0;
  TTextPoint FFirstPoint;
};

}  // namespace vexa::xml
