#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "xml/XmlDeclaredEncoding.h"

namespace vexa::xml {

enum class TXmlEscapeTarget { Text, AttributeValue };

// Which bytes of a value came from character references, one bit a byte (bit i % 8 of byte
// i / 8); no bits for a value written raw. Only a value read from a document whose encoding
// is not the program's has them: there the character "Ã§" read from "&#195;&#167;" and the
// same characters read from the raw bytes C3 A7 mean different things to other systems.
struct TReferenceMarks {
  std::string_view Bits;
  bool At(std::size_t byte) const {
    return byte / 8 < Bits.size() && (static_cast<unsigned char>(Bits[byte / 8]) >> (byte % 8)) & 1;
  }
  // Marks the bytes [first, last) in bits, which grows to hold them.
  static void Mark(std::string& bits, std::size_t first, std::size_t last);
};

// How a written value reaches a standard parser: the encoding it obeys, and the characters of
// the value that came from references.
struct TXmlSpelling {
  TDeclaredEncoding Encoding = TDeclaredEncoding::Windows1252;
  TReferenceMarks Marks{};
};

// Appends value with its markup characters as references; a line break (CR LF, CR or LF) is
// one LF in text and one "&#xA;" in an attribute value, where quotes and tabs are references
// too. The other characters are appended as AppendCarried writes them.
void AppendEscaped(std::string& out, std::string_view value, TXmlEscapeTarget target,
                   const TXmlSpelling& spelling = {});

// Appends text (no markup in it), writing as a numeric character reference each character
// that a parser obeying the encoding would not read as the program does once the text is
// written in Windows-1252: in UTF-8, a character that came from a reference and one that is
// not part of a UTF-8 sequence of such bytes (the raw bytes of a UTF-8 file are); in US-ASCII,
// every character above 0x7F. In Windows-1252, and in an encoding the program does not know,
// text is appended as it is. Marks are those of the value that text starts at offset of.
void AppendCarried(std::string& out, std::string_view text, TDeclaredEncoding encoding,
                   TReferenceMarks marks = {}, std::size_t offset = 0);

// True when a parser obeying the encoding reads every character as the program writes it: no
// character is ever written anew (Windows-1252, and an encoding the program does not know).
bool ReadsAsWritten(TDeclaredEncoding encoding);

// The offset of the first character of text that AppendCarried writes anew; npos when none is.
std::size_t UncarriedAt(TDeclaredEncoding encoding, std::string_view text);
// True when AppendCarried appends text unchanged.
inline bool Carries(TDeclaredEncoding encoding, std::string_view text) {
  return UncarriedAt(encoding, text) == std::string_view::npos;
}

}  // namespace vexa::xml
