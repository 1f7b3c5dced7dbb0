/*
 * Reads a whole file, or answers nothing when the name is free.
 */
#include "app/util/FileText.h"

#include <system_error>

#include "platform/Files.h"

namespace zelvano {

namespace fs = std::filesystem;

std::optional<std::string> ReadFileIfExists(const fs::path& fileName) {
  std::error_code error;
  // symlink_status does not follow links, so a dangling link counts as existing.
  if (fs::symlink_status(fileName, error).type() == fs::file_type::not_found) return std::nullopt;
  return vexa::platform::ReadRegularFile(fileName);
}

}  // namespace zelvano
