#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "xml/XmlDeclaredEncoding.h"
#include "xml/XmlRepeatedFindings.h"

// How a document's bytes become the program's UTF-8 text, and how that text becomes bytes again.
// A file that declares UTF-8 (or nothing) is read as UTF-8, each byte of it that starts no UTF-8
// character as its Windows-1252 character; every other file in Windows-1252, the program's code
// page; a file that begins with a UTF-16 or UTF-32 byte-order mark in that encoding, which the
// program reads but never writes. The reading travels with the text to every check and writer,
// since the text alone cannot tell one from the other.
namespace vexa::xml {

enum class TTextCodec { Windows1252, Utf8 };

// The encodings the program tells by their byte-order marks and reads, without writing them.
enum class TWideEncoding { None, Utf16LE, Utf16BE, Utf32LE, Utf32BE };

// The characters of a text read as UTF-8 that came from stray bytes (bytes that start no UTF-8
// character): how many, and the first of them as many as the check lists, each by its ordinal
// among the text's characters above ASCII; and the count and a digest of those characters in
// order. They describe the file as read, and so any text whose characters above ASCII are those
// of the file in the same order: the formatter and the tree's writer keep them so (a reference in
// a text value stays one), and so does an edit in ASCII. The same size whatever the strays.
struct TStrayBytes {
  TRepeatedPlaces Ordinals{};
  std::size_t AboveAscii = 0;
  std::uint64_t Digest = 0;
  bool operator==(const TStrayBytes&) const = default;
};

struct TTextReading {
  TTextCodec Codec = TTextCodec::Windows1252;
  // The bytes began with UTF-8's byte-order mark, which the text does not hold and the file
  // gets back when written.
  bool ByteOrderMark = false;
  // The encoding of the bytes when their mark named UTF-16 or UTF-32: the text is theirs, read
  // as UTF-8 text is.
  TWideEncoding Wide = TWideEncoding::None;
  // Read as UTF-8: the characters read from stray bytes (StrayByteOffsets).
  TStrayBytes StrayBytes{};
  bool operator==(const TTextReading&) const = default;
};

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct TReadText {
  std::string Text;
  TTextReading Reading;
};

// The text of a file's bytes and how they were read.
TReadText ReadText(std::string&& bytes);

// The offsets in text, in order, of the characters read from stray bytes (the first of them, as
// the reading keeps them, and how many), when text holds the characters above ASCII of the text
// as read in their order (the text as read, reformatted, or edited in ASCII only); none for any
// other text, which is written whole in UTF-8. One pass over text when the reading has stray
// bytes, none otherwise.
TRepeatedPlaces StrayByteOffsets(std::string_view text, const TTextReading& reading);

// The name and the byte-order mark (as hexadecimal bytes, "FF FE") of a wide encoding.
struct TWideEncodingName {
  std::string_view Name;
  std::string_view Mark;
};
TWideEncodingName NameOf(TWideEncoding encoding);

// The codec a text so read is written in while its declaration names encoding: UTF-8 only for a
// text read as UTF-8 that still declares UTF-8 (or nothing); Windows-1252 for any other, a text
// read as UTF-8 whose declaration now names ISO-8859-1 included.
TTextCodec WrittenCodec(TDeclaredEncoding encoding, const TTextReading& reading);

}  // namespace vexa::xml
