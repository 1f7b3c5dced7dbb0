/*
 * Funnels the program's message boxes, file choosers and desktop openings through one replaceable
 * IDialogs object. The static helpers of TDialogUtils choose captions, icons and default buttons,
 * then call whatever Dialogs() returns, so an object installed with SetDialogs receives those
 * calls instead of TQtDialogs, which runs real modal Qt dialogs. Openings pass through OpenLater,
 * and a failed one comes back to TDialogUtils::ShowMessage, hence to the dialogs in use at that
 * moment.
 */
#include "app/ui/DialogUtils.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <functional>

#include "app/ui/SolverSelect.h"
#include "platform/qt/DesktopOpenLater.h"

namespace zelvano::ui {

namespace {

// Owns the dialogs in use. The function-local static is built on the first call, and it is
// returned by reference so that SetDialogs can swap its content.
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
  // Information shares this return with any value outside the enumeration.
  return QMessageBox::Information;
}

}  // namespace

IDialogs& TDialogUtils::Dialogs() {
  return *CurrentDialogs();
}

std::unique_ptr<IDialogs> TDialogUtils::SetDialogs(std::unique_ptr<IDialogs> dialogs) {
  // Dialogs() dereferences the pointer unchecked, so a null one must never be stored.
  if (!dialogs) dialogs = std::make_unique<TQtDialogs>();
  // After the swap the parameter holds the previous dialogs, and the caller becomes their owner. A
  // reference obtained earlier from Dialogs() stays valid only while the caller keeps them.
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
  // activeWindow() is null when no window of the program has the focus; the box then opens without
  // a parent.
  QMessageBox box(BoxIcon(icon), caption, text, QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
}

bool TQtDialogs::AskYesNo(const QString& caption, const QString& text, bool yesIsDefault) {
  // NoButton leaves the box with just the two buttons added below, whose Portuguese captions do
  // not depend on Qt's translations.
  QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton,
                  QApplication::activeWindow());
  QPushButton* yes = box.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
  box.setDefaultButton(yesIsDefault ? yes : no);
  box.exec();
  // Escape counts as Não, because Qt takes the single NoRole button as the escape button; anything
  // but a click on Sim is false.
  return box.clickedButton() == yes;
}

TSaveAnswer TQtDialogs::AskSave(const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton,
                  QApplication::activeWindow());
  QPushButton* yes = box.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
  QPushButton* cancel = box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
  // Enter and Escape both land on Cancelar, so neither key alone can save or discard.
  box.setDefaultButton(cancel);
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == yes) return TSaveAnswer::Sim;
  if (box.clickedButton() == no) return TSaveAnswer::Nao;
  // Whatever is not a click on Sim or Não ends here, so closing the box is not mistaken for Não.
  return TSaveAnswer::Cancelar;
}

QStringList TQtDialogs::OpenTissFiles(QWidget* parent, const QString& folder) {
  // The toolkit's own dialog: the same on every desktop.
  return QFileDialog::getOpenFileNames(parent, QStringLiteral("Abrir"), folder,
                                       QStringLiteral("Arquivos TISS (*.xml *.xte *.xtr)"), nullptr,
                                       QFileDialog::DontUseNativeDialog);
}

QString TQtDialogs::SaveFileName(QWidget* parent, const QString& initialPath, const QString& filter,
                                 const QString& extension) {
  QFileDialog dialog(parent, QStringLiteral("Salvar como"), initialPath, filter);
  // Qt wants this option set before the dialog's other properties.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // Completes a name typed without a suffix: with "xml", "lote" becomes "lote.xml".
  dialog.setDefaultSuffix(extension);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

int TQtDialogs::ChooseSolver(QWidget* parent, const QStringList& descriptions) {
  TFSolverSelect dialog(descriptions, parent ? parent : QApplication::activeWindow());
  // -1 lies outside the positions, which count from 0, so it cannot be confused with the first
  // choice.
  return dialog.exec() == QDialog::Accepted ? dialog.SelectedIndex() : -1;
}

bool TQtDialogs::Execute(QDialog& dialog) {
  return dialog.exec() == QDialog::Accepted;
}

bool TDialogUtils::AbrirEndereco(const QString& endereco) {
  // Strict parsing rejects a malformed address where the tolerant mode would repair it. The blanks
  // around it are trimmed first, since they would count as errors too.
  const QUrl url(endereco.trimmed(), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() || (scheme != "http" && scheme != "https")) {
    ShowMessage(QStringLiteral("O endereço não foi aberto: só são abertos endereços http e "
                               "https.\n%1")
                    .arg(endereco),
                TMsgDlgType::Warning);
    return false;
  }
  Dialogs().OpenUrl(url);
  // True means that the address was handed on; whether a program opened it is only known in
  // OpenUrl's callback.
  return true;
}

void TDialogUtils::AbrirPasta(const QString& pasta) {
  // Goes straight to OpenUrl, because AbrirEndereco would refuse the file URL made here.
  Dialogs().OpenUrl(QUrl::fromLocalFile(pasta));
}

namespace {

using vexa::platform::TDesktopOpen;

// Hands a target to the desktop off the window's thread; when no program opens it, says what
// notOpened gives for the outcome.
void OpenLater(const QUrl& url, std::function<QString(TDesktopOpen)> notOpened) {
  vexa::platform::qt::OpenWithDefaultProgramLater(
      url.toString(QUrl::FullyEncoded).toStdString(),
      [notOpened = std::move(notOpened)](TDesktopOpen outcome) {
        // Success stays silent, and notOpened builds its text only on failure. The warning is a
        // modal box, so this callback has to run on the window's thread.
        if (outcome == TDesktopOpen::Opened) return;
        TDialogUtils::ShowMessage(notOpened(outcome), TMsgDlgType::Warning);
      });
}

}  // namespace

void TQtDialogs::OpenUrl(const QUrl& url) {
  // The readable form is computed now and kept in the callback, which must not rely on the url
  // reference still being alive. A local file is shown as a path, not as a URL.
  OpenLater(
      url, [shown = url.isLocalFile() ? url.toLocalFile() : url.toString()](TDesktopOpen outcome) {
        return outcome == TDesktopOpen::NoProgram
                   ? QStringLiteral("Nenhum programa instalado abre o arquivo \"%1\".").arg(shown)
                   : QStringLiteral("Não foi possível abrir \"%1\".").arg(shown);
      });
}

void TQtDialogs::OpenWrittenFile(const QString& fileName) {
  // Made absolute so that neither the URL nor the message depends on the working directory.
  const QString path = QFileInfo(fileName).absoluteFilePath();
  OpenLater(QUrl::fromLocalFile(path), [path](TDesktopOpen outcome) {
    const QString written =
        QStringLiteral("O arquivo \"%1\" foi gravado, mas não foi possível abri-lo").arg(path);
    return outcome == TDesktopOpen::NoProgram
               ? written + QStringLiteral(": nenhum programa instalado abre arquivos deste tipo.")
               : written + QLatin1Char('.');
  });
}

}  // namespace zelvano::ui
