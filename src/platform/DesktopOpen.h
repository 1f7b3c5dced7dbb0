#pragma once

#include <optional>
#include <string>
#include <string_view>

// Handing a file or a web address to the desktop's default program. Only what a user expects to
// be opened passes: a local file or folder that exists, or an http or https address. Any other text
// (other schemes, a file on another host, an address with blanks or control characters) is refused.
namespace vexa::platform {

// What the opener is given for target: the absolute path of an existing regular file or folder
// (given as a path or as a file URL without host), or the http/https address as written; nothing
// for anything else.
std::optional<std::string> DesktopOpenTarget(std::string_view target);

enum class TDesktopOpen {
  Opened,
  // Not a target that the opener is given (DesktopOpenTarget).
  Refused,
  // The desktop has no program for a file of its type.
  NoProgram,
  // There is no opener, or it cannot be started.
  NotStarted,
};

// Opens target with the desktop's default program (xdg-open, found on PATH) and does not wait
// for it. It waits for the desktop's answer whether a program opens the file's type (xdg-mime),
// which may take a second on a busy machine: a window calls it from a worker.
TDesktopOpen OpenWithDefaultProgram(std::string_view target);

}  // namespace vexa::platform
