// bench_guide_lookup [FOLDER] [--runs N] [--tiss-check PATH]...: a batch of 3,000 SP/SADT guides,
// each holding accented Windows-1252 bytes and a comment of more, written twice into FOLDER: declared
// ISO-8859-1 (what its bytes are) and declared UTF-8 (every accented byte a stray, some 66,000
// encoding findings, each naming its guide). Times each tiss-check named (the build's by
// default; name another build's too, to set the two side by side in one run) on both files,
// taking turns: the median wall time of N runs (3 by default), the highest peak memory, and the
// ratio of the UTF-8 file's time to its twin's. The rows are Markdown table rows.
#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "BenchArguments.h"
#include "MeasuredRun.h"
#include "TissCorpus.h"
#include "platform/Windows1252.h"

namespace {

namespace fs = std::filesystem;
using vexa::bench::TMeasure;

constexpr int kGuides = 3000;
// Ten accented characters, each one byte in Windows-1252; each guide holds twelve more.
constexpr std::string_view kAccented =
    "Observação: não há glosa; a operação foi autorizada após análise técnica e revista pelo "
    "médico";
// The comment's padding, in ASCII, that brings the file near 20 MB.
constexpr std::size_t kPadding = 800;

// The batch with the comment right after every guide's start tag, in UTF-8.
std::string BatchWithComments() {
  const std::string comment =
      "<!-- " + std::string(kAccented) + " " + std::string(kPadding, '.') + " -->";
  const std::string batch = vexa::bench::GenerateSpSadtBatch(kGuides);
  const std::string_view start = "<ans:guiaSP-SADT>";
  std::string text;
  text.reserve(batch.size() + kGuides * comment.size());
  std::size_t copied = 0;
  for (std::size_t at = batch.find(start); at != std::string::npos;
       at = batch.find(start, copied)) {
    const std::size_t afterTag = at + start.size();
    text.append(batch, copied, afterTag - copied);
    text += comment;
    copied = afterTag;
  }
  text.append(batch, copied);
  return text;
}

// The same bytes declared UTF-8.
std::string DeclaredUtf8(std::string bytes) {
  constexpr std::string_view kLatin1 = R"(encoding="ISO-8859-1")";
  bytes.replace(bytes.find(kLatin1), kLatin1.size(), R"(encoding="UTF-8")");
  return bytes;
}

int CountLinesWith(const fs::path& file, std::string_view what) {
  std::ifstream in(file);
  int count = 0;
  for (std::string line; std::getline(in, line);) count += line.find(what) != std::string::npos;
  return count;
}

// The run of median time, with the highest peak memory of all runs.
TMeasure MedianWithHighestPeak(const std::vector<TMeasure>& runs) {
  TMeasure median = vexa::bench::Median(runs);
  for (const TMeasure& run : runs)
    median.PeakMegabytes = std::max(median.PeakMegabytes, run.PeakMegabytes);
  return median;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> tools;
  std::vector<char*> others{argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--tiss-check" && i + 1 < argc) {
      tools.emplace_back(argv[++i]);
    } else {
      others.push_back(argv[i]);
    }
  }
  if (tools.empty()) tools.emplace_back(ZEZ_TISS_CHECK);
  auto arguments = vexa::bench::ParseBenchArguments(static_cast<int>(others.size()), others.data());
  arguments.Folder /= "guide-lookup";
  fs::create_directories(arguments.Folder);

  const std::string latin1 = vexa::platform::windows1252::FromUtf8(BatchWithComments());
  const struct {
    std::string Name;
    fs::path File;
  } inputs[] = {
      {"declared ISO-8859-1", arguments.Folder / "lote-3000-guias-iso-8859-1.xml"},
      {"the same bytes declared UTF-8", arguments.Folder / "lote-3000-guias-utf8.xml"},
  };
  std::ofstream(inputs[0].File, std::ios::binary) << latin1;
  std::ofstream(inputs[1].File, std::ios::binary) << DeclaredUtf8(latin1);

  const fs::path output = arguments.Folder / "output.tsv";
  fmt::print("| tiss-check | input | MB | findings of encoding | seconds | peak MB | ratio |\n");
  fmt::print("|---|---|---:|---:|---:|---:|---:|\n");
  for (const std::string& tool : tools) {
    std::vector<std::vector<TMeasure>> taken(std::size(inputs));
    std::vector<int> findings(std::size(inputs));
    for (int run = 0; run < arguments.Runs; ++run) {
      for (std::size_t i = 0; i < std::size(inputs); ++i) {
        taken[i].push_back(
            vexa::bench::Run({tool, "--schemas", ZEZ_SCHEMA_DIR, "--tuss", ZEZ_TUSS_DB, "--format",
                              "tsv", inputs[i].File.string()},
                             output));
        findings[i] = CountLinesWith(output, "codificacao");
      }
    }
    const TMeasure twin = MedianWithHighestPeak(taken[0]);
    for (std::size_t i = 0; i < std::size(inputs); ++i) {
      const TMeasure measure = MedianWithHighestPeak(taken[i]);
      fmt::print("| {} | {} | {:.1f} | {} | {:.2f} | {:.1f} | {:.2f} |\n", tool, inputs[i].Name,
                 static_cast<double>(fs::file_size(inputs[i].File)) / (1024.0 * 1024.0),
                 findings[i], measure.Seconds, measure.PeakMegabytes,
                 measure.Seconds / twin.Seconds);
    }
  }
  return 0;
}
