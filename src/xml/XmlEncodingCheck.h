#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "xml/XmlTextPositions.h"
#include "xml/XmlTextReading.h"

// Where a document's bytes contradict the encoding that its XML declaration names. The program
// reads a file as UTF-8 where its bytes are UTF-8 under a UTF-8 declaration, and in Windows-1252
// under another (XmlTextReading); a standard parser obeys the declaration and refuses a file whose
// bytes are not in the encoding declared.
namespace vexa::xml {

// Each such place of a UTF-8 document text (the program's reading of a file's bytes, as reading
// tells), in Portuguese, at its line and column: in a text that declares UTF-8 or no encoding,
// each byte of the file that started no UTF-8 character, found in the text while its characters
// above ASCII are the file's (StrayByteOffsets); in one that declares US-ASCII, each character
// above 0x7F; in one read in Windows-1252 that declares it by a name whose decoder refuses the
// code page's unassigned bytes, each of those; the declared name of an encoding that the program
// does not know; the start of a text read from UTF-16 or UTF-32, which the program does not write.
// A refused byte is a finding of its own for the first kListedRepeats of them, and the rest one
// finding more that counts them (RepeatedFindings). Nothing for a text whose bytes agree with its
// declaration. One pass over the text (two with stray bytes), and one walk for the lines and
// columns.
std::vector<TXmlTextError> EncodingContradictions(std::string_view text,
                                                  const TTextReading& reading = {});

// The first of them.
std::optional<TXmlTextError> EncodingContradiction(std::string_view text,
                                                   const TTextReading& reading = {});

}  // namespace vexa::xml
