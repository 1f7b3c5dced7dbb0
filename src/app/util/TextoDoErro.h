#pragma once

#include <exception>
#include <string>

namespace zelvano {

// A failure as the window tells it: the program's own texts, which its libraries and tools
// write in English ("cannot read FILE: not a regular file", "Xml is empty.", SQLite's "file is
// not a database"), in Portuguese; the system's reason (strerror) stays as the system gives it.
// Any other failure keeps its message.
std::string TextoDoErro(const std::exception& error);

}  // namespace zelvano
