#pragma once

#include <signal.h>

#include <filesystem>

// Files that a run removes when it is asked to end (SIGTERM, SIGINT, SIGHUP) while they are
// under way: the temporary files of the safe writes, so that a tool ended so leaves only the old
// file beside them, as a failed write does. A run killed outright (SIGKILL) leaves its temporary
// file for the next write to remove (see RunLocks.h).
namespace vexa::platform {

// Makes those signals remove the files held, then end the process as they would have without
// this (the status of a process that the signal ended); one that the process was started ignoring
// stays ignored. For a process with no handler of its own for them: a tool. The window quits
// through its event loop instead (TerminationSignals.h), once a save under way has ended.
void RemoveHeldFilesOnTerminationSignals();

// Holds a file's name for that removal while alive, until Release (the file was renamed or
// removed). A name is held only while few are (one per write under way), and only as long as a
// path may be: another stays for the next write to remove.
class TRemovedOnTermination {
 public:
  explicit TRemovedOnTermination(const std::filesystem::path& file);
  ~TRemovedOnTermination();
  TRemovedOnTermination(TRemovedOnTermination&& other) noexcept;
  TRemovedOnTermination& operator=(TRemovedOnTermination&&) = delete;
  TRemovedOnTermination(const TRemovedOnTermination&) = delete;
  TRemovedOnTermination& operator=(const TRemovedOnTermination&) = delete;

  void Release();

 private:
  // The place the name is held in; -1 when none is.
  int FSlot;
};

// While alive, those signals wait on this thread, so that a file made meanwhile is held before
// one of them may end the run; they arrive when it goes.
class TTerminationDeferred {
 public:
  TTerminationDeferred();
  ~TTerminationDeferred();
  TTerminationDeferred(const TTerminationDeferred&) = delete;
  TTerminationDeferred& operator=(const TTerminationDeferred&) = delete;

 private:
  sigset_t FBefore;
};

}  // namespace vexa::platform
