#pragma once

#include "app/zelvano/Executor.h"

namespace zelvano::ui {

// Runs validations on Qt's thread pool and their ends as queued calls on the UI thread, so the
// window keeps repainting while a large file validates.
class TQtExecutor final : public IValidationExecutor {
 public:
  void Run(std::function<void()> work, std::function<void()> done) override;
};

}  // namespace zelvano::ui
