#pragma once

#include <QDialog>
#include <memory>

#include "app/settings/ConfigIni.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace zelvano::ui {

// The proxy dialog: edits the "Proxy" section of ZezovedUROZ.ini, read when the dialog is
// created and written only on an accepted "OK".
class TFProxySettings : public QDialog {
  Q_OBJECT

 public:
  explicit TFProxySettings(QWidget* parent = nullptr);
  ~TFProxySettings() override;

  // "OK": in the manual mode the server and the port (1 to 65535) are checked first; a refusal
  // shows its warning and leaves the dialog open.
  void Confirmar();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void HabilitarManual();

  std::unique_ptr<TProxySettings> FProxySettings;
  QRadioButton* FConexaoDireta;
  QRadioButton* FAutomatico;
  QRadioButton* FManual;
  QLabel* FServidorLabel;
  QLineEdit* FServidor;
  QLabel* FPortaLabel;
  QLineEdit* FPorta;
  bool FShown = false;
};

}  // namespace zelvano::ui
