#pragma once

#include "platform/Executor.h"

namespace vexa::platform::qt {

// Work on Qt's thread pool; ends and posted calls as queued calls on the application's thread,
// so the window keeps repainting while a large file validates or a report is written.
class TQtExecutor final : public IExecutor {
 public:
  void Run(std::function<void()> work, std::function<void()> done) override;
  void Post(std::function<void()> call) override;
};

}  // namespace vexa::platform::qt
