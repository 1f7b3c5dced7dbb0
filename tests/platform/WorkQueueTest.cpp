/*
 * Runs the task queue with real threads. The tasks write to locals of the test, and the test waits
 * through WaitIdle or Shutdown before it reads most of them, so that wait is what orders the reads
 * after the writes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "platform/WorkQueue.h"

using vexa::platform::TWorkQueue;
using namespace std::chrono_literals;

namespace {

TEST(WorkQueueTest, TasksRunInOrderAndAThrowingTaskDoesNotEndTheWorker) {
  TWorkQueue queue(16);
  std::vector<int> order;
  queue.Post([&](std::stop_token) { order.push_back(1); });
  // One task throws a std::exception and the next a plain int: a worker catching only
  // std::exception would not get as far as the last task.
  queue.Post([](std::stop_token) { throw std::runtime_error("boom"); });
  queue.Post([](std::stop_token) { throw 42; });
  queue.Post([&](std::stop_token) { order.push_back(2); });
  ASSERT_TRUE(queue.WaitIdle(10s));
  EXPECT_THAT(order, testing::ElementsAre(1, 2));
}

TEST(WorkQueueTest, AFullQueueRefusesMore) {
  TWorkQueue queue(1);
  std::atomic<bool> release = false;
  std::atomic<bool> started = false;
  ASSERT_TRUE(queue.Post([&](std::stop_token) {
    started = true;
    while (!release) std::this_thread::sleep_for(1ms);
  }));
  while (!started) std::this_thread::sleep_for(1ms);
  // `started` shows the first task has left the queue and is running, so this Post takes the
  // single slot and the next is refused.
  EXPECT_TRUE(queue.Post([](std::stop_token) {}));
  EXPECT_FALSE(queue.Post([](std::stop_token) {}));
  release = true;
  EXPECT_TRUE(queue.WaitIdle(10s));
}

// At exit the pending tasks get the time given and no more; the running one is asked to stop,
// and no thread is left behind.
TEST(WorkQueueTest, ShutdownIsBoundedAndStopsTheRunningTask) {
  std::atomic<int> ran = 0;
  std::atomic<bool> stopped = false;
  {
    TWorkQueue queue(16);
    queue.Post([&](std::stop_token stop) {
      while (!stop.stop_requested()) std::this_thread::sleep_for(1ms);
      stopped = true;
    });
    // The first task loops until a stop is requested, so this one is still pending when the 100ms
    // run out.
    queue.Post([&](std::stop_token) { ++ran; });
    const auto start = std::chrono::steady_clock::now();
    queue.Shutdown(100ms);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    EXPECT_FALSE(queue.Post([&](std::stop_token) { ++ran; })) << "closed";
  }
  EXPECT_TRUE(stopped);
  EXPECT_EQ(ran, 0) << "the pending task was dropped";
}

TEST(WorkQueueTest, ShutdownRunsWhatFitsInItsTime) {
  std::atomic<int> ran = 0;
  TWorkQueue queue(16);
  for (int i = 0; i < 5; ++i) queue.Post([&](std::stop_token) { ++ran; });
  // Serves as the wait: `ran` is read with no WaitIdle before it.
  queue.Shutdown(10s);
  EXPECT_EQ(ran, 5);
}

}  // namespace
