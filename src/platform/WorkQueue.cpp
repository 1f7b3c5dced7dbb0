/*
 * Runs posted tasks in order on one thread, with FMutex guarding the pending list and both flags.
 * FChanged serves both directions: it wakes the worker for new tasks and wakes waiters when a task
 * ends.
 */
#include "platform/WorkQueue.h"

#include <utility>

namespace vexa::platform {

// FWorker is declared last, so the members that Run uses exist before the thread starts.
TWorkQueue::TWorkQueue(std::size_t capacity)
    : FCapacity(capacity), FWorker([this](std::stop_token stopToken) { Run(stopToken); }) {}

TWorkQueue::~TWorkQueue() {
  Shutdown(std::chrono::milliseconds(0));
}

bool TWorkQueue::Post(TTask task) noexcept {
  try {
    std::lock_guard lock(FMutex);
    if (!FAccepting || FPending.size() >= FCapacity) return false;
    FPending.push_back(std::move(task));
  } catch (...) {
    return false;
  }
  FChanged.notify_all();
  return true;
}

bool TWorkQueue::WaitIdle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(FMutex);
  // A running task has already left FPending, hence the second condition.
  return FChanged.wait_for(lock, timeout, [this] { return FPending.empty() && !FRunning; });
}

void TWorkQueue::Shutdown(std::chrono::milliseconds timeout) noexcept {
  {
    std::unique_lock lock(FMutex);
    FAccepting = false;
    FChanged.wait_for(lock, timeout, [this] { return FPending.empty() && !FRunning; });
    FPending.clear();
  }
  FWorker.request_stop();
  FChanged.notify_all();
  if (FWorker.joinable()) FWorker.join();
}

void TWorkQueue::Run(std::stop_token stopToken) {
  for (;;) {
    TTask task;
    {
      std::unique_lock lock(FMutex);
      FChanged.wait(lock, stopToken, [this] { return !FPending.empty(); });
      // A stop also ends the wait, even with nothing pending, so it is tested before front().
      if (stopToken.stop_requested()) return;
      task = std::move(FPending.front());
      FPending.pop_front();
      FRunning = true;
    }
    try {
      task(stopToken);
    } catch (...) {
      // A task reports its own failures; nothing may end the worker.
    }
    // Frees what the task captured before the queue can count as idle.
    task = nullptr;
    {
      std::lock_guard lock(FMutex);
      FRunning = false;
    }
    FChanged.notify_all();
  }
}

}  // namespace vexa::platform
