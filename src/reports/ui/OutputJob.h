#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "platform/Executor.h"
#include "reports/render/PageOutput.h"

// One print or PDF export on a worker of the executor. It reads only the immutable page document,
// so the window keeps drawing the same pages meanwhile. Progress and the outcome reach the window
// as queued calls on its thread; a cancel is seen before the next page.
namespace vexa::reports::ui {

inline constexpr const char* kCanceledMessage = "Operation canceled by the user.";

// Percent of pages done, rounded half to even (100 when there are none), and "Page n of m".
int ProgressPercent(int page, int total);
QString ProgressText(int page, int total);

class TOutputJob {
 public:
  // False from the work: cancelled before its last page.
  using TWork = std::function<bool(const render::TPageProgress&)>;
  using TProgressFeedback = std::function<void(int percent, const QString& text)>;
  using TFinalFeedback = std::function<void(bool ok, const QString& message)>;

  // The feedbacks run on the executor's thread.
  TOutputJob(platform::IExecutorPtr executor, TWork work, TProgressFeedback progress,
             TFinalFeedback final);
  // Cancels a running job: the worker stops before its next page, and no feedback comes after.
  ~TOutputJob();
  TOutputJob(const TOutputJob&) = delete;
  TOutputJob& operator=(const TOutputJob&) = delete;

  void Start();
  void Cancel() { FCancel.Cancel(); }
  bool Canceled() const { return FCancel.Canceled(); }
  bool Running() const { return FRunning; }

 private:
  void Finish(bool ok, const QString& message);

  platform::IExecutorPtr FExecutor;
  TWork FWork;
  TProgressFeedback FProgress;
  TFinalFeedback FFinal;
  platform::TCancelToken FCancel;
  bool FRunning = false;
  // The worker's calls hold a weak reference: a job gone meanwhile drops them.
  std::shared_ptr<char> FLifetime = std::make_shared<char>();
};

}  // namespace vexa::reports::ui
