// "Salvar" of a generated batch of 40 MB that nobody changed on disk, through the window's
// controller, against the write it makes alone (the same text through the same safe write, the
// bytes written digested), in one run: what the save adds to its write is the question whether
// the text can be written whole, the look at the file on disk before the write and the stamp
// taken after it. The look is measured alone too. ZEZ_BENCH_MB sets the size of the batch.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "TimesReporter.h"
#include "TissLikeCorpus.h"
#include "app/zelvano/Controller.h"
#include "platform/ContentDigest.h"
#include "platform/Files.h"
#include "tiss/document/DocumentFile.h"

namespace {

namespace fs = std::filesystem;

std::size_t CorpusBytes() {
  const char* megabytes = std::getenv("ZEZ_BENCH_MB");
  return static_cast<std::size_t>(megabytes ? std::atof(megabytes) : 40.0) * 1024 * 1024;
}

const std::string& Corpus() {
  static const std::string batch =
      vexa::bench::GenerateGuideBatch(CorpusBytes(), vexa::bench::TLayout::Indented);
  return batch;
}

// A folder of this process's own beside the build, removed at the end.
const fs::path& Folder() {
  static const fs::path folder = [] {
    fs::path made = fs::temp_directory_path() / fmt::format("zez-save-bench-{}", getpid());
    fs::create_directories(made);
    return made;
  }();
  return folder;
}

void WriteAlone(benchmark::State& state) {
  const fs::path file = Folder() / "alone.xml";
  vexa::platform::WriteFileSafely(file, Corpus());
  const vexa::xml::TTextReading reading = vexa::tiss::document::ReadDocument(file).Reading;
  for (auto _ : state) vexa::tiss::document::SaveDocument(file, Corpus(), reading);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Corpus().size()));
}

void ControllerSave(benchmark::State& state) {
  const fs::path file = Folder() / "saved.xml";
  vexa::platform::WriteFileSafely(file, Corpus());
  const auto controller = zelvano::TZelvanoController::Create();
  controller->LoadFromFile(file.string(),
                           [](std::exception_ptr failure) { std::rethrow_exception(failure); });
  for (auto _ : state) {
    if (!controller->Save(Corpus())) state.SkipWithError("the save asked a question");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Corpus().size()));
}

// The look at a file left as it was before the save writes it over: the file read once and its
// bytes digested.
void LookOnDisk(benchmark::State& state) {
  const fs::path file = Folder() / "looked.xml";
  vexa::platform::WriteFileSafely(file, Corpus());
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        vexa::platform::TContentDigest::Of(vexa::platform::ReadRegularFile(file)));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Corpus().size()));
}

BENCHMARK(LookOnDisk)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(WriteAlone)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(ControllerSave)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

int main(int argc, char** argv) {
  vexa::bench::TTimesReporter reporter;
  if (!vexa::bench::RunBenchmarks(argc, argv, reporter)) return 1;
  const double alone = reporter.Time("WriteAlone/min_time:3.000");
  const double save = reporter.Time("ControllerSave/min_time:3.000");
  const double look = reporter.Time("LookOnDisk/min_time:3.000");
  std::cout << fmt::format(
      "\n{:.1f} MB: the save {:.1f} ms, its write alone {:.1f} ms, added by the save {:.1f} ms, "
      "of which the look on disk {:.1f} ms\n",
      static_cast<double>(Corpus().size()) / (1024 * 1024), save, alone, save - alone, look);
  std::error_code ignored;
  fs::remove_all(Folder(), ignored);
  benchmark::Shutdown();
  return 0;
}
