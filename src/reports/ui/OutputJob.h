#pragma once

#include <QString>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>

#include "reports/render/PageOutput.h"

class QObject;
class QThread;

// One print or PDF export on a thread of its own. It reads only the immutable page document, so
// the window keeps drawing the same pages meanwhile. Progress and the outcome reach the window
// through calls on its thread; a cancel is seen before the next page.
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

  // The feedbacks run on context's thread; the worker waits for each progress call.
  TOutputJob(QObject* context, TWork work, TProgressFeedback progress, TFinalFeedback final);
  // Cancels a running job and waits for it, serving its last calls meanwhile.
  ~TOutputJob();
  TOutputJob(const TOutputJob&) = delete;
  TOutputJob& operator=(const TOutputJob&) = delete;

  void Start();
  void Cancel() { FCanceled = true; }
  bool Canceled() const { return FCanceled; }
  bool Running() const;

 private:
  void Run();

  QObject* FContext;
  TWork FWork;
  TProgressFeedback FProgress;
  TFinalFeedback FFinal;
  std::atomic<bool> FCanceled{false};
  std::unique_ptr<QThread> FThread;
};

}  // namespace vexa::reports::ui
