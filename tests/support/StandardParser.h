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
};

TStandardReading ReadAsStandardParser(std::string_view bytes, std::string_view localName);

enum class TDigestEncoding { Iso88591, Utf8 };

// The hash of a TISS file's text as another system computes it from libxml2's reading: the MD5
// (lower-case hex) of the texts of the elements that hold no element, in document order, before
// the epilogue, in the encoding given; line breaks inside them CR LF when the bytes hold any
// CR LF. Empty when libxml2 refuses the bytes, or in ISO-8859-1 when a text holds a character
// above U+00FF.
std::string StandardHash(std::string_view bytes, TDigestEncoding encoding);

}  // namespace vexa::test
