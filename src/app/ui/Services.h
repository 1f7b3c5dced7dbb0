#pragma once

#include <functional>
#include <string>

#include "app/zelvano/DocumentLog.h"

class QObject;
class QWidget;

namespace zelvano::ui {

// What the inbox's background runs tell the main window. Both calls come on the UI thread and
// never after context is gone.
struct TInboxView {
  QObject* Context = nullptr;
  // Unread notices are stored: the tray balloon with their number.
  std::function<void(int naoLidas)> NotificarNovasMensagens;
  // The unread counter may have changed.
  std::function<void()> AtualizarContadorMensagens;
};

// What later parts of the program plug into the windows: the local database, the usage log of
// the documents' commands, the inbox, the update check and the validation settings dialog. Every
// operation does nothing until its part fills it.
class IProgramServices : public IDocumentLog {
 public:
  // Start-up and first showing of the main window.
  virtual void UpdateDatabase() {}
  virtual void LogLogin() {}
  // The inbox job: at once, then every hour, until StopInbox.
  virtual void StartInbox(TInboxView /*view*/) {}
  // The update check of the first showing: the update window when a newer version exists,
  // nothing otherwise.
  virtual void StartUpdateCheck(QWidget* /*mainWindow*/) {}
  // The main window closes: waits up to 15 s for an inbox run in progress.
  virtual void StopInbox() {}

  // The inbox: the unread counter, and the inbox window after a synchronisation; closed runs
  // once the window has been closed (or could not open).
  virtual int QtdMensagensNaoLidas() { return 0; }
  virtual void AbrirMensagens(QWidget* /*mainWindow*/, std::function<void()> closed) {
    if (closed) closed();
  }
  // "Verificar se há atualizações...": the update window, or the box saying that this is the
  // latest version.
  virtual void VerificarAtualizacoes(QWidget* /*mainWindow*/) {}

  // The validation settings dialog at one rule; false while there is none.
  virtual bool HasValidationSettings() const { return false; }
  virtual void OpenValidationSettings(QWidget* /*parent*/, const std::string& /*ruleKey*/) {}
};

}  // namespace zelvano::ui
