// bench_long_word [FOLDER] [--runs N]: the guide listing of a three-guide batch whose first guide
// number is one word without a blank of 10 KB, then of 100 KB, exported as PDF by tiss-report
// (the pages the preview and the printer get too). The word is cut into the lines that its
// column holds, at every type size that the cell tries. Each row gives the median wall time of N
// runs (3 by default) and that run's peak memory.
#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchArguments.h"
#include "MeasuredRun.h"

namespace {

namespace fs = std::filesystem;

// The fixture with its first guide number replaced by a word of that many bytes.
fs::path WriteBatch(const fs::path& folder, std::size_t bytes) {
  std::ifstream fixture(ZEZ_LISTING_FIXTURE, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(fixture), {}};
  const std::string number = "<ans:numeroGuiaPrestador>C-1001<";
  const std::size_t at = text.find(number);
  if (at == std::string::npos) throw std::runtime_error("the fixture has no guide C-1001");
  std::string word;
  while (word.size() < bytes) word += fmt::format("{:010}", word.size());
  word.resize(bytes);
  text.replace(at, number.size(), "<ans:numeroGuiaPrestador>" + word + "<");
  const fs::path file = folder / fmt::format("palavra-{}k.xml", bytes / 1000);
  std::ofstream(file, std::ios::binary) << text;
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  const auto [folder, runs] = vexa::bench::ParseBenchArguments(argc, argv);
  fs::create_directories(folder);
  fmt::print("| word | seconds | peak MB |\n|---|---:|---:|\n");
  for (const std::size_t bytes : {10'000, 100'000}) {
    const fs::path file = WriteBatch(folder, bytes);
    std::vector<vexa::bench::TMeasure> measures;
    for (int run = 0; run < runs; ++run) {
      const auto measure = vexa::bench::Run(
          {ZEZ_TISS_REPORT, file.string(), "guias", "-o", (folder / "palavra.pdf").string()},
          folder / "palavra.out");
      if (!measure.Succeeded) throw std::runtime_error("tiss-report failed on " + file.string());
      measures.push_back(measure);
    }
    const vexa::bench::TMeasure median = vexa::bench::Median(measures);
    fmt::print("| {} KB | {:.3f} | {:.1f} |\n", bytes / 1000, median.Seconds, median.PeakMegabytes);
  }
  return 0;
}
