/*
 * Shows the text of a crash report and offers to send it when an API address is configured. A
 * successful send or closing the dialog dismisses the pending file through TCrashReporter; a
 * failed send leaves it in place, so the user can try again while the dialog is open.
 */
#include "app/ui/CrashReportDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/services/web/WebSettings.h"
#include "app/ui/DialogUtils.h"

namespace zelvano::ui {

TFCrashReport::TFCrashReport(TCrashReport report, QWidget* parent,
                             std::filesystem::path pendingFile)
    : QDialog(parent), FReport(std::move(report)), FPendingFile(std::move(pendingFile)) {
  setWindowTitle(QStringLiteral("Zelvano TISS"));
  resize(640, 420);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Ocorreu um erro inesperado no programa."), this));
  auto* text = new QPlainTextEdit(QString::fromStdString(FReport.Text()), this);
  text->setObjectName(QStringLiteral("memoRelatorio"));
  text->setReadOnly(true);
  layout->addWidget(text, 1);
  auto* buttons = new QDialogButtonBox(this);
  // Without the maker's address there is nowhere to send to.
  if (!CurrentWebSettings().ApiEndpoint.empty()) {
    auto* enviar = buttons->addButton(QStringLiteral("Enviar"), QDialogButtonBox::ActionRole);
    enviar->setObjectName(QStringLiteral("btnEnviar"));
    connect(enviar, &QPushButton::clicked, this, &TFCrashReport::Enviar);
  }
  buttons->addButton(QStringLiteral("Fechar"), QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Closed, the report has been seen: the next start does not offer it again.
  connect(this, &QDialog::finished, this, [this] { DismissPendingFile(); });
}

void TFCrashReport::DismissPendingFile() {
  // An empty path, the default, means that no file is waiting for this report.
  if (!FPendingFile.empty()) TCrashReporter::DismissPendingReport(FPendingFile);
}

void TFCrashReport::Enviar() {
  // sender() is the button only when its click led here; after a direct call it is null and no
  // button is disabled.
  auto* button = qobject_cast<QPushButton*>(sender());
  if (button != nullptr) button->setEnabled(false);  // one send at a time
  // The answer may come after the dialog is gone, so the callback holds a guarded pointer and its
  // own copy of the path. The button belongs to the dialog and is touched only while self is set.
  TCrashReporter::Enviar(FReport, [self = QPointer<TFCrashReport>(this), button,
                                   pendingFile = FPendingFile](const std::string& failure) {
    if (self && button != nullptr) button->setEnabled(true);
    // An empty failure text means the report was sent.
    if (!failure.empty()) {
      TDialogUtils::ShowMessage(
          QStringLiteral("Erro ao enviar o Relatório.\r\n") + QString::fromStdString(failure),
          TMsgDlgType::Error);
      return;
    }
    if (!pendingFile.empty()) TCrashReporter::DismissPendingReport(pendingFile);
    TDialogUtils::ShowMessage(QStringLiteral("Relatório enviado o suporte do Zelvano com sucesso."),
                              TMsgDlgType::Information);
  });
}

}  // namespace zelvano::ui
