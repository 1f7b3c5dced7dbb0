#pragma once

#include <functional>

namespace zelvano {

// Runs a validation away from the window and brings its end back to the window's thread.
class IValidationExecutor {
 public:
  virtual ~IValidationExecutor() = default;
  // work runs on a worker thread; done runs after it on the thread that called Run. An exception
  // of work must be caught by work itself.
  virtual void Run(std::function<void()> work, std::function<void()> done) = 0;
};

// Runs both at once on the calling thread: for tests and for the command line.
class TInlineExecutor final : public IValidationExecutor {
 public:
  void Run(std::function<void()> work, std::function<void()> done) override {
    work();
    done();
  }
};

}  // namespace zelvano
