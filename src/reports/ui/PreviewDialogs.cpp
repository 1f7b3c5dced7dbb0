#include "reports/ui/PreviewDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/DesktopOpen.h"

namespace vexa::reports::ui {
namespace {

// A save dialog that asks before replacing a file and adds the extension when none was typed.
QString AskSaveFileName(QWidget* parent, const QString& filter, const QString& suffix) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(filter);
  dialog.setDefaultSuffix(suffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

}  // namespace

std::optional<TPageRange> TQtPreviewDialogs::ChoosePrinter(QWidget* parent, QPrinter& printer,
                                                           int pageCount) {
  QPrintDialog dialog(&printer, parent);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  dialog.setMinMax(1, pageCount);
  dialog.setFromTo(1, pageCount);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  if (printer.printRange() == QPrinter::PageRange) {
    return TPageRange{printer.fromPage(), printer.toPage() - printer.fromPage() + 1};
  }
  return TPageRange{};
}

QString TQtPreviewDialogs::AskPdfFileName(QWidget* parent) {
  return AskSaveFileName(parent, QStringLiteral("Arquivos PDF (*.pdf)"), QStringLiteral("pdf"));
}

QString TQtPreviewDialogs::AskSpreadsheetFileName(QWidget* parent) {
  // The export writes the Office Open XML workbook only, so only its extension is offered.
  return AskSaveFileName(parent, QStringLiteral("Excel 2007 ou mais recente (*.xlsx)"),
                         QStringLiteral("xlsx"));
}

bool TQtPreviewDialogs::AskOpenGeneratedFile(QWidget* parent) {
  return QMessageBox::question(parent, QStringLiteral("Confirmação"),
                               QStringLiteral("Você deseja abrir agora o arquivo gerado?"),
                               QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::Yes) == QMessageBox::Yes;
}

void TQtPreviewDialogs::OpenFile(const QString& fileName) {
  vexa::platform::OpenWithDefaultProgram(fileName.toStdString());
}

}  // namespace vexa::reports::ui
