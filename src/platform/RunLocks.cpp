/*
 * Marks what a run makes with an flock and deletes entries whose lock is free. The lock lasts as
 * long as the open descriptor behind it, so TDescriptor's close, at the latest in its destructor,
 * also gives up the lock.
 */
#include "platform/RunLocks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexa::platform {

namespace fs = std::filesystem;

TDescriptor::~TDescriptor() {
  if (FFd >= 0) ::close(FFd);
}

TDescriptor& TDescriptor::operator=(TDescriptor&& other) noexcept {
  if (this != &other) {
    if (FFd >= 0) ::close(FFd);
    FFd = other.Release();
  }
  return *this;
}

int TDescriptor::Close() {
  const int result = ::close(FFd);
  FFd = -1;
  return result;
}

namespace {

bool LockIfFree(int fd) {
  return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

}  // namespace

// Another run may remove the file between its opening and the lock, so the link count is read only
// once the lock is held; zero means the name is gone.
bool LockMadeByThisRun(int fd) {
  struct stat status {};
  return LockIfFree(fd) && ::fstat(fd, &status) == 0 && status.st_nlink > 0;
}

void RemoveLeftByKilledRuns(const fs::path& folder,
                            const std::function<bool(std::string_view name)>& matches) {
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const fs::path left = entry->path();
    if (!matches(left.filename().string())) continue;
    // O_NOFOLLOW refuses a link and O_NONBLOCK keeps a FIFO from stalling the open.
    const TDescriptor fd(
        ::open(left.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    struct stat status {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &status) != 0 ||
        !(S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)) || status.st_uid != ::geteuid() ||
        !LockIfFree(fd.Get())) {
      continue;
    }
    // fd still holds the lock here, so LockMadeByThisRun fails elsewhere during the removal.
    std::error_code ignored;
    fs::remove_all(left, ignored);
  }
}

}  // namespace vexa::platform
