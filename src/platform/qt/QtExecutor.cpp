#include "platform/qt/QtExecutor.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace vexa::platform::qt {

namespace {

void PostToApplication(std::function<void()> call) {
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
}

}  // namespace

void TQtExecutor::Run(std::function<void()> work, std::function<void()> done) {
  // The worker needs nothing of the executor, which may be gone before the work ends.
  QThreadPool::globalInstance()->start([work = std::move(work), done = std::move(done)] {
    work();
    PostToApplication(done);
  });
}

void TQtExecutor::Post(std::function<void()> call) {
  PostToApplication(std::move(call));
}

}  // namespace vexa::platform::qt
