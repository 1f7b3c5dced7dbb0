#pragma once

#include <QString>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/Executor.h"
#include "reports/render/PageOutput.h"

// One print or export on a worker of the executor. It reads only immutable data (the page
// document, the finished worksheet), so the window keeps drawing the same pages meanwhile.
// Progress and the outcome reach the window as queued calls on its thread; a cancel is seen
// before the next step.
namespace vexa::reports::ui {

inline constexpr const char* kCanceledMessage = "Operation canceled by the user.";

// Percent of pages done, rounded half to even (100 when there are none), and "Page n of m".
int ProgressPercent(int page, int total);
QString ProgressText(int page, int total);
// The same for the cells of a workbook: "Células n de m".
QString CellProgressText(int cell, int total);

class TOutputJob {
 public:
  // False from the work: cancelled before its last page.
  using TWork = std::function<bool(const render::TPageProgress&)>;
  using TProgressFeedback = std::function<void(int percent, const QString& text)>;
  using TFinalFeedback = std::function<void(bool ok, const QString& message)>;
  using TStepText = QString (*)(int done, int total);

  // The feedbacks run on the executor's thread; text names the steps done.
  TOutputJob(platform::IExecutorPtr executor, TWork work, TProgressFeedback progress,
             TFinalFeedback final, TStepText text = ProgressText);
  // Cancels a running job and waits for its worker to stop, before its next step: nothing of
  // the job outlives the window that shows it, and no feedback comes after. A worker not
  // started yet does not run the work at all.
  ~TOutputJob();
  TOutputJob(const TOutputJob&) = delete;
  TOutputJob& operator=(const TOutputJob&) = delete;

  void Start();
  void Cancel() { FCancel.Cancel(); }
  bool Canceled() const { return FCancel.Canceled(); }
  bool Running() const { return FRunning; }

 private:
  // What the worker and the job's end share: the work runs while Working, and never once the
  // job is Abandoned.
  struct TWorkerState {
    std::mutex Mutex;
    std::condition_variable Ended;
    bool Working = false;
    bool Abandoned = false;
  };

  void Finish(bool ok, const QString& message);

  platform::IExecutorPtr FExecutor;
  TWork FWork;
  TProgressFeedback FProgress;
  TFinalFeedback FFinal;
  TStepText FText;
  platform::TCancelToken FCancel;
  std::shared_ptr<TWorkerState> FWorker = std::make_shared<TWorkerState>();
  bool FRunning = false;
  // The worker's calls hold a weak reference: a job gone meanwhile drops them.
  std::shared_ptr<char> FLifetime = std::make_shared<char>();
};

}  // namespace vexa::reports::ui
