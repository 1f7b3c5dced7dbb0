#pragma once

#include <exception>
#include <string>

namespace zelvano {

// A failure as the window tells it, in Portuguese: a file that cannot be read or written with
// its reason (platform::ReasonText), an empty or invalid XML text, SQLite's failures
// (DatabaseReasonText). Any other failure keeps its message.
std::string TextoDoErro(const std::exception& error);

}  // namespace zelvano
