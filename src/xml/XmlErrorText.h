#pragma once

#include <string>

namespace vexa::xml {

// A reason of the XML parser (expat) or of the schema check (libxml2) in Portuguese, as a clerk
// reads it: element names, values, expected elements and positions are kept as they were
// written; a reason that no pattern knows is returned as it is.
std::string XmlErrorText(const std::string& reason);

}  // namespace vexa::xml
