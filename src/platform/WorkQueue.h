#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

namespace vexa::platform {

// Tasks run one after another on one worker thread, in the order posted. Post never blocks and
// never raises; a task's exception is caught and dropped on the worker. Each task gets the
// queue's stop token, which is set when Shutdown runs out of time, so that a long task (a web
// request) can give up. Destroying the queue is Shutdown with no time for pending tasks.
class TWorkQueue {
 public:
  using TTask = std::function<void(std::stop_token)>;

  // capacity: pending tasks beyond it are dropped, so a service that is down cannot make the
  // queue grow without end.
  explicit TWorkQueue(std::size_t capacity);
  ~TWorkQueue();
  TWorkQueue(const TWorkQueue&) = delete;
  TWorkQueue& operator=(const TWorkQueue&) = delete;

  // False when the task was not queued (queue full or shut down).
  bool Post(TTask task) noexcept;

  // True once every task posted before the call has ended, false when timeout came first.
  bool WaitIdle(std::chrono::milliseconds timeout);

  // Stops taking tasks, lets the pending ones run for at most timeout, then drops what is left,
  // asks the running task to stop and joins the worker. Idempotent.
  void Shutdown(std::chrono::milliseconds timeout) noexcept;

 private:
  void Run(std::stop_token stopToken);

  const std::size_t FCapacity;
  std::mutex FMutex;
  std::condition_variable_any FChanged;
  std::deque<TTask> FPending;
  bool FRunning = false;
  bool FAccepting = true;
  std::jthread FWorker;
};

}  // namespace vexa::platform
