#pragma once

#include <functional>
#include <string>

#include "platform/DesktopOpen.h"

namespace vexa::platform::qt {

// OpenWithDefaultProgram on a worker: the window's thread never waits for the desktop's answer;
// done gets the outcome on the application's thread.
void OpenWithDefaultProgramLater(std::string target, std::function<void(TDesktopOpen)> done);

}  // namespace vexa::platform::qt
