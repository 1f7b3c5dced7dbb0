#pragma once

#include <filesystem>

#include "support/TempFolder.h"

namespace vexa::test {

// The home and the XDG folders of a test program, in a fresh folder of its own that goes with
// it: no test, nor a tool or window it starts, reads or writes the home of whoever runs the
// tests. A test that needs a per-user file places it under these folders.
class TPrivateHome {
 public:
  TPrivateHome();
  TPrivateHome(const TPrivateHome&) = delete;
  TPrivateHome& operator=(const TPrivateHome&) = delete;

  const std::filesystem::path& Path() const { return FFolder.Path(); }

 private:
  TempFolder FFolder;
};

}  // namespace vexa::test
