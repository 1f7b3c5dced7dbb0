/*
 * Creates the home and XDG folders under the object's temporary folder and points the environment
 * variables at them. Only what reads the variables after the constructor sees the new values,
 * including processes started later.
 */
#include "support/PrivateHome.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace vexa::test {

namespace {

// Each variable and its folder under the private home; the runtime folder is the user's alone,
// as the desktop makes it.
struct TFolderVariable {
  const char* Name;
  const char* Under;
  std::filesystem::perms Permissions;
};

constexpr auto kOwnerOnly = std::filesystem::perms::owner_all;
constexpr auto kUsual = std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                        std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                        std::filesystem::perms::others_exec;

constexpr TFolderVariable kFolders[] = {
    {"HOME", "", kUsual},
    {"XDG_CONFIG_HOME", ".config", kUsual},
    {"XDG_DATA_HOME", ".local/share", kUsual},
    {"XDG_CACHE_HOME", ".cache", kUsual},
    {"XDG_STATE_HOME", ".local/state", kUsual},
    {"XDG_RUNTIME_DIR", "run", kOwnerOnly},
};

}  // namespace

TPrivateHome::TPrivateHome() {
  for (const TFolderVariable& folder : kFolders) {
    const std::string_view under = folder.Under;
    // Appending an empty path would leave a trailing slash, so HOME takes the folder itself.
    const std::filesystem::path path = under.empty() ? FFolder.Path() : FFolder.Path() / under;
    std::filesystem::create_directories(path);
    // Set explicitly, because the mode of a newly created folder depends on the umask.
    std::filesystem::permissions(path, folder.Permissions);
    setenv(folder.Name, path.c_str(), 1);
  }
}

}  // namespace vexa::test
