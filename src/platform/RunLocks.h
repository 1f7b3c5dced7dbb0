#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <utility>

// What a run leaves beside the user's files while it works (a save's temporary file, a private
// copy of the schemas) is held locked (flock, exclusive) by that run; the system drops the lock
// however the run ends, so what can be locked was left by a run that was killed.
namespace vexa::platform {

// Closes a descriptor on every path out of a scope.
class TDescriptor {
 public:
  explicit TDescriptor(int fd = -1) : FFd(fd) {}
  ~TDescriptor();
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;
  TDescriptor& operator=(TDescriptor&& other) noexcept;

  int Get() const { return FFd; }
  // The descriptor, no longer closed here.
  int Release() { return std::exchange(FFd, -1); }
  // Closes now, reporting the error that a deferred write may only show here.
  int Close();

 private:
  int FFd;
};

// Takes the lock on a file or folder that this run has just made and opened as fd; false when
// it cannot be had or the file has gone: another run's cleaning took it for a left one, and a
// fresh one is to be made.
bool LockMadeByThisRun(int fd);

// Removes the entries of folder whose names match that are this user's and that no run holds
// locked, a folder with everything in it. Failures leave an entry where it is.
void RemoveLeftByKilledRuns(const std::filesystem::path& folder,
                            const std::function<bool(std::string_view name)>& matches);

}  // namespace vexa::platform
