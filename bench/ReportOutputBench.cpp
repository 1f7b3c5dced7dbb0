// bench_report_output [FOLDER] [--runs N]: the monitoring listing of the benchmark's 10,000-guide
// monitoring file (the one bench_tiss_check writes into FOLDER: run it first) against tiss-check
// on the same file, in one run: the preview from the file read to its first page drawn (the
// program's preview on Qt's offscreen platform, in a child process of its own), and the PDF and
// spreadsheet exports of tiss-report. Each row gives the median wall time of N runs (3 by
// default), the tools taking turns, that run's peak memory and the ratios to tiss-check; the
// preview's row also gives the longest pause of its event loop; the listing's page count is
// given with the row and column headings off and on.
#include <fcntl.h>
#include <fmt/format.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchArguments.h"
#include "MeasuredRun.h"
#include "platform/DataFolders.h"
#include "reports/framework/ReportCatalogue.h"
#include "reports/render/QtTextMetrics.h"
#include "reports/ui/CustomPreview.h"
#include "tiss/bindings/VersionRegistry.h"
#include "tiss/document/DocumentFile.h"
#include "xml/Xml.h"

namespace {

namespace fs = std::filesystem;
namespace reports = vexa::reports;

using vexa::bench::Median;
using vexa::bench::TMeasure;

// A run that must succeed.
TMeasure Run(const std::vector<std::string>& command, const fs::path& output) {
  TMeasure measure = vexa::bench::Run(command, output);
  if (!measure.Succeeded) throw std::runtime_error(command[0] + " failed on " + command.back());
  return measure;
}

// The child: reads and binds the file, makes the listing on a worker as the window does, shows
// its preview and prints the seconds until the first page is drawn and the longest pause of the
// event loop meanwhile (ms).
int PreviewFirstPage(int argc, char** argv, const char* file) {
  QElapsedTimer clock;
  clock.start();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  reports::TReportSource source;
  source.FileName = file;
  // One copy of the text, with the tree, as the window holds it in its editor.
  vexa::xml::TReadText read = vexa::tiss::document::ReadDocument(file);
  source.ArquivoTiss = vexa::tiss::binding::ArquivoTissFactory().GetNewArquivoTiss(
      vexa::xml::TXml::Create(std::move(read.Text), read.Reading));
  source.Settings.Metrics = std::make_shared<reports::render::TQtTextMetrics>();
  const reports::IReportPtr report = reports::MakeReport("monitoramento", source);

  QWidget window;
  window.resize(1100, 800);
  window.show();
  reports::ui::TFCustomPreview* preview = nullptr;
  QElapsedTimer sinceTick;
  qint64 longestPause = 0;
  QTimer ticks;
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    longestPause = std::max(longestPause, sinceTick.restart());
    if (preview == nullptr || !preview->PageDrawn(1)) return;
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    // Outside the time: the pages with the row and column headings on.
    fmt::print("{:.3f} {} {} {}\n", seconds, longestPause, preview->PageCount(),
               report->Document({.Headings = true})->PageCount());
    std::fflush(stdout);
    application.exit(0);
  });
  sinceTick.start();
  ticks.start(10);
  vexa::platform::qt::TQtExecutor executor;
  executor.Run([report] { report->Run(); },
               [&] { preview = reports::ui::TFCustomPreview::Display(report, &window); });
  return application.exec();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--preview") {
    return PreviewFirstPage(argc, argv, argv[2]);
  }
  const auto [folder, runs] = vexa::bench::ParseBenchArguments(argc, argv);
  const fs::path file = folder / "monitoramento-1.02.00.xml";
  if (!fs::exists(file)) {
    fmt::print(stderr, "bench_report_output: {} is missing; run bench_tiss_check first\n",
               file.string());
    return 2;
  }
  const fs::path self = vexa::platform::TConstantes::ProgramDirectory() / "bench_report_output";
  const std::vector<std::string> check = {ZEZ_TISS_CHECK, "--tuss", (folder / "tuss.db").string(),
                                          file.string()};
  auto report = [&](const char* extension) {
    return std::vector<std::string>{ZEZ_TISS_REPORT, file.string(), "monitoramento", "-o",
                                    (folder / fmt::format("listagem.{}", extension)).string()};
  };
  std::vector<TMeasure> checks, previews, pdfs, xlsxs;
  for (int run = 0; run < runs; ++run) {
    checks.push_back(Run(check, folder / "report-check.out"));
    previews.push_back(Run({self.string(), "--preview", file.string()}, folder / "report.out"));
    pdfs.push_back(Run(report("pdf"), folder / "report.out"));
    xlsxs.push_back(Run(report("xlsx"), folder / "report.out"));
  }
  const TMeasure checked = Median(checks);
  const TMeasure previewed = Median(previews);
  double firstPage = 0;
  long long pause = 0;
  int pages = 0;
  int pagesWithHeadings = 0;
  std::sscanf(previewed.Output.c_str(), "%lf %lld %d %d", &firstPage, &pause, &pages,
              &pagesWithHeadings);

  const double megabytes = static_cast<double>(fs::file_size(file)) / (1024.0 * 1024.0);
  fmt::print("monitoring listing of {:.2f} MB, {} pages ({} with the row and column headings)\n\n",
             megabytes, pages, pagesWithHeadings);
  fmt::print(
      "| what | seconds | peak MB | time ratio | memory ratio | longest pause of the window (ms) "
      "|\n|---|---:|---:|---:|---:|---:|\n");
  auto row = [&](const char* what, double seconds, double peak, const std::string& pauseText) {
    fmt::print("| {} | {:.3f} | {:.1f} | {:.2f} | {:.2f} | {} |\n", what, seconds, peak,
               seconds / checked.Seconds, peak / checked.PeakMegabytes, pauseText);
  };
  row("tiss-check", checked.Seconds, checked.PeakMegabytes, "");
  row("preview, file read to first page drawn", firstPage, previewed.PeakMegabytes,
      std::to_string(pause));
  const TMeasure pdf = Median(pdfs);
  const TMeasure xlsx = Median(xlsxs);
  row("PDF export (tiss-report)", pdf.Seconds, pdf.PeakMegabytes, "");
  row("xlsx export (tiss-report)", xlsx.Seconds, xlsx.PeakMegabytes, "");
  return 0;
}
