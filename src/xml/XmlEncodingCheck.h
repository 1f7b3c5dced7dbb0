#pragma once

#include <optional>
#include <string_view>

#include "xml/XmlTextPositions.h"
#include "xml/XmlTextReading.h"

// Where a document's bytes contradict the encoding that its XML declaration names. The program
// reads a file in Windows-1252 unless its bytes agree with a UTF-8 declaration
// (XmlTextReading); a standard parser obeys the declaration and refuses a file whose bytes are
// not in the encoding declared.
namespace vexa::xml {

// The first such place of a UTF-8 document text (the program's reading of a file's bytes, as
// reading tells), in Portuguese, at its line and column: the first byte that starts no UTF-8
// character in a text that declares UTF-8 or no encoding, the first byte above 0x7F in one that
// declares US-ASCII, the declared name of an encoding that the program does not know. Nothing for a
// text whose bytes agree with its declaration. One pass over the text; only a place found is walked
// to again for its line and column.
std::optional<TXmlTextError> EncodingContradiction(std::string_view text,
                                                   TTextReading reading = {});

}  // namespace vexa::xml
