/*
 * Asks the user for a printer, a page range, a file name or a confirmation through Qt's modal
 * dialogs, and hands a finished file to the desktop. The two file questions share one save dialog
 * that takes its filter and extension from the export format. The print dialog is shown through a
 * callback, so its setup and the reading of its result work without a modal loop.
 */
#include "reports/ui/PreviewDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/qt/DesktopOpenLater.h"
#include "reports/render/ExportFormats.h"

namespace vexa::reports::ui {
namespace {

// A save dialog that asks before replacing a file and adds the extension when none was typed.
QString AskExportFileName(QWidget* parent, render::TExportKind kind) {
  const render::TExportFormat& format = render::ExportFormat(kind);
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(QString::fromUtf8(format.Filter));
  dialog.setDefaultSuffix(QString::fromLatin1(format.Extension));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

}  // namespace

std::optional<TPageRange> ChoosePrinterIn(QWidget* parent, QPrinter& printer, int pageCount,
                                          const std::function<bool(QDialog&)>& show) {
  QPrintDialog dialog(&printer, parent);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  // Page numbers start at 1 here. pageCount must be at least 1, because Qt expects the minimum not
  // to exceed the maximum.
  dialog.setMinMax(1, pageCount);
  dialog.setFromTo(1, pageCount);
  if (!show(dialog)) return std::nullopt;
  // The dialog leaves its choice in printer. Both ends count: pages 3 to 5 give FirstPage 3 and
  // PageCount 5 - 3 + 1 = 3.
  if (printer.printRange() == QPrinter::PageRange) {
    return TPageRange{printer.fromPage(), printer.toPage() - printer.fromPage() + 1};
  }
  // Another choice than a page range prints the whole document: the defaults are page 1 and -1.
  return TPageRange{};
}

std::optional<TPageRange> TQtPreviewDialogs::ChoosePrinter(QWidget* parent, QPrinter& printer,
                                                           int pageCount) {
  return ChoosePrinterIn(parent, printer, pageCount,
                         [](QDialog& dialog) { return dialog.exec() == QDialog::Accepted; });
}

QString TQtPreviewDialogs::AskPdfFileName(QWidget* parent) {
  return AskExportFileName(parent, render::TExportKind::Pdf);
}

QString TQtPreviewDialogs::AskSpreadsheetFileName(QWidget* parent) {
  return AskExportFileName(parent, render::TExportKind::Xlsx);
}

bool TQtPreviewDialogs::AskOpenGeneratedFile(QWidget* parent) {
  return QMessageBox::question(parent, QStringLiteral("Confirmação"),
                               QStringLiteral("Você deseja abrir agora o arquivo gerado?"),
                               QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::Yes) == QMessageBox::Yes;
}

void TQtPreviewDialogs::OpenFile(const QString& fileName, std::function<void()> failed) {
  platform::qt::OpenWithDefaultProgramLater(
      fileName.toStdString(), [failed = std::move(failed)](platform::TDesktopOpen outcome) {
        // Every outcome but Opened counts as a failure. failed is called without a test, so it
        // must hold a callable.
        if (outcome != platform::TDesktopOpen::Opened) failed();
      });
}

void TQtPreviewDialogs::ShowError(QWidget* parent, const QString& text) {
  QMessageBox::critical(parent, QStringLiteral("Erro"), text);
}

}  // namespace vexa::reports::ui
