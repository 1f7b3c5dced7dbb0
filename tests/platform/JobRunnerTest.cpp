/*
 * Drives a job runner on its real thread and clock: each test hands it a job, starts it, polls
 * with a deadline until the job has left a trace, then stops it and checks what was recorded. Jobs
 * and tests share their records through atomics or under a mutex. Time limits are loose upward, so
 * a slow machine does not fail a test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/JobRunner.h"

using vexa::platform::TJobRunner;
using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

namespace {

// The times at which runs started and ended, as the job saw them.
struct TRuns {
  // Guards both vectors, which the job fills while the test polls.
  std::mutex Mutex;
  std::vector<TClock::time_point> Starts;
  std::vector<TClock::time_point> Ends;

  // Counts ends, not starts: the job pushes both under one lock, so a count of 2 means Starts[1]
  // and Ends[1] exist.
  std::size_t Count() {
    std::lock_guard lock(Mutex);
    return Ends.size();
  }
};

// The condition is tried before the clock is looked at, so it is checked at least once even with a
// zero timeout.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto until = TClock::now() + timeout;
  while (!condition()) {
    if (TClock::now() > until) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

TEST(JobRunnerTest, RunsAtOnceThenOnePeriodAfterTheEndOfEachRun) {
  TRuns runs;
  TJobRunner runner;
  runner.SetPeriod(1s);
  runner.SetJob([&](std::stop_token) {
    const auto start = TClock::now();
    // Sleeping before taking the lock leaves Count() free to poll during the run.
    std::this_thread::sleep_for(200ms);  // a run that takes a while
    std::lock_guard lock(runs.Mutex);
    runs.Starts.push_back(start);
    runs.Ends.push_back(TClock::now());
  });
  const auto started = TClock::now();
  runner.Start();
  ASSERT_TRUE(WaitFor([&] { return runs.Count() >= 2; }, 10s));
  EXPECT_TRUE(runner.Stop());

  std::lock_guard lock(runs.Mutex);
  EXPECT_LT(runs.Starts[0] - started, 500ms) << "the first run comes at once";
  const auto pause = runs.Starts[1] - runs.Ends[0];
  // Counted from the start of the run, the pause would be only about 800 ms (1 s less the 200 ms
  // run), so 950 ms tells the two apart.
  EXPECT_GE(pause, 950ms) << "the period counts from the end of the run";
  EXPECT_LT(pause, 3s);
}

TEST(JobRunnerTest, StopReturnsPromptlyWhileWaitingForThePeriod) {
  std::atomic<int> count = 0;
  TJobRunner runner;
  // With an hour to wait, Stop() can return within the limit only by breaking off the wait.
  runner.SetPeriod(1h);
  runner.SetJob([&](std::stop_token) { ++count; });
  runner.Start();
  ASSERT_TRUE(WaitFor([&] { return count == 1; }, 10s));
  const auto asked = TClock::now();
  EXPECT_TRUE(runner.Stop());
  EXPECT_LT(TClock::now() - asked, 2s);
  EXPECT_FALSE(runner.Running());
  EXPECT_EQ(count, 1);
}

TEST(JobRunnerTest, ARunInProgressIsAskedToGiveUpThroughItsToken) {
  std::atomic<bool> inRun = false;
  std::atomic<bool> gaveUp = false;
  TJobRunner runner;
  runner.SetJob([&](std::stop_token stopToken) {
    inRun = true;
    while (!stopToken.stop_requested()) std::this_thread::sleep_for(1ms);
    gaveUp = true;
  });
  runner.Start();
  ASSERT_TRUE(WaitFor([&] { return inRun.load(); }, 10s));
  EXPECT_TRUE(runner.Stop());
  EXPECT_TRUE(gaveUp);
}

TEST(JobRunnerTest, AFailingRunIsReportedAndTheNextRunStillComes) {
  // Declared before the runner, so these outlive it: locals are destroyed in reverse order, and
  // the callback and job hold references to them.
  std::mutex mutex;
  std::vector<std::string> errors;
  std::atomic<int> count = 0;
  TJobRunner runner([&](const std::string& message) {
    std::lock_guard lock(mutex);
    errors.push_back(message);
  });
  runner.SetPeriod(10ms);
  runner.SetJob([&](std::stop_token) {
    // Run 1 throws a standard exception, whose text is reported; run 2 throws an int, which has no
    // text and is reported as "unknown error"; later runs succeed and add nothing.
    const int run = ++count;
    if (run == 1) throw std::runtime_error("sem rede");
    if (run == 2) throw 42;
  });
  runner.Start();
  ASSERT_TRUE(WaitFor([&] { return count >= 3; }, 10s));
  runner.Stop();
  std::lock_guard lock(mutex);
  EXPECT_THAT(errors, testing::ElementsAre("sem rede", "unknown error"));
}

TEST(JobRunnerTest, AStoppedOrNeverStartedRunnerGoesQuietly) {
  TJobRunner never;
  EXPECT_TRUE(never.Stop());
  TJobRunner twice;
  twice.SetJob([](std::stop_token) {});
  twice.Start();
  EXPECT_TRUE(twice.Stop());
  EXPECT_TRUE(twice.Stop());
}

}  // namespace
