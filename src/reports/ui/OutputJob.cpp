#include "reports/ui/OutputJob.h"

#include <cmath>

namespace vexa::reports::ui {

int ProgressPercent(int page, int total) {
  if (total == 0) return 100;
  return static_cast<int>(std::nearbyint(page * 100.0 / total));
}

QString ProgressText(int page, int total) {
  return QStringLiteral("Page %1 of %2").arg(page).arg(total);
}

TOutputJob::TOutputJob(platform::IExecutorPtr executor, TWork work, TProgressFeedback progress,
                       TFinalFeedback final)
    : FExecutor(std::move(executor)),
      FWork(std::move(work)),
      FProgress(std::move(progress)),
      FFinal(std::move(final)) {}

TOutputJob::~TOutputJob() {
  Cancel();
}

void TOutputJob::Start() {
  FRunning = true;
  auto ok = std::make_shared<bool>(false);
  auto message = std::make_shared<QString>();
  const std::weak_ptr<char> alive = FLifetime;
  FExecutor->Run(
      [work = FWork, cancel = FCancel, executor = FExecutor, alive, this, ok, message] {
        try {
          const render::TPageProgress progress{
              [&](int page, int total) {
                executor->Post([alive, this, percent = ProgressPercent(page, total),
                                text = ProgressText(page, total)] {
                  if (alive.lock()) FProgress(percent, text);
                });
              },
              [&cancel] { return cancel.Canceled(); }};
          *ok = work(progress) && !cancel.Canceled();
        } catch (const std::exception& e) {
          *message = QString::fromUtf8(e.what());
        } catch (...) {
          *message = QStringLiteral("Unexpected error");
        }
        // A cancel wins over an error.
        if (cancel.Canceled()) {
          *ok = false;
          *message = QString::fromLatin1(kCanceledMessage);
        }
      },
      [alive, this, ok, message] {
        if (alive.lock()) Finish(*ok, *message);
      });
}

void TOutputJob::Finish(bool ok, const QString& message) {
  FRunning = false;
  FFinal(ok, message);
}

}  // namespace vexa::reports::ui
