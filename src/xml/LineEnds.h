#pragma once

#include <string>
#include <string_view>

namespace vexa::xml {

// A text written anew from a document (a fix, a conversion, the formatter) with the line ends of
// the text it replaces: the original's line break (CR LF, LF or CR, the first one found) in every
// place of the rewritten text's own, and a last line break exactly when the original ends with
// one. An original without any line break keeps the rewritten text's breaks.
std::string KeepLineEnds(std::string_view original, std::string rewritten);

// The first line break of text (CR LF, LF or CR); empty when it has none.
std::string_view FirstLineBreak(std::string_view text);

}  // namespace vexa::xml
