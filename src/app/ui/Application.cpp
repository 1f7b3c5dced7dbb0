/*
 * Sends what escapes an event handler to one place: notify catches it around each delivery and
 * hands its text to ReportError, which calls the installed handler or else shows a message box.
 */
#include "app/ui/Application.h"

#include <exception>

#include "app/ui/DialogUtils.h"

namespace zelvano::ui {

TZelvanoApplication::TZelvanoApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TZelvanoApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    ReportError(e.what());
  } catch (...) {
    ReportError("Erro desconhecido.");
  }
  // After an exception the event counts as not handled.
  return false;
}

void TZelvanoApplication::ReportError(const std::string& message) {
  try {
    if (FErrorHandler) {
      FErrorHandler(message);
    } else {
      TDialogUtils::ShowMessage(QString::fromStdString(message), TMsgDlgType::Error);
    }
  } catch (...) {
    // The error box itself failed: nothing more can be told.
  }
}

}  // namespace zelvano::ui
