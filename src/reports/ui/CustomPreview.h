#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/qt/QtExecutor.h"
#include "reports/framework/Report.h"
#include "reports/ui/OutputStrip.h"
#include "reports/ui/PreviewDialogs.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class QScrollArea;

// The print preview of any report: its pages with thumbnails, zoom and page navigation, and from
// there the print (with a page range), the PDF export and the spreadsheet export. Printing and
// both exports run on workers with their progress in a strip of the window and a cancel.
// Embedded in a window or on its own, modal.
namespace vexa::reports::ui {

// What the preview tells the usage log: the report's name once the user has confirmed a print,
// a PDF or a spreadsheet export. Unset entries log nothing.
struct TPreviewUsageLog {
  std::function<void(const std::string& reportName)> Imprimir;
  std::function<void(const std::string& reportName)> ExportarParaPDF;
  std::function<void(const std::string& reportName)> ExportarParaExcel;
};

class TPagesView;
class TThumbnailModel;

class TFCustomPreview final : public QWidget {
  Q_OBJECT

 public:
  // Without a parent: a modal window that goes when closed. With one: a borderless child that
  // fills the parent, shown at once and hidden when closed.
  static TFCustomPreview* Display(IReportPtr report, QWidget* parent,
                                  std::shared_ptr<IPreviewDialogs> dialogs = nullptr,
                                  TPreviewUsageLog log = {});

  // Runs the report when it has not run yet.
  TFCustomPreview(IReportPtr report, std::shared_ptr<IPreviewDialogs> dialogs,
                  QWidget* parent = nullptr, TPreviewUsageLog log = {});
  ~TFCustomPreview() override;

  double Zoom() const { return FZoom; }
  void SetZoom(double zoom);
  void FitWidth();
  void FitHeight();
  void FitPage();
  // The page at the top of the view, from 1.
  int FirstPageShown() const;
  void ShowPage(int page);
  int PageCount() const;

  void Print();
  void ExportToPdf();
  void ExportToExcel();
  void CancelPrint();
  void CancelPdf();
  void CancelExcel();
  // "Fechar" and Esc: the running exports are cancelled, then the preview is hidden (embedded)
  // or goes.
  void Close();
  // The worksheet's options to print grid lines and row and column headings, which the pages
  // shown, printed and exported follow.
  void ShowGridLines(bool on);
  void ShowHeadings(bool on);
  // Draws the pages again.
  void Recalcular();
  void ShowThumbnails(bool on);

  // What tests look at.
  QLineEdit* PageBox() const { return FPageBox; }
  QComboBox* ZoomBox() const { return FZoomBox; }
  QLabel* PrintResult() const { return FPrint.ErrorLabel; }
  QLabel* PdfResult() const { return FPdf.ErrorLabel; }
  QFrame* PdfOkStrip() const { return FPdf.OkStrip; }
  QFrame* PdfErrorStrip() const { return FPdf.ErrorStrip; }
  QFrame* PrintOkStrip() const { return FPrint.OkStrip; }
  QFrame* PrintErrorStrip() const { return FPrint.ErrorStrip; }
  QAction* PdfAction() const { return FPdf.Action; }
  TOutputStrip* ExcelStrip() const { return FExcel; }
  QListView* Thumbnails() const { return FThumbnails; }
  page::TPageDocumentPtr Document() const { return FDocument; }
  bool JobsRunning() const;
  // The export that runs; nothing when none does.
  std::optional<render::TExportKind> RunningExport() const;
  // True when the page (from 1) is drawn and shown as the view shows it.
  bool PageDrawn(int page) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class TFit { None, Width, Height, Page };

  // A kind of job (print or PDF export): its action, its progress and its result strips.
  struct TJobStrip {
    QString ErrorPrefix;
    QAction* Action = nullptr;
    TOutputStrip* Strip = nullptr;
    QFrame* OkStrip = nullptr;
    QFrame* ErrorStrip = nullptr;
    QLabel* ErrorLabel = nullptr;
  };

  void BuildToolBar();
  void BuildStrips();
  void BuildThumbnails();
  void SetDocument(page::TPageDocumentPtr document);
  void ApplyTypedZoom();
  void SetCommandsEnabled(bool enable);
  void ShowPageNumbers();
  void GoToTypedPage();
  void ApplyZoom();
  void HideStrips();
  // Hands a file just written to the system's program for it; says so when there is none.
  void AbrirArquivoGerado(const QString& fileName);
  void StartJob(TJobStrip& job, TOutputJob::TWork work);

  IReportPtr FReport;
  page::TPageDocumentPtr FDocument;
  platform::IExecutorPtr FExecutor = std::make_shared<platform::qt::TQtExecutor>();
  std::shared_ptr<IPreviewDialogs> FDialogs;
  TPreviewUsageLog FLog;
  sheet::TPrintOptions FPrintOptions;
  double FZoom = 1.0;
  TFit FFit = TFit::Width;
  int FDisabledCount = 0;
  QString FPdfFileName;
  TJobStrip FPrint;
  TJobStrip FPdf;
  TOutputStrip* FExcel = nullptr;

  QList<QAction*> FCommands;
  QAction* FFirstAction = nullptr;
  QAction* FPreviousAction = nullptr;
  QAction* FNextAction = nullptr;
  QAction* FLastAction = nullptr;
  QAction* FThumbnailsAction = nullptr;
  QComboBox* FZoomBox = nullptr;
  QLineEdit* FPageBox = nullptr;
  QLabel* FTotalPages = nullptr;
  QWidget* FSidePanel = nullptr;
  QListView* FThumbnails = nullptr;
  TThumbnailModel* FThumbnailModel = nullptr;
  QScrollArea* FScroll = nullptr;
  TPagesView* FView = nullptr;
};

}  // namespace vexa::reports::ui
