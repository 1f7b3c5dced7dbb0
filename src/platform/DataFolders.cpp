/*
 * Builds the per-user paths from environment variables, with the password database as a fallback
 * for the home folder outside Windows. The name-only path is the root of the data paths: the
 * creating methods pass it, or its parent, through one helper that makes the folder and returns
 * the path. The program's own folder comes from the system's record of the running executable
 * instead.
 */
#include "platform/DataFolders.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>

#include <vector>
#endif

namespace vexa::platform {

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32

fs::path UserDataLocation() {
  const wchar_t* appData = _wgetenv(L"APPDATA");
  // An empty value counts as unset: joined with the folder names it would give a relative path,
  // under whatever the current folder is.
  if (appData == nullptr || *appData == L'\0')
    throw std::runtime_error("The per-user application-data folder (APPDATA) is not set.");
  return fs::path(appData);
}

#else

fs::path HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry also gives 0, with found left null, so both are checked. The entry's
  // strings lie in buffer; the returned path copies them.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && *found->pw_dir != '\0')
    return found->pw_dir;
  throw std::runtime_error("The user's home folder is unknown.");
}

// The XDG rule: $XDG_DATA_HOME when it holds an absolute path, else ~/.local/share.
fs::path UserDataLocation() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr) {
    fs::path location(xdg);
    if (location.is_absolute()) return location;
  }
  return HomeDirectory() / ".local" / "share";
}

// The XDG rule: $XDG_CONFIG_HOME when it holds an absolute path, else ~/.config.
fs::path UserConfigLocation() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr) {
    fs::path location(xdg);
    if (location.is_absolute()) return location;
  }
  return HomeDirectory() / ".config";
}

#endif

fs::path Created(fs::path folder) {
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  return folder;
}

}  // namespace

fs::path TConstantes::BaseDirectory() {
  return Created(ZelvanoDirectoryName().parent_path());
}

fs::path TConstantes::ZelvanoDirectory() {
  return Created(ZelvanoDirectoryName());
}

fs::path TConstantes::ZelvanoDirectoryName() {
  return UserDataLocation() / "MorvessaTISS" / "ZezovedUROZ";
}

fs::path TConstantes::SchemaTissDirectory() {
  return ZelvanoDirectory() / "schemas" / "tiss";
}

fs::path TConstantes::ConfigDirectory() {
#ifdef _WIN32
  return ZelvanoDirectory();
#else
  return Created(UserConfigLocation() / "MorvessaTISS" / "ZezovedUROZ");
#endif
}

fs::path TConstantes::ProgramDirectory() {
#ifdef _WIN32
  std::wstring buffer(32768, L'\0');
  const auto length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  // The length leaves out the terminating null, so the cut keeps the unused nulls out of the path.
  buffer.resize(length);
  return fs::path(buffer).parent_path();
#else
  // The link names the executable itself, whatever the current folder; a link that cannot be read
  // throws.
  return fs::read_symlink("/proc/self/exe").parent_path();
#endif
}

}  // namespace vexa::platform
