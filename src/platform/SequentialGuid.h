#pragma once

#include <string>

namespace vexa::platform {

// A new GUID in braced upper-case text form. Its first twelve hex digits are the creation time
// in milliseconds and the rest is random, so ids made in a later millisecond sort after
// earlier ones. Safe to call from any thread.
std::string NewSequentialGuid();

}  // namespace vexa::platform
