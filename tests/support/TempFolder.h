#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

namespace vexa::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    std::random_device random;
    FPath = std::filesystem::temp_directory_path() /
            ("zez-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(FPath);
  }
  // A folder that cannot be removed whole is said on standard error: a destructor may not
  // raise, and a left folder is a fault of the test that made it (a file still being written).
  ~TempFolder() {
    std::error_code error;
    std::filesystem::remove_all(FPath, error);
    if (error) {
      std::fprintf(stderr, "cannot remove the test folder %s: %s\n", FPath.c_str(),
                   error.message().c_str());
    }
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return FPath; }

 private:
  std::filesystem::path FPath;
};

// Sets an environment variable for the life of the object, then puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const std::string& value) : FName(std::move(name)) {
    if (const char* old = std::getenv(FName.c_str())) FOld = old;
    Set(value);
  }
  ~ScopedEnv() {
    if (FOld) {
      Set(*FOld);
    } else {
#ifdef _WIN32
      _putenv_s(FName.c_str(), "");
#else
      unsetenv(FName.c_str());
#endif
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Set(const std::string& value) {
#ifdef _WIN32
    _putenv_s(FName.c_str(), value.c_str());
#else
    setenv(FName.c_str(), value.c_str(), 1);
#endif
  }

  std::string FName;
  std::optional<std::string> FOld;
};

}  // namespace vexa::test
