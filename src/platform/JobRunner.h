#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

namespace vexa::platform {

// Runs one job on a thread of its own: at once when started, then again each period after the
// end of the previous run, until stopped. The job gets the runner's stop token, so a long run
// (a web request) can give up when the runner stops. An exception that leaves a run goes to
// the error handler and the next run comes as usual.
class TJobRunner {
 public:
  using TJob = std::function<void(std::stop_token)>;
  using TErrorHandler = std::function<void(const std::string& message)>;

  static constexpr std::chrono::seconds DefaultTimeout{15};

  // The error handler defaults to a line on the standard error stream.
  explicit TJobRunner(TErrorHandler onError = {});
  // Stops the runner (see Stop) and joins its thread.
  ~TJobRunner();
  TJobRunner(const TJobRunner&) = delete;
  TJobRunner& operator=(const TJobRunner&) = delete;

  void SetPeriod(std::chrono::milliseconds period) { FPeriod = period; }
  std::chrono::milliseconds Period() const { return FPeriod; }
  void SetJob(TJob job) { FJob = std::move(job); }

  // Starts the thread and waits up to timeout for it to run; std::runtime_error "Could not
  // start job runner thread" when it does not. A runner starts once: later calls do nothing.
  void Start(std::chrono::milliseconds timeout = DefaultTimeout);
  // Asks the runner to stop, wakes it when it waits, and waits up to timeout for the loop to
  // end; true when it ended in time. A run in progress is asked to give up through its stop
  // token; the thread is joined when the runner goes.
  bool Stop(std::chrono::milliseconds timeout = DefaultTimeout);
  bool Running() const;

 private:
  void Loop(std::stop_token stopToken);
  void RunOnce(std::stop_token stopToken) noexcept;

  TErrorHandler FOnError;
  TJob FJob;
  std::chrono::milliseconds FPeriod{std::chrono::hours(1)};
  mutable std::mutex FMutex;
  std::condition_variable_any FChanged;
  bool FStarted = false;
  bool FLoopRunning = false;
  std::jthread FThread;
};

}  // namespace vexa::platform
