#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/Files.h"

namespace vexa::test {

// What the test's own process writes on standard error (file descriptor 2, from every thread)
// while the object lives, kept in a file of folder.
class TCapturedStandardError {
 public:
  explicit TCapturedStandardError(const std::filesystem::path& folder)
      : FFile(folder / "standard-error.txt"), FSaved(::dup(STDERR_FILENO)) {
    std::fflush(stderr);
    const int fd = ::open(FFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, STDERR_FILENO);
    ::close(fd);
  }
  ~TCapturedStandardError() { Restore(); }
  TCapturedStandardError(const TCapturedStandardError&) = delete;
  TCapturedStandardError& operator=(const TCapturedStandardError&) = delete;

  // What was written, standard error given back.
  std::string Text() {
    Restore();
    return platform::ReadRegularFile(FFile);
  }

 private:
  void Restore() {
    if (FSaved < 0) return;
    std::fflush(stderr);
    ::dup2(FSaved, STDERR_FILENO);
    ::close(FSaved);
    FSaved = -1;
  }

  std::filesystem::path FFile;
  int FSaved;
};

}  // namespace vexa::test
