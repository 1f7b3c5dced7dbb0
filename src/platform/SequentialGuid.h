#pragma once

#include <cstdint>
#include <string>

namespace vexa::platform {

// A GUID whose first twelve hex digits are the creation time in milliseconds and the rest
// random, so that ids made in a later millisecond sort after earlier ones. Kept as its 128 bits;
// the text form is made when asked for. Safe to make on any thread.
class TSequentialGuid {
 public:
  static TSequentialGuid New();
  // The braced upper-case text form, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
  std::string Text() const;

 private:
  uint64_t FHigh = 0;
  uint64_t FLow = 0;
};

// A new GUID in its text form.
std::string NewSequentialGuid();

}  // namespace vexa::platform
