#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>

// The one way the program runs long work away from the window's thread: the work on a worker,
// its end (and any progress it posts) back on the thread that owns the executor, as queued calls.
// Nothing waits for the window and nothing pumps its events.
namespace vexa::platform {

// Shared between the one who asks for work and the work: a cancel is seen at the work's next
// check. Copies share one flag.
class TCancelToken {
 public:
  void Cancel() const { FCanceled->store(true); }
  bool Canceled() const { return FCanceled->load(); }

 private:
  std::shared_ptr<std::atomic<bool>> FCanceled = std::make_shared<std::atomic<bool>>(false);
};

class IExecutor {
 public:
  virtual ~IExecutor() = default;
  // work runs on a worker thread; done runs after it on the executor's own thread. An exception
  // of work must be caught by work itself.
  virtual void Run(std::function<void()> work, std::function<void()> done) = 0;
  // Runs call on the executor's own thread once the call in progress there has returned. May be
  // called from any thread: a worker posts its progress with it.
  virtual void Post(std::function<void()> call) = 0;
};
using IExecutorPtr = std::shared_ptr<IExecutor>;

// Runs the work at once on the calling thread, for tests and the command line. Its ends and the
// calls posted meanwhile keep their order: a call posted while another runs waits for it, as on
// an event loop.
class TInlineExecutor final : public IExecutor {
 public:
  void Run(std::function<void()> work, std::function<void()> done) override {
    work();
    Post(std::move(done));
  }

  void Post(std::function<void()> call) override {
    FQueue.push_back(std::move(call));
    if (FDraining) return;
    FDraining = true;
    struct TEnd {
      bool& Draining;
      ~TEnd() { Draining = false; }
    } end{FDraining};
    while (!FQueue.empty()) {
      std::function<void()> next = std::move(FQueue.front());
      FQueue.pop_front();
      next();
    }
  }

 private:
  std::deque<std::function<void()>> FQueue;
  bool FDraining = false;
};

}  // namespace vexa::platform
