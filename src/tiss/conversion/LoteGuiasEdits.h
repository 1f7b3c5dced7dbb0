#pragma once

#include "tiss/model/BindingInterfaces.h"

// The edits of a guide batch that some steps of the chain make on their target file, besides
// the version. Each visits the guides of the batch; an element that is absent is skipped.
namespace vexa::tiss::conversion {

// Council codes of the professionals (the consultation's executant, the SP/SADT requester when
// the guide has its request data, every team member of the SP/SADT, hospitalisation and fees
// procedures), the dental guide having none: one-character codes get a leading "0" ("6"
// becomes "06"). An empty code stays empty: "00" is no council.
void WriteConselhosWithTwoDigits(binding::IMensagemTiss& mensagem);

// The same codes back as plain integers ("06" becomes "6"); an empty code stays empty.
// EXmlConversionError naming the code and the guide for a code that is not an integer.
void WriteConselhosAsIntegers(binding::IMensagemTiss& mensagem);

// The item numbers (sequencialItem, the first child of the item), from 1 in every guide: the
// procedures and then the other expenses of SP/SADT and hospitalisation guides, the
// procedures of fees and dental guides. An existing number is overwritten.
void WriteItemNumbers(binding::IMensagemTiss& mensagem);

}  // namespace vexa::tiss::conversion
