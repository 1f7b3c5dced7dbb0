/*
 * Shows the progress of one background print or export and turns an export format into the work
 * behind it. Start resets the widgets, shows the strip and starts a job whose progress calls fill
 * the bar and the step label. The job's final call hides the strip and then passes the outcome to
 * the caller. Those calls hold a bare pointer to the strip, so the job has to end before the
 * strip's widgets do.
 */
#include "reports/ui/OutputStrip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <stdexcept>

namespace vexa::reports::ui {

QString ExportCaption(render::TExportKind kind) {
  return kind == render::TExportKind::Pdf ? QStringLiteral("Exportando para PDF....")
                                          : QStringLiteral("Exportando para Excel....");
}

TOutputJob::TStepText ExportSteps(render::TExportKind kind) {
  return kind == render::TExportKind::Pdf ? ProgressText : CellProgressText;
}

TOutputJob::TWork ExportWork(render::TExportKind kind, IReportPtr report,
                             sheet::TPrintOptions options, std::filesystem::path fileName) {
  // The lambda holds the report, options and file name itself, since it runs after ExportWork has
  // returned.
  return [kind, report = std::move(report), options,
          fileName = std::move(fileName)](const render::TPageProgress& progress) {
    const render::TExportOutcome outcome =
        render::ExportFormat(kind).Write(*report, options, fileName, progress);
    // A file failure is tested first, so it keeps its own exception type and the file's name;
    // another error carries only its text. A cancel is no exception, just false.
    if (outcome.FileFailure) throw platform::EFileError("write", fileName, *outcome.FileFailure);
    if (!outcome.Error.empty()) throw std::runtime_error(outcome.Error);
    return !outcome.Cancelled;
  };
}

TOutputStrip::TOutputStrip(const QString& caption, QWidget* parent) : QFrame(parent) {
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(255, 248, 220));
  setPalette(colours);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 4, 10, 4);
  row->addWidget(new QLabel(caption, this));
  FStep = new QLabel(this);
  row->addWidget(FStep);
  FProgress = new QProgressBar(this);
  FProgress->setRange(0, 100);
  row->addWidget(FProgress);
  FCancel = new QPushButton(QStringLiteral("Cancelar"), this);
  row->addWidget(FCancel);
  connect(FCancel, &QPushButton::clicked, this, [this] { Cancel(); });
  hide();
}

TOutputStrip::~TOutputStrip() {
  // Before the labels go: the worker stops at its next step and nothing of it is shown after.
  FJob.reset();
}

void TOutputStrip::Start(platform::IExecutorPtr executor, TOutputJob::TWork work,
                         TOutputJob::TFinalFeedback final, TOutputJob::TStepText text) {
  FProgress->setValue(0);
  FStep->setText(QStringLiteral("Inicializando"));
  FCancel->setEnabled(true);
  FCancel->setText(QStringLiteral("Cancelar"));
  show();
  // An earlier job is cancelled and waited for here, before the new one is built, so two jobs of
  // one strip never overlap.
  FJob.reset();
  FJob = std::make_unique<TOutputJob>(
      std::move(executor), std::move(work),
      [this](int percent, const QString& step) {
        FProgress->setValue(percent);
        FStep->setText(step);
      },
      [this, final = std::move(final)](bool ok, const QString& message) {
        hide();
        final(ok, message);
      },
      text);
  FJob->Start();
}

void TOutputStrip::Cancel() {
  // With no job running there is no final call to come, so the strip hides itself.
  if (!Running()) {
    hide();
    return;
  }
  // The strip stays visible, with its button disabled against a second click, until the job's
  // final call hides it.
  FCancel->setEnabled(false);
  FCancel->setText(QStringLiteral("Cancelando..."));
  FJob->Cancel();
}

}  // namespace vexa::reports::ui
