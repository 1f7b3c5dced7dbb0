// bench_guide_grid [--runs N]: the monitoring grid of the document window filled with the
// 10,000 guides of the benchmark's monitoring file (the one bench_tiss_check validates), against
// reading every guide's values through the TISS model without a grid. The grid's time runs from
// the bound file to the grid painted on Qt's offscreen platform: the guides listed, the model's
// reset, the first widths and the first paint, with the rows these read (the grid makes a row
// when it is first shown). Prints the median of N runs (7 by default) of each, the two
// alternating, and their ratio, as a Markdown table row.
#include <fmt/format.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeView>
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "TissCorpus.h"
#include "app/ui/grids/GuiasMonitoramentoPage.h"
#include "reports/rows/ArquivoRows.h"
#include "tiss/bindings/VersionRegistry.h"
#include "xml/Xml.h"

namespace {

constexpr int kGuides = 10000;

double Seconds(const std::function<void()>& run) {
  QElapsedTimer clock;
  clock.start();
  run();
  return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

double Median(std::vector<double> seconds) {
  std::sort(seconds.begin(), seconds.end());
  return seconds[seconds.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 7;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);

  const std::string text = vexa::bench::GenerateMonitoramento(
      kGuides, vexa::bench::TRuleFindings::None, vexa::bench::TLayout::Indented);
  const auto arquivo =
      vexa::tiss::binding::ArquivoTissFactory().GetNewArquivoTiss(vexa::xml::TXml::Create(text));
  const auto guias = vexa::reports::rows::GuiasMonitoramentoRowsOf(*arquivo);
  if (!guias || guias->size() != static_cast<std::size_t>(kGuides)) {
    fmt::print(stderr, "the monitoring file bound {} guides, not {}\n", guias ? guias->size() : 0,
               kGuides);
    return 1;
  }

  zelvano::ui::grids::TGuiasMonitoramentoPage page;
  page.resize(1366, 600);
  page.show();
  QApplication::processEvents();
  // The two alternate, so that a change of the machine's load weighs on both alike.
  std::size_t procedures = 0;
  std::vector<double> reads;
  std::vector<double> fills;
  for (int run = 0; run < runs; ++run) {
    reads.push_back(Seconds([&] {
      const auto rows = vexa::reports::rows::GuiasMonitoramentoRowsOf(*arquivo);
      procedures = 0;
      for (const auto& row : *rows) procedures += row.Procedimentos.size();
    }));
    fills.push_back(Seconds([&] {
      page.SetGuides(*vexa::reports::rows::GuiasMonitoramentoOf(*arquivo));
      page.View()->viewport()->repaint();
      QApplication::processEvents();
    }));
  }
  const double read = Median(reads);
  const double fill = Median(fills);

  fmt::print("| monitoring grid, {} guides ({} procedures) | {:.3f} s | {:.3f} s | {:.2f} |\n",
             kGuides, procedures, fill, read, fill / read);
  return 0;
}
