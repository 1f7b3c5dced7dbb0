#include "reports/ui/OutputJob.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <cmath>
#include <typeinfo>

namespace vexa::reports::ui {

int ProgressPercent(int page, int total) {
  if (total == 0) return 100;
  return static_cast<int>(std::nearbyint(page * 100.0 / total));
}

QString ProgressText(int page, int total) {
  return QStringLiteral("Page %1 of %2").arg(page).arg(total);
}

TOutputJob::TOutputJob(QObject* context, TWork work, TProgressFeedback progress,
                       TFinalFeedback final)
    : FContext(context),
      FWork(std::move(work)),
      FProgress(std::move(progress)),
      FFinal(std::move(final)) {}

TOutputJob::~TOutputJob() {
  if (!FThread) return;
  Cancel();
  // The worker may be waiting for a progress call on this thread.
  while (!FThread->wait(10)) {
    QCoreApplication::processEvents();
  }
}

void TOutputJob::Start() {
  FThread.reset(QThread::create([this] { Run(); }));
  FThread->start();
}

bool TOutputJob::Running() const {
  return FThread && FThread->isRunning();
}

void TOutputJob::Run() {
  bool ok = false;
  QString message;
  try {
    const render::TPageProgress progress{[this](int page, int total) {
                                           const int percent = ProgressPercent(page, total);
                                           const QString text = ProgressText(page, total);
                                           QMetaObject::invokeMethod(
                                               FContext,
                                               [this, percent, text] { FProgress(percent, text); },
                                               Qt::BlockingQueuedConnection);
                                         },
                                         [this] { return FCanceled.load(); }};
    ok = FWork(progress) && !FCanceled;
  } catch (const std::exception& e) {
    message = QString::fromUtf8(e.what());
  } catch (...) {
    message = QStringLiteral("Unexpected error");
  }
  // A cancel wins over an error.
  if (FCanceled) {
    ok = false;
    message = QString::fromLatin1(kCanceledMessage);
  }
  QMetaObject::invokeMethod(
      FContext, [this, ok, message] { FFinal(ok, message); }, Qt::QueuedConnection);
}

}  // namespace vexa::reports::ui
