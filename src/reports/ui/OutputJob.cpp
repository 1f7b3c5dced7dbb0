/*
 * Runs one piece of output work on an executor and reports its progress and its end through
 * callbacks. Start hands the work a progress sink and a cancel query, then passes the result to
 * Finish. The worker and the job share a mutex-guarded state, which lets the destructor wait for
 * work under way, while a weak lifetime token keeps late callbacks off a destroyed job.
 */
#include "reports/ui/OutputJob.h"

#include <cmath>

#include "platform/Files.h"

namespace vexa::reports::ui {

int ProgressPercent(int page, int total) {
  if (total == 0) return 100;
  // Halves go to the even number in the default rounding mode: page 1 of 8 is 12.5 and gives 12,
  // page 3 of 8 is 37.5 and gives 38.
  return static_cast<int>(std::nearbyint(page * 100.0 / total));
}

QString ProgressText(int page, int total) {
  return QStringLiteral("Page %1 of %2").arg(page).arg(total);
}

QString CellProgressText(int cell, int total) {
  return QStringLiteral("Células %1 de %2").arg(cell).arg(total);
}

TOutputJob::TOutputJob(platform::IExecutorPtr executor, TWork work, TProgressFeedback progress,
                       TFinalFeedback final, TStepText text)
    : FExecutor(std::move(executor)),
      FWork(std::move(work)),
      FProgress(std::move(progress)),
      FFinal(std::move(final)),
      FText(text) {}

TOutputJob::~TOutputJob() {
  // Cancelling comes before the wait, or the wait could last for the whole output.
  Cancel();
  std::unique_lock lock(FWorker->Mutex);
  FWorker->Abandoned = true;
  FWorker->Ended.wait(lock, [this] { return !FWorker->Working; });
}

void TOutputJob::Start() {
  FRunning = true;
  auto ok = std::make_shared<bool>(false);
  auto message = std::make_shared<QString>();
  const std::weak_ptr<char> alive = FLifetime;
  FExecutor->Run(
      [work = FWork, cancel = FCancel, executor = FExecutor, worker = FWorker, stepText = FText,
       alive, this, ok, message] {
        {
          const std::lock_guard lock(worker->Mutex);
          // Work still queued when the job was destroyed ends here without running.
          if (worker->Abandoned) return;
          worker->Working = true;
        }
        // An exception becomes a message here, so Working is still cleared below and the
        // destructor's wait can end.
        try {
          const render::TPageProgress progress{
              [&](int page, int total) {
                executor->Post([alive, this, percent = ProgressPercent(page, total),
                                text = stepText(page, total)] {
                  if (alive.lock()) FProgress(percent, text);
                });
              },
              [&cancel] { return cancel.Canceled(); }};
          *ok = work(progress) && !cancel.Canceled();
        } catch (const platform::EFileError& e) {
          // The file is named by the caller's sentence: its reason alone.
          *message = QString::fromStdString(platform::ReasonText(e.Reason()));
        } catch (const std::exception& e) {
          *message = QString::fromUtf8(e.what());
        } catch (...) {
          *message = QStringLiteral("erro inesperado");
        }
        // A cancel wins over an error.
        if (cancel.Canceled()) {
          *ok = false;
          *message = QString::fromLatin1(kCanceledMessage);
        }
        {
          const std::lock_guard lock(worker->Mutex);
          worker->Working = false;
        }
        worker->Ended.notify_all();
      },
      [alive, this, ok, message] {
        if (alive.lock()) Finish(*ok, *message);
      });
}

void TOutputJob::Finish(bool ok, const QString& message) {
  // Cleared before the callback, which therefore sees the job as no longer running.
  FRunning = false;
  FFinal(ok, message);
}

}  // namespace vexa::reports::ui
