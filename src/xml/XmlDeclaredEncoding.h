#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vexa::xml {

// The encoding a standard parser reads a document in: the one its XML declaration names. The
// program reads a file in UTF-8 when it declares UTF-8 or nothing, and in Windows-1252 otherwise
// (XmlTextReading); this tells what other systems will read.
enum class TDeclaredEncoding {
  Utf8,         // UTF-8, or no encoding declared
  Windows1252,  // ISO-8859-1 or Windows-1252: every byte is one character, as the program reads
  // Windows-1252 read by a decoder that refuses the five bytes the code page leaves unassigned
  // (0x81, 0x8D, 0x8F, 0x90, 0x9D): every other byte is one character, as the program reads
  Windows1252Strict,
  Ascii,    // US-ASCII: only bytes below 0x80 are characters
  Unknown,  // any other encoding, or a name libxml2 does not know
};

struct TEncodingDeclaration {
  TDeclaredEncoding Encoding = TDeclaredEncoding::Utf8;
  // Whether the XML declaration has an encoding; Name and NameOffset tell it as written.
  bool Declared = false;
  std::string_view Name;
  std::size_t NameOffset = 0;
};

// The encoding a name stands for, as libxml2 looks it up (its own names, then its decoders,
// each classified by what it decodes): every alias libxml2 reads as ISO-8859-1 ("latin1",
// "ISO8859_1", "CP819"...) is Windows1252, as Windows-1252 is where its decoder reads every
// byte; a decoder of Windows-1252 that refuses its unassigned bytes is Windows1252Strict.
TDeclaredEncoding EncodingNamed(std::string_view name);

// The encoding of a document text (its bytes, or the program's UTF-8 of them: the declaration
// is ASCII in both), read from an XML declaration at its very start. A text without one, or
// whose declaration names no encoding, is UTF-8.
TEncodingDeclaration DeclaredEncoding(std::string_view xml);

// The text with an XML declaration that names encoding: the name declared replaced; the encoding
// added to a declaration that names none, after its version; a declaration, on a line of its
// own, put before a text without one.
std::string DeclaringEncoding(std::string_view xml, std::string_view encoding);

}  // namespace vexa::xml
