#include "platform/RemovedOnTermination.h"

#include <limits.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <string>
#include <utility>

namespace vexa::platform {

namespace {

constexpr std::array kSignals{SIGTERM, SIGINT, SIGHUP};

// A signal handler may read only what is lock-free: each name sits in a place of its own, filled
// before it is marked held and emptied after it is let go.
struct TSlot {
  std::atomic<bool> Taken{false};
  std::atomic<bool> Held{false};
  char Name[PATH_MAX];
};
static_assert(std::atomic<bool>::is_always_lock_free);

constexpr std::size_t kSlots = 16;
std::array<TSlot, kSlots> gSlots;

sigset_t TerminationSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : kSignals) sigaddset(&signals, signal);
  return signals;
}

void OnTerminationSignal(int signal) {
  for (TSlot& slot : gSlots) {
    if (slot.Held.load()) ::unlink(slot.Name);
  }
  // The handler was reset to the default as it was called, and the signal is blocked until it
  // returns: raised again, it then ends the process.
  ::raise(signal);
}

}  // namespace

void RemoveHeldFilesOnTerminationSignals() {
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  action.sa_flags = SA_RESETHAND;
  action.sa_mask = TerminationSignals();
  for (const int signal : kSignals) {
    // A signal ignored from the start (a job in the background of a shell) stays ignored.
    struct sigaction before {};
    if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}

TRemovedOnTermination::TRemovedOnTermination(const std::filesystem::path& file) : FSlot(-1) {
  const std::string& name = file.native();
  if (name.size() >= PATH_MAX) return;
  for (std::size_t s = 0; s < kSlots; ++s) {
    TSlot& slot = gSlots[s];
    if (slot.Taken.exchange(true)) continue;
    std::memcpy(slot.Name, name.c_str(), name.size() + 1);
    slot.Held.store(true);
    FSlot = static_cast<int>(s);
    return;
  }
}

TRemovedOnTermination::TRemovedOnTermination(TRemovedOnTermination&& other) noexcept
    : FSlot(std::exchange(other.FSlot, -1)) {}

TRemovedOnTermination::~TRemovedOnTermination() {
  Release();
}

void TRemovedOnTermination::Release() {
  if (FSlot < 0) return;
  TSlot& slot = gSlots[static_cast<std::size_t>(FSlot)];
  slot.Held.store(false);
  slot.Taken.store(false);
  FSlot = -1;
}

TTerminationDeferred::TTerminationDeferred() {
  const sigset_t signals = TerminationSignals();
  ::pthread_sigmask(SIG_BLOCK, &signals, &FBefore);
}

TTerminationDeferred::~TTerminationDeferred() {
  ::pthread_sigmask(SIG_SETMASK, &FBefore, nullptr);
}

}  // namespace vexa::platform
