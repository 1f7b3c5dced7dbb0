#pragma once

#include <string>
#include <string_view>

#include "xml/XmlDeclaredEncoding.h"

// How a document's bytes become the program's UTF-8 text, and how that text becomes bytes again.
// A file that declares UTF-8 (or nothing) and whose bytes are all UTF-8 is read as UTF-8; every
// other file in Windows-1252, the program's code page. The reading travels with the text to
// every check and writer, since the text alone cannot tell one from the other.
namespace vexa::xml {

enum class TTextCodec { Windows1252, Utf8 };

struct TTextReading {
  TTextCodec Codec = TTextCodec::Windows1252;
  // The bytes began with UTF-8's byte-order mark, which the text does not hold and the file
  // gets back when written.
  bool ByteOrderMark = false;
  bool operator==(const TTextReading&) const = default;
};

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct TReadText {
  std::string Text;
  TTextReading Reading;
};

// The text of a file's bytes and how they were read.
TReadText ReadText(std::string&& bytes);

// The codec a text so read is written in while its declaration names encoding: UTF-8 only for a
// text read as UTF-8 that still declares UTF-8 (or nothing); Windows-1252 for any other, a text
// read as UTF-8 whose declaration now names ISO-8859-1 included.
TTextCodec WrittenCodec(TDeclaredEncoding encoding, TTextReading reading);

}  // namespace vexa::xml
