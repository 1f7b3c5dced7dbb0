#pragma once

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace vexa::test {

// A folder that every user may write and that has the sticky bit, as the system's temporary
// folder or a shared drop folder.
inline void MakeSharedFolder(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  ::chmod(folder.c_str(), 01777);
}

// A link at name to target owned by another user (nobody), as one that user planted there.
// Returns why it cannot be made: only the super-user may give a link away.
inline std::string PlantForeignLink(const std::filesystem::path& target,
                                    const std::filesystem::path& name) {
  if (::geteuid() != 0) return "only the super-user can make a link owned by another user";
  const struct passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) return "the system has no user nobody";
  std::filesystem::create_symlink(target, name);
  if (::lchown(name.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
    return "the link cannot be given to nobody";
  }
  return {};
}

}  // namespace vexa::test
