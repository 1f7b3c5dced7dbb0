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

// Opens target with the desktop's default program (xdg-open, found on PATH) and does not wait
// for it. False when target is refused, when the desktop has no program for a file of its type,
// or when the opener cannot be started.
bool OpenWithDefaultProgram(std::string_view target);

}  // namespace vexa::platform
