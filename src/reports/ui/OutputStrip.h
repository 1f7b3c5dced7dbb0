#pragma once

#include <QFrame>
#include <filesystem>
#include <memory>

#include "platform/Executor.h"
#include "reports/render/ExportFormats.h"
#include "reports/ui/OutputJob.h"

class QLabel;
class QProgressBar;
class QPushButton;

// The strip that shows one print or export while it runs on a worker: its caption, the steps
// done ("Page n of m"), a progress bar and "Cancelar". Hidden while nothing runs; the strip owns
// its job, so closing the window that shows it cancels the job and waits for its worker.
namespace vexa::reports::ui {

// The caption of an export's strip ("Exportando para PDF....") and the text of its steps: pages
// for the PDF, cells for the workbook.
QString ExportCaption(render::TExportKind kind);
TOutputJob::TStepText ExportSteps(render::TExportKind kind);
// The work of an export through its format, for a strip: false when cancelled, the format's
// failure raised for the strip to show.
TOutputJob::TWork ExportWork(render::TExportKind kind, IReportPtr report,
                             sheet::TPrintOptions options, std::filesystem::path fileName);

class TOutputStrip final : public QFrame {
  Q_OBJECT

 public:
  TOutputStrip(const QString& caption, QWidget* parent);
  ~TOutputStrip() override;

  // Shows the strip and runs work on the executor; final runs once it ended (the strip hidden
  // again), also after a cancel.
  void Start(platform::IExecutorPtr executor, TOutputJob::TWork work,
             TOutputJob::TFinalFeedback final, TOutputJob::TStepText text = ProgressText);
  // The worker stops before its next step; the job then ends as cancelled.
  void Cancel();
  bool Running() const { return FJob && FJob->Running(); }
  // The job that ended last was cancelled.
  bool Canceled() const { return FJob && FJob->Canceled(); }

  // What tests look at.
  QLabel* StepLabel() const { return FStep; }
  QProgressBar* ProgressBar() const { return FProgress; }
  QPushButton* CancelButton() const { return FCancel; }

 private:
  QLabel* FStep = nullptr;
  QProgressBar* FProgress = nullptr;
  QPushButton* FCancel = nullptr;
  std::unique_ptr<TOutputJob> FJob;
};

}  // namespace vexa::reports::ui
