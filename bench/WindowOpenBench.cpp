// bench_window_open [FOLDER] [--runs N]: the time from opening a file in the desktop program's
// window to its messages and guide grids shown, against tiss-check on the same file in the same
// run, with the peak memory of each and the longest pauses of the window's event loop while the
// file opens and while it validates and its grids fill. Reads the files that bench_tiss_check
// wrote into FOLDER (run it first): the 100-guide SP/SADT batch and the 10,000-guide monitoring
// file. The window runs on Qt's offscreen platform in a child process of its own, with a fresh
// per-user folder.
#include <fcntl.h>
#include <fmt/format.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchArguments.h"
#include "MeasuredRun.h"
#include "app/ui/Application.h"
#include "app/ui/Principal.h"
#include "app/ui/Program.h"
#include "app/ui/XmlEditor.h"
#include "platform/DataFolders.h"

namespace {

namespace fs = std::filesystem;

using vexa::bench::Median;
using vexa::bench::Run;
using vexa::bench::TMeasure;

// The child (--open FILE [VALIDATIONS]): opens the file in the window and prints the seconds
// until its messages and grids are shown, the longest time the window was held while opening the
// file (reading it and filling the editor, ms), the longest pause of the event loop from then
// until the grids are shown (ms) and the number of messages; with VALIDATIONS, after that many
// "Validar XML" more, each run once the one before has shown its messages.
int OpenInWindow(int argc, char** argv, const char* file, int validations) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  zelvano::ui::TZelvanoApplication application(argc, argv);
  zelvano::ui::ConfigureApplication(application);
  zelvano::ui::TFPrincipal window;
  window.show();
  QElapsedTimer clock;
  QElapsedTimer sinceTick;
  qint64 openPause = 0;
  qint64 validationPause = 0;
  bool loaded = false;
  // A "Validar XML" asked for and not yet begun.
  bool asked = false;
  QTimer ticks;
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    const qint64 pause = sinceTick.restart();
    const zelvano::ui::TFXmlEditor* editor = window.EditorAtivo();
    qint64& longest = loaded ? validationPause : openPause;
    longest = std::max(longest, pause);
    if (editor == nullptr) return;
    loaded = loaded || !editor->Loading();
    const auto flags = editor->ZelvanoController()->FileStateFlags();
    const bool validated =
        flags.Contains(zelvano::sfValidado) && !flags.Contains(zelvano::sfValidando);
    if (asked) {
      asked = validated;
      return;
    }
    if (validated && validations > 0) {
      --validations;
      window.ValidarArquivoAtual();
      // Begun at once, or else waited for.
      const auto now = editor->ZelvanoController()->FileStateFlags();
      asked = now.Contains(zelvano::sfValidado) && !now.Contains(zelvano::sfValidando);
      return;
    }
    if (validated) {
      fmt::print("{:.3f} {} {} {}\n", static_cast<double>(clock.nsecsElapsed()) / 1e9, openPause,
                 validationPause, editor->Messages().rowCount());
      std::fflush(stdout);
      application.exit(0);
    }
  });
  QTimer::singleShot(0, [&] {
    clock.start();
    sinceTick.start();
    ticks.start(10);
    window.AbrirArquivos({QString::fromStdString(file)});
  });
  return application.exec();
}

}  // namespace

int main(int argc, char** argv) {
  if ((argc == 3 || argc == 4) && std::string(argv[1]) == "--open") {
    return OpenInWindow(argc, argv, argv[2], argc == 4 ? std::stoi(argv[3]) : 0);
  }
  const auto [folder, runs] = vexa::bench::ParseBenchArguments(argc, argv);
  const std::vector<std::pair<std::string, fs::path>> inputs = {
      {"SP/SADT batch, 100 guides", folder / "lote-spsadt-4.01.00.xml"},
      {"monitoring, 10,000 guides", folder / "monitoramento-1.02.00.xml"},
  };
  for (const auto& [name, file] : inputs) {
    if (!fs::exists(file)) {
      fmt::print(stderr, "bench_window_open: {} is missing; run bench_tiss_check first\n",
                 file.string());
      return 2;
    }
  }
  // The window reads tuss.db beside its program, as the desktop program does.
  const fs::path self = vexa::platform::TConstantes::ProgramDirectory();
  fs::copy_file(folder / "tuss.db", self / "tuss.db", fs::copy_options::overwrite_existing);
  const fs::path home = folder / "window-home";
  fs::remove_all(home);
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);

  fmt::print(
      "| input | MB | tool | seconds | peak MB | ratio | longest pause while opening (ms) | "
      "longest pause while validating (ms) |\n");
  fmt::print("|---|---:|---|---:|---:|---:|---:|---:|\n");
  for (const auto& [name, file] : inputs) {
    std::vector<TMeasure> check;
    std::vector<TMeasure> opens;
    for (int run = 0; run < runs; ++run) {
      check.push_back(Run({ZEZ_TISS_CHECK, "--tuss", (folder / "tuss.db").string(), file.string()},
                          folder / "window-check.out"));
      opens.push_back(Run({(self / "bench_window_open").string(), "--open", file.string()},
                          folder / "window-open.out"));
    }
    const TMeasure checked = Median(check);
    const TMeasure opened = Median(opens);
    double seconds = 0;
    long long openPause = 0;
    long long pause = 0;
    int messages = 0;
    std::sscanf(opened.Output.c_str(), "%lf %lld %lld %d", &seconds, &openPause, &pause, &messages);
    const double megabytes = static_cast<double>(fs::file_size(file)) / (1024.0 * 1024.0);
    fmt::print("| {} | {:.1f} | tiss-check | {:.3f} | {:.1f} | 1.00 | | |\n", name, megabytes,
               checked.Seconds, checked.PeakMegabytes);
    fmt::print(
        "| {} | {:.1f} | window, open to messages and grids shown | {:.3f} | {:.1f} | {:.2f} | {} "
        "| {} |\n",
        name, megabytes, seconds, opened.PeakMegabytes, seconds / checked.Seconds, openPause,
        pause);
  }
  return 0;
}
