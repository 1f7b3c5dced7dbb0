#pragma once

#include <string>
#include <string_view>

// The program's "ANSI code page": Windows-1252 on every platform. Files are read and written in
// it, and text inside the program is UTF-8. The five bytes that Windows-1252 leaves unassigned
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value, so every byte
// round-trips.
namespace vexa::platform::windows1252 {

// The character that stands for anything the code page cannot represent.
inline constexpr char kSubstitute = '?';

// True when no byte is above 0x7F: such text has the same bytes in Windows-1252 and in UTF-8.
bool IsAscii(std::string_view bytes);

// Decodes Windows-1252 bytes into UTF-8. Never fails.
std::string ToUtf8(std::string_view bytes);
// The same for bytes that are no longer needed: ASCII text, the usual case, is handed back
// without a copy.
std::string ToUtf8(std::string&& bytes);

// The byte of a code point, or kSubstitute when the code page lacks it.
char Encode(char32_t codePoint);

// True for the characters of the five unassigned bytes (U+0081, U+008D, U+008F, U+0090,
// U+009D): decoders that keep to the code page itself refuse those bytes.
bool IsUnassigned(char32_t codePoint);

// Encodes UTF-8 text into Windows-1252. Characters the code page lacks, and bytes that are not
// valid UTF-8, become kSubstitute (one per character or per invalid byte).
std::string FromUtf8(std::string_view utf8);

// The same, but with U+0080-U+009F as their own bytes, as ISO-8859-1 has them: ISO-8859-1
// wherever it has the character, Windows-1252's byte for its other characters (the euro, the
// curly quotes, the dashes...), kSubstitute for the rest. The bytes in which TISS hashes take
// the "ISO-8859-1" digest.
std::string FromUtf8AsLatin1(std::string_view utf8);

// UTF-8 text as it comes back after a trip through the code page: what a file written by the
// program will hold when read again.
std::string Substitute(std::string_view utf8);

}  // namespace vexa::platform::windows1252
