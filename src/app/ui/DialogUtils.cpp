#include "app/ui/DialogUtils.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace zelvano::ui {

namespace {

std::unique_ptr<IDialogs>& CurrentDialogs() {
  static std::unique_ptr<IDialogs> dialogs = std::make_unique<TQtDialogs>();
  return dialogs;
}

QMessageBox::Icon BoxIcon(IDialogs::TIcon icon) {
  switch (icon) {
    case IDialogs::TIcon::Warning:
      return QMessageBox::Warning;
    case IDialogs::TIcon::Error:
      return QMessageBox::Critical;
    case IDialogs::TIcon::Question:
      return QMessageBox::Question;
    case IDialogs::TIcon::Information:
      break;
  }
  return QMessageBox::Information;
}

}  // namespace

IDialogs& TDialogUtils::Dialogs() {
  return *CurrentDialogs();
}

std::unique_ptr<IDialogs> TDialogUtils::SetDialogs(std::unique_ptr<IDialogs> dialogs) {
  if (!dialogs) dialogs = std::make_unique<TQtDialogs>();
  CurrentDialogs().swap(dialogs);
  return dialogs;
}

void TDialogUtils::ShowMessage(const QString& mensagem, TMsgDlgType tipo) {
  switch (tipo) {
    case TMsgDlgType::Warning:
      Dialogs().ShowMessage(QStringLiteral("Atenção"), mensagem, IDialogs::TIcon::Warning);
      break;
    case TMsgDlgType::Error:
      Dialogs().ShowMessage(QStringLiteral("Erro"), mensagem, IDialogs::TIcon::Error);
      break;
    case TMsgDlgType::Information:
      Dialogs().ShowMessage(QStringLiteral("Informação"), mensagem, IDialogs::TIcon::Information);
      break;
    case TMsgDlgType::Confirmation:
    case TMsgDlgType::Custom:
      break;
  }
}

bool TDialogUtils::JanelaSimNao(const QString& titulo, const QString& mensagem,
                                TBotao BotaoSelecionado) {
  return Dialogs().AskYesNo(titulo, mensagem, BotaoSelecionado == bSim);
}

void TQtDialogs::ShowMessage(const QString& caption, const QString& text, TIcon icon) {
  QMessageBox box(BoxIcon(icon), caption, text, QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
}

bool TQtDialogs::AskYesNo(const QString& caption, const QString& text, bool yesIsDefault) {
  QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton,
                  QApplication::activeWindow());
  QPushButton* yes = box.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
  box.setDefaultButton(yesIsDefault ? yes : no);
  box.exec();
  return box.clickedButton() == yes;
}

}  // namespace zelvano::ui
