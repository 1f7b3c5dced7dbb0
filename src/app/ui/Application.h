#pragma once

#include <QApplication>
#include <functional>
#include <string>

namespace zelvano::ui {

// The application object with the guard that keeps every exception from crossing the event
// loop: what a handler or a queued call raises goes to the error handler instead.
class TZelvanoApplication : public QApplication {
  Q_OBJECT

 public:
  using TErrorHandler = std::function<void(const std::string& message)>;

  TZelvanoApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // By default the error is shown in the program's error box.
  void SetErrorHandler(TErrorHandler handler) { FErrorHandler = std::move(handler); }
  void ReportError(const std::string& message);

 private:
  TErrorHandler FErrorHandler;
};

}  // namespace zelvano::ui
