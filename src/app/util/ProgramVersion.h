#pragma once

#include "platform/ProgramVersion.h"

// The running version of the program: the status bar shows it, the usage log and the crash
// reports send it, and the update check compares the published versions with it.
namespace zelvano {

inline constexpr const char* kVersaoSistema = vexa::platform::kProgramVersion;

}  // namespace zelvano
