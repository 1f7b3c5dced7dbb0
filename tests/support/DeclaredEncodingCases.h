#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Files.h"
#include "xml/XmlDeclaredEncoding.h"

// The 4.01.00 consultation batch of the fixtures, with another XML declaration (or none) and
// another professional's name, as bytes of a file: the cases of bytes that agree with the
// declaration and that contradict it.
namespace vexa::test {

inline constexpr std::string_view kUtf8Declaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";
inline constexpr std::string_view kLatin1Declaration =
    R"(<?xml version="1.0" encoding="ISO-8859-1"?>)";

// The name starts at line 42, column 39 of the file with a declaration (line 41 without one).
inline std::string ConsultaDeclaring(std::string_view declaration, std::string_view nome) {
  std::string bytes = platform::ReadRegularFile(std::filesystem::path(ZEZ_FIXTURES_DIR) / "tiss" /
                                                "4.01.00" / "consulta.xml");
  bytes.replace(bytes.find("Paulo Lima"), 10, nome);
  const std::size_t end = bytes.find("?>") + 2;
  bytes.replace(0, declaration.empty() ? end + 1 : end, declaration);
  return bytes;
}

// Encoding names, each read by xmllint as the family it is here. The printable ASCII reads as
// itself under every family; the Latin-1 letters (bytes 0xA0 to 0xFF) read as in Windows-1252
// only under its two families, of which only the strict one refuses the code page's unassigned
// bytes; "Ç" in UTF-8 reads as "Ç" only under UTF-8; ASCII refuses every byte
// above 0x7F. A name of another encoding reads the printable ASCII otherwise (or refuses it), or
// has bytes that tell it from all three: what xmllint reads them as, or nothing where it refuses
// bytes that Windows-1252 reads.
struct TEncodingNameCase {
  const char* Name;
  xml::TDeclaredEncoding Encoding;
  std::string_view Bytes = {};
  const char* Reading = nullptr;
};

namespace encoding_names {
using enum xml::TDeclaredEncoding;

// clang-format off
inline constexpr TEncodingNameCase kCases[] = {
    {"ISO-8859-1", Windows1252},
    {"ISO8859_1", Windows1252},
    {"latin1", Windows1252},
    {"Latin-1", Windows1252},
    {"L1", Windows1252},
    {"IBM819", Windows1252},
    {"CP819", Windows1252},
    {"iso-ir-100", Windows1252},
    {"CSISOLATIN1", Windows1252},
    {"windows-1252", Windows1252Strict},
    {"cp1252", Windows1252Strict},
    {"MS-ANSI", Windows1252Strict},
    {"UTF-8", Utf8},
    {"utf8", Utf8},
    {"ISO-IR-193", Utf8},
    {"US-ASCII", Ascii},
    {"ascii", Ascii},
    {"ANSI_X3.4-1968", Ascii},
    {"ISO646-US", Ascii},
    {"IBM367", Ascii},
    {"UTF-16", Unknown},
    {"ISO-8859-15", Unknown, "\xA4", "\xE2\x82\xAC"},
    {"no-such-encoding", Unknown},
    // National 7-bit sets: other letters in place of ASCII's signs.
    {"ISO646-ES", Unknown, "@[]{}", "\xC2\xA7\xC2\xA1\xC2\xBF\xC2\xB0\xC3\xA7"},
    {"ISO646-DK", Unknown, "[\\]{|}", "\xC3\x86\xC3\x98\xC3\x85\xC3\xA6\xC3\xB8\xC3\xA5"},
    // Stateful encodings: ASCII bytes that shift into another set.
    {"UTF-7", Unknown, "+AOk-", "\xC3\xA9"},
    {"UTF-7-IMAP", Unknown, "&AOk-", "\xC3\xA9"},
    {"ISO-2022-KR", Unknown, "\x1B$)C\x0E\x30\x21\x0F", "\xEA\xB0\x80"},
    // Multi-byte encodings that keep ASCII below 0x80.
    {"GB18030", Unknown, "\xA1\xA1", "\xE3\x80\x80"},
    {"BIG5", Unknown, "\xA4\x40", "\xE4\xB8\x80"},
    {"EUC-KR", Unknown, "\xB0\xA1", "\xEA\xB0\x80"},
    {"CP932", Unknown, "\x82\xA0", "\xE3\x81\x82"},
    // Single-byte encodings: other letters above 0x7F (this one lacks 0xA0), or none where
    // Windows-1252 has "€".
    {"TIS-620", Unknown, "\xA1", "\xE0\xB8\x81"},
    {"CP1004", Unknown, "\x80"},
};
// clang-format on

}  // namespace encoding_names

inline constexpr auto& kEncodingNames = encoding_names::kCases;

}  // namespace vexa::test
