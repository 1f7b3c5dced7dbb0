/*
 * Runs the work on a pool thread, then posts its end through the event queue to the application
 * object's thread.
 */
#include "app/ui/QtExecutor.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace zelvano::ui {

void TQtExecutor::Run(std::function<void()> work, std::function<void()> done) {
  QThreadPool::globalInstance()->start([work = std::move(work), done = std::move(done)] {
    work();
    QMetaObject::invokeMethod(QCoreApplication::instance(), done, Qt::QueuedConnection);
  });
}

}  // namespace zelvano::ui
