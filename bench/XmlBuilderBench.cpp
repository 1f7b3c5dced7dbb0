// The tree builder against a bare expat pass (no handlers) over the same generated batches, in
// one run; prints the ratio of their times and the builder's peak memory per input MB.
// ZEZ_BENCH_MB sets the size of the batches (50 by default).
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "TimesReporter.h"
#include "TissLikeCorpus.h"
#include "xml/XmlBuilder.h"
#include "xml/XmlSafeParser.h"

namespace {

using vexa::bench::TLayout;

std::size_t CorpusBytes() {
  const char* megabytes = std::getenv("ZEZ_BENCH_MB");
  return static_cast<std::size_t>(megabytes ? std::atof(megabytes) : 50.0) * 1024 * 1024;
}

const std::string& Corpus(TLayout layout) {
  static const std::string indented =
      vexa::bench::GenerateGuideBatch(CorpusBytes(), TLayout::Indented);
  static const std::string oneLine =
      vexa::bench::GenerateGuideBatch(CorpusBytes(), TLayout::OneLine);
  return layout == TLayout::Indented ? indented : oneLine;
}

// The builder's parser without the builder's handlers, fed the same way.
void BareExpat(benchmark::State& state, TLayout layout) {
  const std::string& xml = Corpus(layout);
  for (auto _ : state) {
    vexa::xml::TXmlSafeParser parser(nullptr, [](std::string_view) {});
    if (!parser.Parse(xml)) state.SkipWithError("the corpus is not well formed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}

void Builder(benchmark::State& state, TLayout layout) {
  const std::string& xml = Corpus(layout);
  for (auto _ : state) {
    vexa::xml::TXmlTextError error;
    auto document = vexa::xml::TXmlMappingBuilder().TryGetXml(xml, error);
    if (!document) state.SkipWithError(error.Reason.c_str());
    // Releasing the tree is not building it.
    state.PauseTiming();
    document.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}

BENCHMARK_CAPTURE(BareExpat, indented, TLayout::Indented)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Builder, indented, TLayout::Indented)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BareExpat, one_line, TLayout::OneLine)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Builder, one_line, TLayout::OneLine)->Unit(benchmark::kMillisecond);

// Resident bytes of this process.
std::size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t size = 0;
  std::size_t resident = 0;
  statm >> size >> resident;
  return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Bytes that the tree of xml holds once built: the resident memory that the build adds, the
// allocator's free memory given back first so that none of it is reused unseen. The nodes' arena
// takes its memory from the system directly, where the allocator's statistics do not see it.
// The build only grows until it returns, so this is its peak but for expat's own buffers.
std::size_t BuilderMemory(const std::string& xml) {
  malloc_trim(0);
  const std::size_t before = ResidentBytes();
  vexa::xml::TXmlTextError error;
  const auto document = vexa::xml::TXmlMappingBuilder().TryGetXml(xml, error);
  return ResidentBytes() - before;
}

}  // namespace

int main(int argc, char** argv) {
  vexa::bench::TTimesReporter reporter;
  if (!vexa::bench::RunBenchmarks(argc, argv, reporter)) return 1;

  std::cout << '\n';
  for (const auto& [layout, name] :
       {std::pair{TLayout::Indented, "indented"}, std::pair{TLayout::OneLine, "one_line"}}) {
    const std::string& xml = Corpus(layout);
    const double megabytes = static_cast<double>(xml.size()) / (1024 * 1024);
    const double expat = reporter.Time(fmt::format("BareExpat/{}", name));
    const double builder = reporter.Time(fmt::format("Builder/{}", name));
    const double memory = static_cast<double>(BuilderMemory(xml)) / (1024 * 1024);
    std::cout << fmt::format(
        "{:<9} {:6.1f} MB: builder / bare expat = {:.2f}x; builder peak memory {:.1f} MB per "
        "input MB\n",
        name, megabytes, expat > 0 ? builder / expat : 0.0, memory / megabytes);
  }
  benchmark::Shutdown();
  return 0;
}
