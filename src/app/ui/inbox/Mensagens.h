#pragma once

#include <QDialog>
#include <memory>
#include <vector>

#include "app/services/database/Entities.h"

class QLabel;
class QPushButton;
class QSplitter;
class QTableWidget;
class QTextBrowser;
class QWidget;

namespace zelvano {
class TMensagensManager;
}

namespace zelvano::ui {

// The inbox: the stored notices, the newest first, and the one selected, which is set as read
// when it is shown. Bodies are shown as plain text whatever their content type, with the web
// addresses in them clickable; a link is opened only when it is http or https.
class TFMensagens : public QDialog {
  Q_OBJECT

 public:
  // Opens the window's own connection to the per-user database (SQLite's error when it
  // cannot).
  explicit TFMensagens(QWidget* parent = nullptr);
  ~TFMensagens() override;

  void CarregarMensagens();
  // The notices as listed, and the one shown (-1: none).
  const std::vector<TMensagem>& Mensagens() const { return FMensagens; }
  int Atual() const;
  // Opens an address of the current notice: logged, then opened when it is http or https.
  void AbrirLink(const QString& endereco);

 public slots:
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ExibirMensagem(int row);
  void MarcarLida(int row, bool lida);
  void EsconderPainelMensagem();
  void DescreverLinha(int row);

  std::unique_ptr<TMensagensManager> FManager;
  std::vector<TMensagem> FMensagens;
  bool FPodeMarcarMensagem = false;

  QSplitter* FSplitter = nullptr;
  QTableWidget* FGrid = nullptr;
  QWidget* FPainelMensagem = nullptr;
  QLabel* FRemetente = nullptr;
  QLabel* FDataHora = nullptr;
  QLabel* FAssunto = nullptr;
  QTextBrowser* FConteudo = nullptr;
  QWidget* FPainelLink = nullptr;
  QPushButton* FLink = nullptr;
};

}  // namespace zelvano::ui
