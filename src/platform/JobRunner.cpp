/*
 * Runs a job repeatedly on one thread, with FMutex guarding the two state flags and FChanged
 * announcing their changes. Start launches Loop and waits for FStarted; Loop alternates RunOnce
 * with a timed wait until a stop is requested, then clears FLoopRunning, which Stop waits for.
 * SetJob and SetPeriod take no lock, so call them before Start.
 */
#include "platform/JobRunner.h"

#include <exception>
#include <iostream>
#include <stdexcept>

namespace vexa::platform {

TJobRunner::TJobRunner(TErrorHandler onError) : FOnError(std::move(onError)) {
  if (!FOnError) {
    FOnError = [](const std::string& message) { std::cerr << "job runner: " << message << '\n'; };
  }
}

TJobRunner::~TJobRunner() {
  Stop();
  // Stop may have timed out; this join then waits without limit for the run to end.
  if (FThread.joinable()) FThread.join();
}

void TJobRunner::Start(std::chrono::milliseconds timeout) {
  std::unique_lock lock(FMutex);
  if (!FThread.joinable()) {
    FThread = std::jthread([this](std::stop_token stopToken) { Loop(stopToken); });
  }
  // FStarted is never reset, so a Start after the loop has ended returns at once instead of timing
  // out.
  if (!FChanged.wait_for(lock, timeout, [this] { return FStarted; })) {
    throw std::runtime_error("Could not start job runner thread");
  }
}

bool TJobRunner::Stop(std::chrono::milliseconds timeout) {
  if (!FThread.joinable()) return true;
  FThread.request_stop();
  std::unique_lock lock(FMutex);
  FChanged.notify_all();
  return FChanged.wait_for(lock, timeout, [this] { return !FLoopRunning; });
}

bool TJobRunner::Running() const {
  std::lock_guard lock(FMutex);
  return FLoopRunning;
}

void TJobRunner::Loop(std::stop_token stopToken) {
  {
    std::lock_guard lock(FMutex);
    FStarted = true;
    FLoopRunning = true;
  }
  FChanged.notify_all();
  while (!stopToken.stop_requested()) {
    RunOnce(stopToken);
    // Locked only after the run, so a long job does not block Running or Stop's timed wait.
    std::unique_lock lock(FMutex);
    // Woken at once by a stop request; the period counts from the end of the run.
    FChanged.wait_for(lock, stopToken, FPeriod, [] { return false; });
  }
  {
    std::lock_guard lock(FMutex);
    FLoopRunning = false;
  }
  FChanged.notify_all();
}

void TJobRunner::RunOnce(std::stop_token stopToken) noexcept {
  std::string failure;
  try {
    if (FJob) FJob(stopToken);
    return;
  } catch (const std::exception& error) {
    failure = error.what();
  } catch (...) {
    failure = "unknown error";
  }
  try {
    FOnError(failure);
  } catch (...) {
    // The report of a failure must not end the runner.
  }
}

}  // namespace vexa::platform
