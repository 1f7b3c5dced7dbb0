/*
 * Opens a target through an executor and hands the outcome to a callback.
 */
#include "platform/qt/DesktopOpenLater.h"

#include <memory>

#include "platform/qt/QtExecutor.h"

namespace vexa::platform::qt {

void OpenWithDefaultProgramLater(std::string target, std::function<void(TDesktopOpen)> done) {
  // Shared by both functions, so it lives on after this call returns.
  auto outcome = std::make_shared<TDesktopOpen>(TDesktopOpen::NotStarted);
  TQtExecutor().Run(
      [outcome, target = std::move(target)] { *outcome = OpenWithDefaultProgram(target); },
      [outcome, done = std::move(done)] { done(*outcome); });
}

}  // namespace vexa::platform::qt
