#pragma once

#include <string>
#include <string_view>

namespace vexa::cryptography {

// The two byte forms in which a text is digested.
enum class TEncoding {
  // The program's ANSI code page (Windows-1252), in which TISS files are read and written;
  // characters it lacks become '?'.
  Ansi,
  Utf8,
};

class TCryptography {
 public:
  TCryptography() = delete;

  // The MD5 digest (RFC 1321) of the bytes of a UTF-8 text in encoding, as 32 lower-case
  // hexadecimal digits.
  static std::string MD5(std::string_view text, TEncoding encoding);
};

}  // namespace vexa::cryptography
