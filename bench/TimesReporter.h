#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

namespace vexa::bench {

// Keeps the time of each benchmark as the console reporter prints it.
class TTimesReporter : public benchmark::ConsoleReporter {
 public:
  TTimesReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) FTimes[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  double Time(const std::string& name) const {
    const auto found = FTimes.find(name);
    return found == FTimes.end() ? 0 : found->second;
  }

 private:
  std::map<std::string, double> FTimes;
};

// Runs the benchmarks that the command line picks (every one by default) into the reporter; false
// when the command line holds an argument the library does not know, which it has then said.
inline bool RunBenchmarks(int argc, char** argv, TTimesReporter& reporter) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return true;
}

}  // namespace vexa::bench
