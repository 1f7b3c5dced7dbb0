#pragma once

#include <string>
#include <string_view>

namespace vexa::xml {

// A text written anew from a document (a fix, a conversion, the formatter) with the line ends of
// the text it replaces: the original's line break (CR LF, LF or CR, the first one found) in every
// place of the rewritten text's own, and a last line break exactly when the original ends with
// one. An original without any line break keeps the rewritten text's breaks.
std::string KeepLineEnds(std::string_view original, std::string rewritten);

// The line breaks of KeepLineEnds alone: rewritten with lineBreak (an original's first line
// break) in every place of its own; an empty lineBreak keeps rewritten's breaks.
std::string KeepLineBreak(std::string_view lineBreak, std::string rewritten);

// The first line break of text (CR LF, LF or CR); empty when it has none.
std::string_view FirstLineBreak(std::string_view text);

}  // namespace vexa::xml
