#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "xml/XmlDeclaredEncoding.h"
#include "xml/XmlTextReading.h"

namespace vexa::xml {

enum class TXmlEscapeTarget { Text, AttributeValue };

// Which bytes of a value came from character references, one bit a byte (bit i % 8 of byte
// i / 8); no bits for a value written raw. A CR or LF from a reference is marked in every
// document: a parser reads a raw line break as LF. Characters above ASCII are marked only in a
// value read from a document that declares UTF-8: read in Windows-1252, the character "Ã§"
// read from "&#195;&#167;" and the same characters read from the raw bytes C3 A7 mean
// different things to other systems; read in UTF-8, they keep a reference written as the file
// spelled it.
struct TReferenceMarks {
  std::string_view Bits;
  bool At(std::size_t byte) const {
    return byte / 8 < Bits.size() && (static_cast<unsigned char>(Bits[byte / 8]) >> (byte % 8)) & 1;
  }
  // Marks the bytes [first, last) in bits, which grows to hold them.
  static void Mark(std::string& bits, std::size_t first, std::size_t last);
};

// Where written text goes: the encoding a standard parser reads it in, and the codec the
// program writes its bytes in (WrittenCodec).
struct TXmlTarget {
  // NOLINTNEXTLINE(google-explicit-constructor): an encoding alone is written in Windows-1252.
  TXmlTarget(TDeclaredEncoding encoding = TDeclaredEncoding::Windows1252,
             TTextCodec codec = TTextCodec::Windows1252)
      : Encoding(encoding), Codec(codec) {}
  TDeclaredEncoding Encoding;
  TTextCodec Codec;
};

// The target of a text so read that declares encoding.
inline TXmlTarget TargetOf(TDeclaredEncoding encoding, const TTextReading& reading) {
  return {encoding, WrittenCodec(encoding, reading)};
}

// How a written value reaches a standard parser: its target, and the characters of the value
// that came from references.
struct TXmlSpelling {
  TXmlTarget Target{};
  TReferenceMarks Marks{};
};

// Appends value with its markup characters as references. In text a line break (CR LF, CR or
// LF) is one LF, but for a CR or LF that came from a reference, which stays one; in an
// attribute value every CR, LF, tab and double quote is a reference. The other characters are
// appended as AppendCarried writes them.
void AppendEscaped(std::string& out, std::string_view value, TXmlEscapeTarget target,
                   const TXmlSpelling& spelling = {});

// Appends text (no markup in it), writing as a numeric character reference each character
// that a parser obeying the target's encoding would not read as the program does once the text
// is written in the target's codec. Written in UTF-8, text is appended as it is, but for the
// characters that came from references, which stay references. Written in
// Windows-1252: under UTF-8, a character that came from a reference and one that is not part of
// a UTF-8 sequence of such bytes; in US-ASCII, every character above 0x7F; in ISO-8859-1,
// Windows-1252 and an encoding the program does not know, a character the code page lacks, and
// under a decoder that refuses them the characters of its unassigned bytes. Marks are those of
// the value that text starts at offset of.
void AppendCarried(std::string& out, std::string_view text, TXmlTarget target,
                   TReferenceMarks marks = {}, std::size_t offset = 0);

// True when AppendCarried tells a character read from a reference from the same raw bytes (under
// UTF-8), so that a reader of a text for that target marks references above ASCII
// (TReferenceMarks).
bool NeedsReferenceMarks(TXmlTarget target);

// The offset of the first character of text that AppendCarried writes anew; npos when none is.
std::size_t UncarriedAt(TXmlTarget target, std::string_view text);
// True when AppendCarried appends text unchanged.
inline bool Carries(TXmlTarget target, std::string_view text) {
  return UncarriedAt(target, text) == std::string_view::npos;
}

}  // namespace vexa::xml
