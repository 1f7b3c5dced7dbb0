#pragma once

#include <QString>
#include <functional>
#include <optional>

class QDialog;
class QPrinter;
class QWidget;

// The dialogs and desktop calls of the preview, behind one interface that tests replace so that
// no test runs a modal loop.
namespace vexa::reports::ui {

struct TPageRange {
  int FirstPage = 1;
  // -1: to the last page.
  int PageCount = -1;
};

class IPreviewDialogs {
 public:
  virtual ~IPreviewDialogs() = default;
  // The system's print dialog on printer, pages 1 to pageCount; nothing when cancelled.
  virtual std::optional<TPageRange> ChoosePrinter(QWidget* parent, QPrinter& printer,
                                                  int pageCount) = 0;
  // The name of the PDF (or spreadsheet) file to write; empty when cancelled.
  virtual QString AskPdfFileName(QWidget* parent) = 0;
  virtual QString AskSpreadsheetFileName(QWidget* parent) = 0;
  // "Você deseja abrir agora o arquivo gerado?", Yes preselected.
  virtual bool AskOpenGeneratedFile(QWidget* parent) = 0;
  // Opens a file the program wrote with the desktop's default program without waiting on the
  // window's thread; failed runs later when the system has no program to open it with.
  virtual void OpenFile(const QString& fileName, std::function<void()> failed) = 0;
  // Says what failed and why.
  virtual void ShowError(QWidget* parent, const QString& text) = 0;
};

// The system's print dialog on printer, pages 1 to pageCount, shown by show (true when it closed
// with OK); nothing when cancelled.
std::optional<TPageRange> ChoosePrinterIn(QWidget* parent, QPrinter& printer, int pageCount,
                                          const std::function<bool(QDialog&)>& show);

class TQtPreviewDialogs final : public IPreviewDialogs {
 public:
  std::optional<TPageRange> ChoosePrinter(QWidget* parent, QPrinter& printer,
                                          int pageCount) override;
  QString AskPdfFileName(QWidget* parent) override;
  QString AskSpreadsheetFileName(QWidget* parent) override;
  bool AskOpenGeneratedFile(QWidget* parent) override;
  void OpenFile(const QString& fileName, std::function<void()> failed) override;
  void ShowError(QWidget* parent, const QString& text) override;
};

}  // namespace vexa::reports::ui
