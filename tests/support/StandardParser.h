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

}  // namespace vexa::test
