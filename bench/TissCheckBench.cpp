// bench_tiss_check [FOLDER] [--runs N]: writes the benchmark's TISS files into FOLDER (a folder
// under the system's temporary folder by default), checks that each is valid with xmllint, then
// times whole validations of each file in one run, on two cores and on one:
//
//   tiss-check   the program's validation (parse, factory, every rule with the file's schema)
//   xml-check    the XML layer alone: parse and XSD check
//   xmllint      xmllint --noout --stream --huge --schema, the reference
//
// For each, the median wall time of N runs (3 by default; five times as many on a file under
// 1 MB), the three tools taking turns, the processor time of that run (user and system, all
// threads: steadier than the wall time on a loaded machine), the peak resident memory and that
// memory per MB of input; then the ratio of each wall time to xmllint's.
// tiss-check's messages are counted by type, so that a file the program cannot bind yet, or a rule
// that fails, is plain to see. Last, one tiss-check of 100 batches against xmllint run on each of
// them one after the other. The rows are Markdown table rows.
#include <fcntl.h>
#include <fmt/format.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "BenchArguments.h"
#include "MeasuredRun.h"
#include "TissCorpus.h"
#include "platform/Windows1252.h"
#include "tiss/validation/TussBuilder.h"

namespace {

namespace fs = std::filesystem;
using vexa::bench::TGuideShape;
using vexa::bench::TLayout;
using vexa::bench::TRuleFindings;

struct TInput {
  std::string Name;
  fs::path File;
  fs::path Schema;
};

struct TMeasure {
  double Seconds = 0;
  double ProcessorSeconds = 0;
  double PeakMegabytes = 0;
  int Status = 0;
};

// The first `count` processors this process may run on.
cpu_set_t FirstProcessors(int count) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  sched_getaffinity(0, sizeof(allowed), &allowed);
  cpu_set_t chosen;
  CPU_ZERO(&chosen);
  for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&chosen) < count; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) CPU_SET(cpu, &chosen);
  }
  return chosen;
}

// Runs a command on the given processors, with its output into a file, and returns its wall
// time, peak memory and status.
TMeasure Run(const std::vector<std::string>& command, const fs::path& output,
             const cpu_set_t& processors) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    sched_setaffinity(0, sizeof(processors), &processors);
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    std::vector<char*> arguments;
    for (const auto& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    execvp(arguments[0], arguments.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  const auto seconds = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
  };
  return {elapsed.count(), seconds(usage.ru_utime) + seconds(usage.ru_stime),
          usage.ru_maxrss / 1024.0, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// The median time of `runs` runs of each measure, with the highest peak memory among them. The
// measures take turns (one run of each, then again), so that a slower spell of a shared machine
// weighs on all of them alike.
std::vector<TMeasure> MediansInTurn(int runs,
                                    const std::vector<std::function<TMeasure()>>& measures) {
  std::vector<std::vector<TMeasure>> taken(measures.size());
  for (int i = 0; i < runs; ++i) {
    for (std::size_t m = 0; m < measures.size(); ++m) taken[m].push_back(measures[m]());
  }
  std::vector<TMeasure> medians;
  for (auto& each : taken) {
    std::sort(each.begin(), each.end(),
              [](const TMeasure& a, const TMeasure& b) { return a.Seconds < b.Seconds; });
    TMeasure median = each[each.size() / 2];
    for (const auto& one : each)
      median.PeakMegabytes = std::max(median.PeakMegabytes, one.PeakMegabytes);
    medians.push_back(median);
  }
  return medians;
}

// --huge: without it, xmllint refuses a text longer than 10 MB ("huge text node"), which the
// program reads.
std::vector<std::string> XmllintCommand(const TInput& input) {
  return {"xmllint",          "--noout", "--stream", "--huge", "--schema", input.Schema.string(),
          input.File.string()};
}

// The number of tiss-check's messages of each type, from its tab-separated output.
std::string MessageCounts(const fs::path& file) {
  std::map<std::string, int> counts;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const std::size_t type = line.find('\t') + 1;
    ++counts[line.substr(type, line.find('\t', type) - type)];
  }
  std::string text;
  for (const auto& [type, count] : counts)
    text += fmt::format("{}{} {}", text.empty() ? "" : ", ", count, type);
  return text;
}

std::string FirstLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

void WriteFile(const fs::path& file, const std::string& utf8) {
  std::ofstream(file, std::ios::binary) << vexa::platform::windows1252::FromUtf8(utf8);
}

// The same text as a generator writing UTF-8 spells it: raw UTF-8 under a UTF-8 declaration.
void WriteUtf8File(const fs::path& file, std::string utf8) {
  constexpr std::string_view kLatin1 = R"(encoding="ISO-8859-1")";
  utf8.replace(utf8.find(kLatin1), kLatin1.size(), R"(encoding="UTF-8")");
  std::ofstream(file, std::ios::binary) << utf8;
}

// The build's fixture tables with the rows of the benchmark's own tables added: the terms its
// monitoring files use.
void BuildTussDatabase(const fs::path& folder, const fs::path& database) {
  const fs::path csv = folder / "tuss-csv";
  fs::remove_all(csv);
  fs::copy(ZEZ_TUSS_FIXTURES, csv);
  for (const auto& extra : fs::directory_iterator(ZEZ_BENCH_TUSS)) {
    std::ifstream rows(extra.path(), std::ios::binary);
    std::string header;
    std::getline(rows, header);
    std::ofstream(csv / extra.path().filename(), std::ios::binary | std::ios::app) << rows.rdbuf();
  }
  vexa::tiss::validation::BuildTussDatabase(csv, database);
}

double Megabytes(std::uintmax_t bytes) {
  return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

void PrintHeader() {
  fmt::print(
      "| input | MB | cores | tool | seconds | processor seconds | peak MB | MB per input MB "
      "| ratio |\n");
  fmt::print("|---|---:|---:|---|---:|---:|---:|---:|---:|\n");
}

void PrintRow(std::string_view input, double megabytes, int cores, std::string_view tool,
              const TMeasure& measure, const TMeasure& reference) {
  fmt::print("| {} | {:.2f} | {} | {} | {:.3f} | {:.3f} | {:.1f} | {:.2f} | {:.2f} |\n", input,
             megabytes, cores, tool, measure.Seconds, measure.ProcessorSeconds,
             measure.PeakMegabytes, measure.PeakMegabytes / megabytes,
             measure.Seconds / reference.Seconds);
}

}  // namespace

int main(int argc, char** argv) {
  const auto [folder, runs] = vexa::bench::ParseBenchArguments(argc, argv);
  const fs::path batches = folder / "batches";
  fs::create_directories(batches);

  const fs::path schemas = ZEZ_SCHEMA_DIR;
  const fs::path spSadtSchema = schemas / "4.01.00" / "tissV4_01_00.xsd";
  const fs::path monitoramentoSchema =
      schemas / "monitoramento-1.02.00" / "tissMonitoramentoV1_02_00.xsd";
  const std::vector<TInput> inputs = {
      {"SP/SADT batch, 100 guides, 4.01.00", folder / "lote-spsadt-4.01.00.xml", spSadtSchema},
      {"the same in UTF-8", folder / "lote-spsadt-4.01.00-utf8.xml", spSadtSchema},
      {"monitoring, 10,000 guides, 1.02.00", folder / "monitoramento-1.02.00.xml",
       monitoramentoSchema},
      {"the same in UTF-8", folder / "monitoramento-1.02.00-utf8.xml", monitoramentoSchema},
      {"the same on one line", folder / "monitoramento-1.02.00-uma-linha.xml", monitoramentoSchema},
      {"the same with 9 rule errors per guide", folder / "monitoramento-1.02.00-erros.xml",
       monitoramentoSchema},
      {"monitoring, 1 to 3 procedures per guide, short values",
       folder / "monitoramento-1.02.00-curto.xml", monitoramentoSchema},
      {"SP/SADT batch, 1 guide with one 25 MB value", folder / "lote-spsadt-valor-25mb.xml",
       spSadtSchema},
  };
  constexpr int kBatches = 100;
  std::vector<TInput> batchFiles;
  for (int i = 1; i <= kBatches; ++i) {
    batchFiles.push_back({"", batches / fmt::format("lote-{:03}.xml", i), spSadtSchema});
  }
  const fs::path tuss = folder / "tuss.db";
  const bool generated = vexa::bench::GeneratedInAChild([&] {
    BuildTussDatabase(folder, tuss);
    const std::string batch = vexa::bench::GenerateSpSadtBatch(100);
    WriteFile(inputs[0].File, batch);
    WriteUtf8File(inputs[1].File, batch);
    const std::string monitoramento =
        vexa::bench::GenerateMonitoramento(10000, TRuleFindings::None, TLayout::Indented);
    WriteFile(inputs[2].File, monitoramento);
    WriteUtf8File(inputs[3].File, monitoramento);
    WriteFile(inputs[4].File,
              vexa::bench::GenerateMonitoramento(10000, TRuleFindings::None, TLayout::OneLine));
    WriteFile(inputs[5].File,
              vexa::bench::GenerateMonitoramento(10000, TRuleFindings::Many, TLayout::Indented));
    WriteFile(inputs[6].File,
              vexa::bench::GenerateMonitoramento(10000, TRuleFindings::None, TLayout::Indented,
                                                 TGuideShape::ShortValues));
    WriteFile(inputs[7].File, vexa::bench::GenerateSpSadtBatch(1, std::size_t{25} << 20));
    // Batches of 1 to 100 guides, as a folder of a month's work holds them.
    for (int i = 0; i < kBatches; ++i) {
      WriteFile(batchFiles[i].File, vexa::bench::GenerateSpSadtBatch(i + 1));
    }
  });
  if (!generated) {
    std::cerr << "the benchmark files could not be generated\n";
    return 1;
  }

  const fs::path output = folder / "output.txt";
  const cpu_set_t anyProcessor = FirstProcessors(CPU_SETSIZE);
  std::vector<TInput> checked = inputs;
  checked.push_back(batchFiles.front());
  checked.push_back(batchFiles.back());
  for (const TInput& input : checked) {
    if (Run(XmllintCommand(input), output, anyProcessor).Status != 0) {
      std::cerr << fmt::format("{} does not validate:\n{}\n", input.File.string(),
                               FirstLine(output));
      return 1;
    }
  }

  std::vector<std::string> notes;
  PrintHeader();
  for (const int cores : {2, 1}) {
    const cpu_set_t processors = FirstProcessors(cores);
    for (const TInput& input : inputs) {
      const double megabytes = Megabytes(fs::file_size(input.File));
      const auto run = [&](std::vector<std::string> command) {
        return [&, command = std::move(command)] { return Run(command, output, processors); };
      };
      // A small file takes tens of milliseconds, of which a scheduler's hiccup is a large share.
      const int inputRuns = megabytes < 1 ? 5 * runs : runs;
      // tiss-check last, so that its output is the one left for the message counts.
      const std::vector<TMeasure> medians = MediansInTurn(
          inputRuns, {run(XmllintCommand(input)),
                      run({ZEZ_XML_CHECK, input.File.string(), "--schema", input.Schema.string()}),
                      run({ZEZ_TISS_CHECK, "--schemas", schemas.string(), "--tuss", tuss.string(),
                           "--format", "tsv", input.File.string()})});
      const TMeasure& reference = medians[0];
      const TMeasure& layer = medians[1];
      const TMeasure& program = medians[2];
      PrintRow(input.Name, megabytes, cores, "xmllint", reference, reference);
      PrintRow(input.Name, megabytes, cores, "xml-check", layer, reference);
      PrintRow(input.Name, megabytes, cores, "tiss-check", program, reference);
      if (cores == 1) {
        notes.push_back(
            fmt::format("{}: tiss-check's messages: {}", input.Name, MessageCounts(output)));
      }
    }

    // One tiss-check of every batch against one xmllint after the other on each.
    std::uintmax_t bytes = 0;
    std::vector<std::string> command = {
        ZEZ_TISS_CHECK, "--schemas", schemas.string(), "--tuss", tuss.string(), "--format", "tsv"};
    for (const TInput& batch : batchFiles) {
      bytes += fs::file_size(batch.File);
      command.push_back(batch.File.string());
    }
    const auto oneByOne = [&] {
      TMeasure all;
      for (const TInput& batch : batchFiles) {
        const TMeasure one = Run(XmllintCommand(batch), output, processors);
        all.Seconds += one.Seconds;
        all.ProcessorSeconds += one.ProcessorSeconds;
        all.PeakMegabytes = std::max(all.PeakMegabytes, one.PeakMegabytes);
      }
      return all;
    };
    const std::vector<TMeasure> medians =
        MediansInTurn(runs, {oneByOne, [&] { return Run(command, output, processors); }});
    const TMeasure& reference = medians[0];
    const TMeasure& program = medians[1];
    const std::string name = fmt::format("{} SP/SADT batches of 1 to 100 guides", kBatches);
    PrintRow(name, Megabytes(bytes), cores, "xmllint, one by one", reference, reference);
    PrintRow(name, Megabytes(bytes), cores, "tiss-check", program, reference);
    if (cores == 1) {
      notes.push_back(fmt::format("{}: tiss-check's messages: {}", name, MessageCounts(output)));
    }
  }
  fmt::print("\n");
  for (const std::string& note : notes) fmt::print("{}\n", note);
  return 0;
}
