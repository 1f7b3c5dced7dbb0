/*
 * Checks the zoom and progress arithmetic of the report preview, then drives a preview window over
 * a 300-row report. Its dialogs are replaced by a fake that holds the answers in advance and
 * records what was opened or reported. Print, PDF and spreadsheet jobs run on workers that report
 * back through this thread, so a test has to serve events, with WaitForJobs or QTest::qWaitFor,
 * before it checks an outcome. The cancel tests rely on the reverse: they cancel before any event
 * is served, or while the thread pool is held busy. The widgets need the QApplication that
 * TQtEnvironment creates before the first test.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <chrono>
#include <future>

#include "ReportTestSupport.h"
#include "platform/Files.h"
#include "reports/listings/Listings.h"
#include "reports/render/QtTextMetrics.h"
#include "reports/ui/CustomPreview.h"
#include "reports/ui/PreviewZoom.h"
#include "support/TempFolder.h"

namespace vexa::reports::ui {
namespace {

// The step is 0.25 either way, cut off at 0.25 and 2.0: from 1.9 a step in would give 2.15 and
// stops at 2.0, and from 0.4 a step out would give 0.15 and stops at 0.25.
TEST(PreviewZoomTest, StepsStayWithinTheLimits) {
  const struct {
    double Zoom;
    double In;
    double Out;
  } cases[] = {{1.0, 1.25, 0.75}, {1.9, 2.0, 1.65},  {2.0, 2.0, 1.75},
               {0.4, 0.65, 0.25}, {0.25, 0.5, 0.25}, {0.5, 0.75, 0.25}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(ZoomIn(c.Zoom), c.In) << c.Zoom;
    EXPECT_DOUBLE_EQ(ZoomOut(c.Zoom), c.Out) << c.Zoom;
  }
  EXPECT_EQ(ZoomText(1.0), "100%");
  EXPECT_EQ(ZoomText(0.125), "12%");  // half to even
  EXPECT_EQ(ZoomText(0.375), "38%");
  // A4 portrait (210 mm) at 4 dots a millimetre in 840 dots: 100 %; never past the limits.
  EXPECT_DOUBLE_EQ(FitZoom(840, 210, 4), 1.0);
  // The page takes 210 * 4 = 840 dots at 100 %, so 10000 dots ask for about 11.9 and 10 dots for
  // about 0.012; both are brought back to the nearest limit.
  EXPECT_DOUBLE_EQ(FitZoom(10000, 210, 4), kMaxZoom);
  EXPECT_DOUBLE_EQ(FitZoom(10, 210, 4), kMinZoom);
}

// Spaces and a missing percent sign are accepted, and a positive figure beyond the limits is
// clamped: 500% gives 2.0 and 10% gives 0.25. Zero, negative figures and text with stray letters
// give no zoom at all instead of the lower limit.
TEST(PreviewZoomTest, TypedPercentages) {
  const struct {
    const char* Text;
    std::optional<double> Zoom;
  } cases[] = {{"130%", 1.3},          {"130", 1.3},          {" 75 % ", 0.75},
               {"500%", 2.0},          {"10%", 0.25},         {"abc", std::nullopt},
               {"", std::nullopt},     {"%", std::nullopt},   {"0%", std::nullopt},
               {"-10%", std::nullopt}, {"13o%", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(TypedZoom(c.Text), c.Zoom) << c.Text;
}

TEST(OutputJobTest, ProgressFigures) {
  EXPECT_EQ(ProgressPercent(1, 3), 33);
  EXPECT_EQ(ProgressPercent(1, 8), 12);  // 12.5, half to even
  // A job without pages counts as complete; the zero total must not reach a division.
  EXPECT_EQ(ProgressPercent(0, 0), 100);
  EXPECT_EQ(ProgressText(2, 7), "Page 2 of 7");
}

// Scripted answers of the dialogs.
class TFakeDialogs final : public IPreviewDialogs {
 public:
  // No value stands for a cancelled print dialog. Each test sets the answers before the call that
  // asks for them, since the fake replies at once.
  std::optional<TPageRange> Range;
  QString PrintFile;
  QString PdfFile;
  QString SpreadsheetFile;
  bool OpenAnswer = false;
  // Whether the system has a program for the files opened.
  bool Opens = true;
  QStringList Opened;

  // Sends the print to a PDF file, so that the tests need no printer and can look at the result on
  // disk. The printer is set up even when the answer is a cancel.
  std::optional<TPageRange> ChoosePrinter(QWidget*, QPrinter& printer, int) override {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(PrintFile);
    return Range;
  }
  QString AskPdfFileName(QWidget*) override { return PdfFile; }
  QString AskSpreadsheetFileName(QWidget*) override { return SpreadsheetFile; }
  bool AskOpenGeneratedFile(QWidget*) override { return OpenAnswer; }
  void OpenFile(const QString& fileName, std::function<void()> failed) override {
    // The name is recorded before the outcome is known, so Opened lists attempts, including those
    // that fail.
    Opened << fileName;
    if (!Opens) failed();
  }
  void ShowError(QWidget*, const QString& text) override { Errors << text; }
  QStringList Errors;
};

// Searches the whole widget tree and returns the first action whose text matches exactly, or
// nullptr. The tests trigger the result directly, so a text changed in the preview has to be
// changed in them too. The texts hold accents, hence the UTF-8 conversion.
QAction* ActionOf(QWidget& widget, const char* text) {
  for (QAction* action : widget.findChildren<QAction*>()) {
    if (action->text() == QString::fromUtf8(text)) return action;
  }
  return nullptr;
}

class PreviewTest : public testing::Test {
 protected:
  void SetUp() override {
    // Rows are numbered 1 to 300, with guide numbers G-001 to G-300: enough for the eight pages or
    // more that the page box test requires.
    std::vector<rows::TGuiaTissRow> rows(300);
    for (int i = 0; i < 300; ++i) {
      rows[static_cast<std::size_t>(i)].Ordem = i + 1;
      rows[static_cast<std::size_t>(i)].NumeroGuiaPrestador = fmt::format("G-{:03}", i + 1);
    }
    TReportSettings settings;
    settings.Metrics = std::make_shared<render::TQtTextMetrics>();
    FReport =
        std::make_shared<TListagemGuiasTissReport>("/dados/lote.xml", nullptr, rows, settings);
    FDialogs = std::make_shared<TFakeDialogs>();
    FPreview = std::make_unique<TFCustomPreview>(FReport, FDialogs);
    FPreview->resize(1000, 700);
    FPreview->show();
  }

  // Serves the window until the jobs end and their outcome is shown.
  void WaitForJobs() {
    // The deadline turns a job that hangs into a failed test instead of a run that never ends. A
    // steady clock is not moved by changes of the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      QApplication::processEvents();
      if (!FPreview->JobsRunning()) {
        // One more round after the last job ends delivers what it left in the event queue, such as
        // the strip with its result.
        QApplication::processEvents();
        return;
      }
      QThread::msleep(5);
    }
    // FAIL leaves only this helper: the test that called it goes on to its own checks, which may
    // then fail as well.
    FAIL() << "the job did not end";
  }

  // Members are destroyed in reverse order, so the preview goes first, while the folder its
  // workers write to, the report and the dialogs are still there.
  test::TempFolder FFolder;
  std::shared_ptr<TListagemGuiasTissReport> FReport;
  std::shared_ptr<TFakeDialogs> FDialogs;
  std::unique_ptr<TFCustomPreview> FPreview;
};

TEST_F(PreviewTest, PageBoxGoesToATypedPageAndIgnoresText) {
  // Page 7 must exist and not be the last one for the checks below to mean anything.
  ASSERT_GE(FPreview->PageCount(), 8);
  FPreview->PageBox()->setText("7");
  // setText does not emit editingFinished, which Qt sends when the user presses Return or leaves
  // the box, so the test emits it.
  emit FPreview->PageBox()->editingFinished();
  EXPECT_EQ(FPreview->FirstPageShown(), 7);
  FPreview->PageBox()->setText("sete");
  emit FPreview->PageBox()->editingFinished();
  // Text that is no number leaves the page where it was, and the box goes back to the number of
  // that page.
  EXPECT_EQ(FPreview->FirstPageShown(), 7);
  EXPECT_EQ(FPreview->PageBox()->text(), "7");
}

TEST_F(PreviewTest, ZoomBoxShowsTheZoom) {
  FPreview->SetZoom(1.9);
  // A step from 1.9 is cut to the limit of 2.0, so the box has to show 200% and not 215%.
  FPreview->SetZoom(ZoomIn(FPreview->Zoom()));
  EXPECT_DOUBLE_EQ(FPreview->Zoom(), 2.0);
  EXPECT_EQ(FPreview->ZoomBox()->currentText(), "200%");
}

TEST_F(PreviewTest, CancelledPdfExportShowsTheCancelInTheErrorStrip) {
  FDialogs->PdfFile = QString::fromStdString((FFolder.Path() / "lote.pdf").string());
  FPreview->ExportToPdf();
  EXPECT_FALSE(FPreview->PdfAction()->isEnabled());
  // The worker waits for its first progress call, which this thread has not served yet.
  FPreview->CancelPdf();
  WaitForJobs();
  EXPECT_FALSE(FPreview->PdfErrorStrip()->isHidden());
  EXPECT_TRUE(FPreview->PdfOkStrip()->isHidden());
  EXPECT_EQ(FPreview->PdfResult()->text(),
            "Erro ao exportar para PDF: Operation canceled by the user.");
  EXPECT_TRUE(FPreview->PdfAction()->isEnabled());
  // A cancelled export leaves no file behind under the chosen name.
  EXPECT_FALSE(std::filesystem::exists(FFolder.Path() / "lote.pdf"));
}

TEST_F(PreviewTest, PdfExportAndPrintOfARangeRunOnWorkers) {
  FDialogs->PdfFile = QString::fromStdString((FFolder.Path() / "lote.pdf").string());
  FPreview->ExportToPdf();
  FDialogs->PrintFile = QString::fromStdString((FFolder.Path() / "impressao.pdf").string());
  // Only page 3 is to be printed.
  FDialogs->Range = TPageRange{3, 3};
  FPreview->Print();  // printing stays available while the PDF export runs
  // One wait covers both jobs, which run at the same time.
  WaitForJobs();
  EXPECT_FALSE(FPreview->PdfOkStrip()->isHidden());
  EXPECT_FALSE(FPreview->PrintOkStrip()->isHidden());
  // file_size throws when the file does not exist, so a missing output fails the test too.
  EXPECT_TRUE(std::filesystem::file_size(FFolder.Path() / "lote.pdf") > 0);
  EXPECT_TRUE(std::filesystem::file_size(FFolder.Path() / "impressao.pdf") > 0);
}

TEST_F(PreviewTest, SpreadsheetExportRunsOnAWorkerAndAsksToOpenTheFile) {
  FDialogs->SpreadsheetFile = QString::fromStdString((FFolder.Path() / "lote.xlsx").string());
  FDialogs->OpenAnswer = true;
  FPreview->ExportToExcel();
  // Checked before any event is served: the strip and its first step must appear within the call
  // itself, not with the worker's first report.
  EXPECT_TRUE(FPreview->ExcelStrip()->isVisible());
  EXPECT_EQ(FPreview->ExcelStrip()->StepLabel()->text(), "Inicializando");
  // Waits for the file to be opened and not just for the job, because the question and the opening
  // follow the export.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !FDialogs->Opened.isEmpty(); }, 30000));
  EXPECT_EQ(test::SheetCells(FFolder.Path() / "lote.xlsx").at("A1"), "Guias TISS");
  // Comparing the whole list also proves that the file was opened once only.
  EXPECT_EQ(FDialogs->Opened, QStringList{FDialogs->SpreadsheetFile});
  EXPECT_TRUE(FDialogs->Errors.isEmpty());
  EXPECT_FALSE(FPreview->ExcelStrip()->isVisible());
}

TEST_F(PreviewTest, AGeneratedFileThatNoProgramOpensIsNamed) {
  FDialogs->SpreadsheetFile = QString::fromStdString((FFolder.Path() / "lote.xlsx").string());
  FDialogs->OpenAnswer = true;
  FDialogs->Opens = false;
  FPreview->ExportToExcel();
  // The fake records the attempt and calls the failure callback, which must end in exactly one
  // message naming the file.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !FDialogs->Errors.isEmpty(); }, 30000));
  EXPECT_EQ(FDialogs->Errors,
            QStringList{QStringLiteral("Não há programa no sistema para abrir o arquivo %1. Ele "
                                       "foi gravado e pode ser aberto por outro programa.")
                            .arg(FDialogs->SpreadsheetFile)});
}

// A cancelled spreadsheet export is the user's choice: nothing is said and the old file stays.
TEST_F(PreviewTest, CancelledSpreadsheetExportKeepsTheOldFile) {
  const std::filesystem::path target = FFolder.Path() / "lote.xlsx";
  // The earlier content makes it possible to tell an untouched file from one that was replaced.
  platform::WriteFileSafely(target, "antes");
  FDialogs->SpreadsheetFile = QString::fromStdString(target.string());
  FDialogs->OpenAnswer = true;
  // Every worker of the pool is kept busy until the cancel is made, so that the export's worker
  // starts after it: a small worksheet is otherwise written before this thread gets to cancel.
  std::promise<void> release;
  // A shared future can be copied into every blocking task, and a single set_value then frees them
  // all.
  const std::shared_future<void> released = release.get_future().share();
  QThreadPool& pool = *QThreadPool::globalInstance();
  for (int i = 0; i < pool.maxThreadCount(); ++i) pool.start([released] { released.wait(); });
  FPreview->ExportToExcel();
  FPreview->CancelExcel();
  // Must come after the cancel and before the wait: the export is queued behind the blocked tasks,
  // and WaitForJobs would otherwise run into its deadline.
  release.set_value();
  WaitForJobs();
  EXPECT_EQ(platform::ReadRegularFile(target), "antes");
  EXPECT_TRUE(FDialogs->Errors.isEmpty());
  EXPECT_TRUE(FDialogs->Opened.isEmpty());
  EXPECT_FALSE(FPreview->ExcelStrip()->isVisible());
  // The action has to be available again, or a cancelled export could not be repeated.
  EXPECT_TRUE(ActionOf(*FPreview, "Exportar para Excel")->isEnabled());
}

// Closing the preview while its exports run cancels them and waits for their workers: nothing of
// theirs reaches the dialogs of a preview that has gone.
TEST_F(PreviewTest, ClosingThePreviewStopsItsExports) {
  FDialogs->PdfFile = QString::fromStdString((FFolder.Path() / "lote.pdf").string());
  FDialogs->SpreadsheetFile = QString::fromStdString((FFolder.Path() / "lote.xlsx").string());
  // With this answer an export that still finished would show up in Opened.
  FDialogs->OpenAnswer = true;
  FPreview->ExportToPdf();
  FDialogs->Range = TPageRange{1, 3};
  FDialogs->PrintFile = QString::fromStdString((FFolder.Path() / "impressao.pdf").string());
  FPreview->Print();
  FPreview->ExportToExcel();
  // Destroys the preview with three jobs under way. The test keeps its own reference to the
  // dialogs, so they can still be examined afterwards.
  FPreview.reset();
  // Serves events for about 100 ms (20 rounds of 5 ms), so that a late call still in the queue
  // would reach the dialogs before they are checked.
  for (int i = 0; i < 20; ++i) {
    QApplication::processEvents();
    QThread::msleep(5);
  }
  EXPECT_TRUE(FDialogs->Errors.isEmpty());
  EXPECT_TRUE(FDialogs->Opened.isEmpty());
}

// Closing a preview embedded in the document window only hides it: its PDF export is cancelled
// there and then, and the file chosen keeps what it held, however long the worker waits.
TEST_F(PreviewTest, ClosingAnEmbeddedPreviewCancelsItsPdfExportAndKeepsTheOldFile) {
  QWidget window;
  window.resize(1000, 700);
  // The window owns this preview and deletes it at the end of the test. The fixture's own preview
  // exists beside it but runs no job here.
  auto* preview = new TFCustomPreview(FReport, FDialogs, &window);
  window.show();
  const std::filesystem::path target = FFolder.Path() / "lote.pdf";
  platform::WriteFileSafely(target, "antes");
  FDialogs->PdfFile = QString::fromStdString(target.string());
  // The export's worker starts only after the close, as on a busy machine.
  std::promise<void> release;
  const std::shared_future<void> released = release.get_future().share();
  QThreadPool& pool = *QThreadPool::globalInstance();
  for (int i = 0; i < pool.maxThreadCount(); ++i) pool.start([released] { released.wait(); });
  preview->ExportToPdf();
  // Has to be triggered while the pool is still blocked; the release that follows lets the worker
  // find the export already cancelled.
  ActionOf(*preview, "Fechar")->trigger();
  release.set_value();
  EXPECT_TRUE(preview->isHidden());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !preview->JobsRunning(); }, 30000));
  // Compared as a bool, so that a failure prints the short message and not the bytes of a PDF.
  EXPECT_TRUE(platform::ReadRegularFile(target) == "antes") << "the export replaced the file";
  EXPECT_TRUE(FDialogs->Opened.isEmpty());
}

// The thumbnail of the page shown stays in sight, and with the panel open the fitted page
// shows its whole width, no horizontal scroll bar needed.
TEST_F(PreviewTest, ThumbnailsFollowThePageShownAndTheFitKeepsTheWholeWidth) {
  FPreview->FitWidth();
  ActionOf(*FPreview, "Exibir/Ocultar Miniaturas")->trigger();
  QApplication::processEvents();
  // The thumbnail list is a QAbstractScrollArea but not a QScrollArea, so this search does not
  // match it.
  auto* scroll = FPreview->findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
  EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width());
  QListView* thumbnails = FPreview->Thumbnails();
  // Jumps to the end, back near the start and then to the middle, so the list has to scroll in
  // both directions.
  for (const int page : {FPreview->PageCount(), 5, FPreview->PageCount() / 2}) {
    FPreview->ShowPage(page);
    QApplication::processEvents();
    const QModelIndex current = thumbnails->currentIndex();
    // Rows count from 0 and pages from 1: with page 5 shown, row 4 is current.
    EXPECT_EQ(current.row(), FPreview->FirstPageShown() - 1);
    EXPECT_TRUE(thumbnails->viewport()->rect().intersects(thumbnails->visualRect(current)))
        << "page " << page;
  }
}

// A spreadsheet that cannot be written is one message with the reason, never a failure of the
// program.
TEST_F(PreviewTest, ASpreadsheetThatCannotBeWrittenSaysWhy) {
  // The folder in this path is never created, so the file cannot be written.
  FDialogs->SpreadsheetFile =
      QString::fromStdString((FFolder.Path() / "nao-existe" / "lote.xlsx").string());
  FPreview->ExportToExcel();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !FDialogs->Errors.isEmpty(); }, 30000));
  EXPECT_EQ(FDialogs->Errors,
            QStringList{QStringLiteral("Não foi possível exportar o arquivo %1: O arquivo ou a "
                                       "pasta não existe")
                            .arg(FDialogs->SpreadsheetFile)});
  EXPECT_TRUE(FDialogs->Opened.isEmpty());
}

// Counts the line items over all pages of a document, which lets the grid test compare two
// documents without knowing their layout.
long Lines(const page::TPageDocument& document) {
  long lines = 0;
  for (const page::TPage& page : test::AllPages(document)) {
    lines += std::count_if(page.Items.begin(), page.Items.end(), [](const page::TPageItem& item) {
      return std::holds_alternative<page::TLine>(item);
    });
  }
  return lines;
}

TEST_F(PreviewTest, TypedZoomIsSetAndNothingIsAdded) {
  // An editable QComboBox by default adds the text entered to its list on Return; the count must
  // stay the same.
  const int items = FPreview->ZoomBox()->count();
  FPreview->ZoomBox()->lineEdit()->setText("130%");
  emit FPreview->ZoomBox()->lineEdit()->returnPressed();
  EXPECT_DOUBLE_EQ(FPreview->Zoom(), 1.3);
  EXPECT_EQ(FPreview->ZoomBox()->count(), items);
  EXPECT_EQ(FPreview->ZoomBox()->currentText(), "130%");
  // A text that is no percentage keeps the zoom and puts the last valid one back in the box.
  FPreview->ZoomBox()->lineEdit()->setText("muito");
  emit FPreview->ZoomBox()->lineEdit()->returnPressed();
  EXPECT_DOUBLE_EQ(FPreview->Zoom(), 1.3);
  EXPECT_EQ(FPreview->ZoomBox()->currentText(), "130%");
}

// Grid lines and headings are options of the worksheet: the pages shown, and with them the
// print and PDF jobs, follow them; "Recalcular" draws the same pages again.
TEST_F(PreviewTest, GridLinesAndHeadingsChangeThePagesShown) {
  // The documents are compared as pointers, so the checks below expect the report to hand out the
  // same document again for the same options, and the first one once both options are off.
  const page::TPageDocumentPtr plain = FPreview->Document();
  ActionOf(*FPreview, "Exibir/Ocultar Linhas do Grid")->trigger();
  const page::TPageDocumentPtr grid = FPreview->Document();
  EXPECT_GT(Lines(*grid), Lines(*plain));
  ActionOf(*FPreview, "Exibir/Ocultar Títulos")->trigger();
  EXPECT_EQ(FPreview->Document(), FReport->Document({.GridLines = true, .Headings = true}));
  ActionOf(*FPreview, "Recalcular")->trigger();
  EXPECT_EQ(FPreview->Document(), FReport->Document({.GridLines = true, .Headings = true}));
  ActionOf(*FPreview, "Exibir/Ocultar Linhas do Grid")->trigger();
  ActionOf(*FPreview, "Exibir/Ocultar Títulos")->trigger();
  EXPECT_EQ(FPreview->Document(), plain);
  EXPECT_EQ(FPreview->Thumbnails()->model()->rowCount(), FPreview->PageCount());
}

// One column of thumbnails at a tenth of the page's size; the page fits the width again when
// the panel takes its room.
TEST_F(PreviewTest, ThumbnailsInOneColumnAndTheFitFollowsThePanel) {
  FPreview->FitWidth();
  QApplication::processEvents();
  const double wide = FPreview->Zoom();
  ActionOf(*FPreview, "Exibir/Ocultar Miniaturas")->trigger();
  QApplication::processEvents();
  QListView* thumbnails = FPreview->Thumbnails();
  EXPECT_TRUE(thumbnails->isVisible());
  EXPECT_FALSE(thumbnails->isWrapping());
  EXPECT_FALSE(thumbnails->horizontalScrollBar()->isVisible());
  EXPECT_EQ(thumbnails->model()->rowCount(), FPreview->PageCount());
  // A landscape A4 page is 297 mm wide; at 96 dpi that is about 1122.5 pixels, and a tenth of it
  // about 112. The tolerance of one pixel allows for rounding.
  EXPECT_NEAR(thumbnails->iconSize().width(), 297 * thumbnails->logicalDpiX() / 25.4 * 0.1, 1);
  const QRect first = thumbnails->visualRect(thumbnails->model()->index(0, 0));
  const QRect second = thumbnails->visualRect(thumbnails->model()->index(1, 0));
  EXPECT_EQ(first.left(), second.left());
  EXPECT_GT(second.top(), first.top());
  // The panel narrows the room for the page, so the fitted zoom drops; closing it must bring back
  // the same zoom as before.
  EXPECT_LT(FPreview->Zoom(), wide);
  ActionOf(*FPreview, "Exibir/Ocultar Miniaturas")->trigger();
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(FPreview->Zoom(), wide);
}

// Print, PDF and spreadsheet exports reach the usage log once the user has confirmed them.
TEST_F(PreviewTest, ConfirmedOutputsAreLogged) {
  // Declared before the preview, so it outlives the callbacks that hold a reference to it.
  QStringList log;
  auto entry = [&log](const char* what) {
    return [&log, what](const std::string& name) {
      log << QString::fromLatin1(what) + " " + QString::fromStdString(name);
    };
  };
  TFCustomPreview preview(FReport, FDialogs, nullptr,
                          {entry("imprimir"), entry("pdf"), entry("excel")});
  preview.Print();  // the print dialog cancelled
  // No file name has been set yet, which counts as a cancelled dialog, so nothing is logged for
  // the two exports either.
  preview.ExportToPdf();
  preview.ExportToExcel();
  EXPECT_EQ(log, QStringList{});
  FDialogs->Range = TPageRange{1, 1};
  FDialogs->PrintFile = QString::fromStdString((FFolder.Path() / "impressao.pdf").string());
  FDialogs->PdfFile = QString::fromStdString((FFolder.Path() / "lote.pdf").string());
  FDialogs->SpreadsheetFile = QString::fromStdString((FFolder.Path() / "lote.xlsx").string());
  preview.Print();
  preview.ExportToPdf();
  preview.ExportToExcel();
  // Checked before any event is served: the entries are written when the user confirms, in the
  // order of the calls, and not when the jobs end.
  EXPECT_EQ(log, (QStringList{"imprimir report.guiastiss", "pdf report.guiastiss",
                              "excel report.guiastiss"}));
  // WaitForJobs watches the fixture's preview, so this local one needs a loop of its own to let
  // its jobs end before it is destroyed.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (preview.JobsRunning() && std::chrono::steady_clock::now() < deadline) {
    QApplication::processEvents();
    QThread::msleep(5);
  }
}

}  // namespace
}  // namespace vexa::reports::ui
