// bench_stray_bytes [FOLDER] [--runs N] [--against BUILD]: files that declare UTF-8 over bytes
// that are not UTF-8, each beside its twin (the same bytes declared ISO-8859-1), through
// tiss-check, xml-check and tiss-convert -o, and the desktop program's window (bench_window_open's
// child: opened to its messages shown, and then after three "Validar XML"), in one run: the median
// wall time of N runs (3 by default), the tools and twins taking turns, and the highest peak
// memory; then each figure against its twin's. With --against, the programs of another build
// folder (another version of the program) are measured in the same turns, row beside row (its
// window only opened, as its bench_window_open may not validate again). The tools and the window
// read the terminology database of the tests from a fresh per-user folder. The files go into
// FOLDER (a folder under the system's temporary folder by default):
//
//   a big SP/SADT batch      3,000 guides written in ISO-8859-1, every accent a stray byte
//   a small file of strays   1 MB, 500,000 stray bytes in values of a plain XML document
//   a fees batch             the fees batch of the tests' fixtures with a comment of 500,000
//                            stray bytes in its guide (its twin's comment: the same bytes)
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "BenchArguments.h"
#include "MeasuredRun.h"
#include "TissCorpus.h"
#include "platform/Files.h"
#include "platform/Windows1252.h"

namespace {

namespace fs = std::filesystem;
using vexa::bench::TMeasure;

constexpr std::string_view kLatin1 = R"(encoding="ISO-8859-1")";
constexpr std::string_view kUtf8 = R"(encoding="UTF-8")";

struct TCase {
  std::string Name;
  fs::path File;  // declares UTF-8
  fs::path Twin;  // the same bytes declared ISO-8859-1
  fs::path Schema;
  bool Converted;  // a guide batch that tiss-convert takes
};

// The programs of one build folder.
struct TBuild {
  std::string Name;
  fs::path Folder;
  // Whether its window's benchmark validates again after opening.
  bool Revalidates;
  fs::path Tool(const char* name) const { return Folder / "tools" / name; }
  fs::path Window() const { return Folder / "bench" / "bench_window_open"; }
};

void Write(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Writes the bytes as the twin, and declaring UTF-8 as the file.
void WriteCase(const TCase& c, const std::string& latin1Bytes) {
  Write(c.Twin, latin1Bytes);
  std::string utf8 = latin1Bytes;
  utf8.replace(utf8.find(kLatin1), kLatin1.size(), kUtf8);
  Write(c.File, utf8);
}

// The commands of a build's tools on a file, each named.
std::vector<std::pair<std::string, std::vector<std::string>>> Commands(const TBuild& build,
                                                                       const TCase& c,
                                                                       const fs::path& file,
                                                                       const fs::path& folder) {
  std::vector<std::pair<std::string, std::vector<std::string>>> commands = {
      {"tiss-check",
       {build.Tool("tiss-check").string(), "--schemas", ZEZ_SCHEMA_DIR, "--format", "tsv",
        file.string()}},
  };
  std::vector<std::string> xmlCheck = {build.Tool("xml-check").string(), file.string()};
  if (!c.Schema.empty()) xmlCheck.insert(xmlCheck.end() - 1, {"--schema", c.Schema.string()});
  commands.push_back({"xml-check", std::move(xmlCheck)});
  if (c.Converted) {
    commands.push_back({"tiss-convert -o",
                        {build.Tool("tiss-convert").string(), "-o",
                         (folder / "convertido.xml").string(), file.string(), "4.00.00"}});
  }
  if (fs::exists(build.Window())) {
    commands.push_back({"window, open", {build.Window().string(), "--open", file.string()}});
    if (build.Revalidates) {
      commands.push_back({"window, open and 3 x \"Validar XML\"",
                          {build.Window().string(), "--open", file.string(), "3"}});
    }
  }
  return commands;
}

// The lines of a tool's output, without reading them into memory whole.
std::size_t LineCount(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return static_cast<std::size_t>(
      std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
}

// The rows of the window's message panel, the last figure its child prints.
std::size_t WindowMessages(const TMeasure& run) {
  const std::size_t last = run.Output.rfind(' ');
  return last == std::string::npos ? 0 : std::stoul(run.Output.substr(last + 1));
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  std::vector<TBuild> builds;
  for (int i = 0; i < argc; ++i) {
    if (std::string(argv[i]) == "--against" && i + 1 < argc) {
      const fs::path other = argv[++i];
      builds.push_back({other.string(), other, false});
    } else {
      rest.push_back(argv[i]);
    }
  }
  builds.insert(builds.begin(), {"this build", ZEZ_BUILD_DIR, true});
  const auto [folder, runs] =
      vexa::bench::ParseBenchArguments(static_cast<int>(rest.size()), rest.data());
  const fs::path work = folder / "stray-bytes";
  fs::create_directories(work);
  const fs::path home = work / "home";
  fs::remove_all(home);
  const fs::path data = home / "data" / "MorvessaTISS" / "ZezovedUROZ";
  fs::create_directories(data);
  fs::copy_file(ZEZ_TUSS_DB, data / "tuss.db");
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  const fs::path schemas = ZEZ_SCHEMA_DIR;
  const fs::path spSadtSchema = schemas / "4.01.00" / "tissV4_01_00.xsd";

  const std::vector<TCase> cases = {
      {"SP/SADT batch, 3,000 guides in ISO-8859-1", work / "lote-3000-utf8.xml",
       work / "lote-3000-latin1.xml", spSadtSchema, true},
      {"1 MB, 500,000 strays", work / "500000-utf8.xml", work / "500000-latin1.xml", {}, false},
      {"fees batch, comment of 500,000 strays", work / "honorarios-utf8.xml",
       work / "honorarios-latin1.xml", spSadtSchema, true},
  };
  const bool generated = vexa::bench::GeneratedInAChild([&] {
    WriteCase(cases[0],
              vexa::platform::windows1252::FromUtf8(vexa::bench::GenerateSpSadtBatch(3000)));
    std::string plain = std::string("<?xml version=\"1.0\" ") + std::string(kLatin1) + "?>\n<a>\n";
    for (int i = 0; i < 50000; ++i) plain += "<b>\xE3\xE3\xE3\xE3\xE3\xE3\xE3\xE3\xE3\xE3</b>\n";
    WriteCase(cases[1], plain + "</a>\n");
    std::string fees = vexa::platform::ReadRegularFile(ZEZ_FEES_FIXTURE);
    const std::string guide = "<ans:guiaHonorarios>";
    fees.insert(fees.find(guide) + guide.size(), "\n<!--" + std::string(500000, '\xE3') + "-->");
    WriteCase(cases[2], fees);
  });
  if (!generated) {
    std::cerr << "the benchmark files could not be generated\n";
    return 1;
  }

  fmt::print(
      "| input | MB | tool | build | declared UTF-8: seconds | processor seconds | peak MB | "
      "lines or rows | declared ISO-8859-1: seconds | processor seconds | peak MB | time ratio | "
      "processor time ratio | memory ratio |\n");
  fmt::print("|---|---:|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  const fs::path output = work / "output.txt";
  for (const TCase& c : cases) {
    const double megabytes = static_cast<double>(fs::file_size(c.File)) / (1024.0 * 1024.0);
    // Every build's tools on the file and on its twin, taking turns.
    struct TMeasured {
      std::string Tool;
      std::string Build;
      std::vector<std::string> File;
      std::vector<std::string> Twin;
      std::vector<TMeasure> FileRuns{};
      std::vector<TMeasure> TwinRuns{};
      std::size_t Lines = 0;
    };
    std::vector<TMeasured> measured;
    for (const TBuild& build : builds) {
      const auto file = Commands(build, c, c.File, work);
      const auto twin = Commands(build, c, c.Twin, work);
      for (std::size_t t = 0; t < file.size(); ++t) {
        measured.push_back({file[t].first, build.Name, file[t].second, twin[t].second});
      }
    }
    for (int run = 0; run < runs; ++run) {
      for (TMeasured& m : measured) {
        m.FileRuns.push_back(vexa::bench::Run(m.File, output));
        m.Lines =
            m.Tool.starts_with("window") ? WindowMessages(m.FileRuns.back()) : LineCount(output);
        m.TwinRuns.push_back(vexa::bench::Run(m.Twin, output));
      }
    }
    for (TMeasured& m : measured) {
      const auto highest = [](const std::vector<TMeasure>& all) {
        double peak = 0;
        for (const TMeasure& one : all) peak = std::max(peak, one.PeakMegabytes);
        return peak;
      };
      const TMeasure file = vexa::bench::Median(m.FileRuns);
      const TMeasure twin = vexa::bench::Median(m.TwinRuns);
      const double filePeak = highest(m.FileRuns);
      const double twinPeak = highest(m.TwinRuns);
      fmt::print(
          "| {} | {:.1f} | {} | {} | {:.3f} | {:.3f} | {:.1f} | {} | {:.3f} | {:.3f} | {:.1f} | "
          "{:.2f} | {:.2f} | {:.2f} |\n",
          c.Name, megabytes, m.Tool, m.Build, file.Seconds, file.ProcessorSeconds, filePeak,
          m.Lines, twin.Seconds, twin.ProcessorSeconds, twinPeak, file.Seconds / twin.Seconds,
          file.ProcessorSeconds / twin.ProcessorSeconds, filePeak / twinPeak);
    }
  }
  return 0;
}
