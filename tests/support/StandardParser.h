#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vexa::test {

// A file's bytes as another system reads them: libxml2, obeying the encoding the document
// declares (none given by the caller), nothing fetched.
struct TStandardReading {
  bool WellFormed = false;
  // libxml2's first error, when not well formed.
  std::string Error;
  // The text (UTF-8) of every element of the local name asked for, in document order; for a
  // name "@name", the value of every attribute so named.
  std::vector<std::string> Values;
  // What a TISS hash digests: the texts of the elements before the epilogue, one after the
  // other, as libxml2 reads them (UTF-8).
  std::string HashedText;
  // The text of the hash element, empty when there is none.
  std::string Hash;
};

TStandardReading ReadAsStandardParser(std::string_view bytes, std::string_view localName);

enum class TDigestEncoding { Iso88591, Utf8 };

// The TISS hash of a file as another system computes it, apart from the program's code: the MD5
// (lower-case hexadecimal) of the texts libxml2 reads (HashedText), their line breaks CR LF when
// the bytes hold any CR LF (as the program reads them), in the encoding given: ISO-8859-1, with
// Windows-1252's bytes where ISO-8859-1 has no character (the C library's converters), or UTF-8.
// Empty when libxml2 refuses the file or a character has no byte in the encoding.
std::string StandardHash(std::string_view bytes,
                         TDigestEncoding encoding = TDigestEncoding::Iso88591);

}  // namespace vexa::test
