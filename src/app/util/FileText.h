#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zelvano {

// The bytes of one of the program's own files; nothing when no file exists under the name.
// Raises vexa::platform::EFileError when it exists but cannot be read.
std::optional<std::string> ReadFileIfExists(const std::filesystem::path& fileName);

}  // namespace zelvano
