#pragma once

#include <memory>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace vexa::cryptography {

// The two byte forms in which a text is digested.
enum class TEncoding {
  // ISO-8859-1, as the TISS standard asks, with Windows-1252's bytes for the characters it has
  // beyond ISO-8859-1 (the text of a file read in Windows-1252 keeps its bytes); characters
  // neither has become '?'.
  Ansi,
  Utf8,
};

// An MD5 digest (RFC 1321) fed piece by piece with UTF-8 text, of its bytes in encoding; the
// pieces must not split a character.
class TMd5Digest {
 public:
  explicit TMd5Digest(TEncoding encoding);
  ~TMd5Digest();
  TMd5Digest(const TMd5Digest&) = delete;
  TMd5Digest& operator=(const TMd5Digest&) = delete;

  void Add(std::string_view text);
  // The digest of everything added, as 32 lower-case hexadecimal digits; ends the digest.
  std::string Hex();

 private:
  TEncoding FEncoding;
  evp_md_ctx_st* FContext;
};

class TCryptography {
 public:
  TCryptography() = delete;

  // The MD5 digest (RFC 1321) of the bytes of a UTF-8 text in encoding, as 32 lower-case
  // hexadecimal digits.
  static std::string MD5(std::string_view text, TEncoding encoding);
};

}  // namespace vexa::cryptography
