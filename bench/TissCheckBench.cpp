// bench_tiss_check [FOLDER] [--runs N]: writes the benchmark's TISS files into FOLDER (a folder
// under the system's temporary folder by default), checks that each is valid with xmllint, then
// times whole validations of each file in one run:
//
//   tiss-check   the program's validation (parse, factory, every rule with the file's schema)
//   xml-check    the XML layer alone: parse and XSD check
//   xmllint      xmllint --noout --stream --schema, the reference
//
// For each, the median wall time of N runs (5 by default), the peak resident memory and that
// memory per MB of input; then the ratio of each to xmllint. tiss-check's messages are counted
// by type, so that a file the program cannot bind yet, or a rule that fails, is plain to see.
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "TissCorpus.h"
#include "platform/Windows1252.h"

namespace {

namespace fs = std::filesystem;

struct TInput {
  std::string Name;
  fs::path File;
  fs::path Schema;
};

struct TMeasure {
  double Seconds = 0;
  double PeakMegabytes = 0;
  int Status = 0;
};

// Runs a command with its output into a file and returns its wall time, peak memory and status.
TMeasure Run(const std::vector<std::string>& command, const fs::path& output) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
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
  return {elapsed.count(), usage.ru_maxrss / 1024.0, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TMeasure Median(const std::vector<std::string>& command, const fs::path& output, int runs) {
  std::vector<TMeasure> measures;
  for (int i = 0; i < runs; ++i) measures.push_back(Run(command, output));
  std::sort(measures.begin(), measures.end(),
            [](const TMeasure& a, const TMeasure& b) { return a.Seconds < b.Seconds; });
  TMeasure median = measures[measures.size() / 2];
  for (const auto& measure : measures) {
    median.PeakMegabytes = std::max(median.PeakMegabytes, measure.PeakMegabytes);
  }
  return median;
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

}  // namespace

int main(int argc, char** argv) {
  fs::path folder = fs::temp_directory_path() / "zez-bench-tiss-check";
  int runs = 5;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::stoi(argv[++i]));
    } else {
      folder = argument;
    }
  }
  fs::create_directories(folder);

  const fs::path schemas = ZEZ_SCHEMA_DIR;
  const std::vector<TInput> inputs = {
      {"SP/SADT batch, 100 guides, 4.01.00", folder / "lote-spsadt-4.01.00.xml",
       schemas / "4.01.00" / "tissV4_01_00.xsd"},
      {"monitoring, 10,000 guides, 1.02.00", folder / "monitoramento-1.02.00.xml",
       schemas / "monitoramento-1.02.00" / "tissMonitoramentoV1_02_00.xsd"},
  };
  // Generated in a child process: the tools are started from this one, whose memory a child
  // would otherwise count as its own until it runs the tool.
  const pid_t generator = fork();
  if (generator == 0) {
    WriteFile(inputs[0].File, vexa::bench::GenerateSpSadtBatch(100));
    WriteFile(inputs[1].File, vexa::bench::GenerateMonitoramento(10000));
    _exit(0);
  }
  int generated = 0;
  waitpid(generator, &generated, 0);
  if (!WIFEXITED(generated) || WEXITSTATUS(generated) != 0) {
    std::cerr << "the benchmark files could not be generated\n";
    return 1;
  }

  const fs::path output = folder / "output.txt";
  for (const TInput& input : inputs) {
    const TMeasure check = Run(
        {"xmllint", "--noout", "--stream", "--schema", input.Schema.string(), input.File.string()},
        output);
    if (check.Status != 0) {
      std::cerr << fmt::format("{} does not validate:\n{}\n", input.File.string(),
                               FirstLine(output));
      return 1;
    }
  }

  fmt::print("{:<38} {:>8}  {:<10} {:>9} {:>9} {:>9} {:>7}\n", "input", "MB", "tool", "seconds",
             "peak MB", "MB/MB", "ratio");
  for (const TInput& input : inputs) {
    const double megabytes = static_cast<double>(fs::file_size(input.File)) / (1024.0 * 1024.0);
    const TMeasure reference = Median(
        {"xmllint", "--noout", "--stream", "--schema", input.Schema.string(), input.File.string()},
        output, runs);
    const TMeasure layer = Median(
        {ZEZ_XML_CHECK, input.File.string(), "--schema", input.Schema.string()}, output, runs);
    const TMeasure program = Median(
        {ZEZ_TISS_CHECK, "--schemas", schemas.string(), "--format", "tsv", input.File.string()},
        output, runs);
    const auto row = [&](std::string_view tool, const TMeasure& measure) {
      fmt::print("{:<38} {:>8.2f}  {:<10} {:>9.3f} {:>9.1f} {:>9.2f} {:>7.2f}\n", input.Name,
                 megabytes, tool, measure.Seconds, measure.PeakMegabytes,
                 measure.PeakMegabytes / megabytes, measure.Seconds / reference.Seconds);
    };
    row("xmllint", reference);
    row("xml-check", layer);
    row("tiss-check", program);
    fmt::print("  tiss-check messages: {}\n", MessageCounts(output));
  }
  return 0;
}
