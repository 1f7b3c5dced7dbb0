#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

// A command of the benchmarks run as its own process: its wall time, peak memory and output.
namespace vexa::bench {

struct TMeasure {
  double Seconds = 0;
  // User and system, every thread: steadier than the wall time on a loaded machine.
  double ProcessorSeconds = 0;
  double PeakMegabytes = 0;
  // The first line it printed.
  std::string Output;
  bool Succeeded = false;
};

// Runs a command with its standard output into a file.
inline TMeasure Run(const std::vector<std::string>& command, const std::filesystem::path& output) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> arguments;
  for (const auto& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  if (posix_spawn(&child, arguments[0], &actions, nullptr, arguments.data(), environ) != 0) {
    throw std::runtime_error("cannot start " + command[0]);
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  TMeasure measure;
  measure.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const auto seconds = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
  };
  measure.ProcessorSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  measure.PeakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
  measure.Succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::ifstream file(output);
  std::getline(file, measure.Output);
  return measure;
}

// Runs generate in a child process, and tells whether it ended well: the programs measured are
// started from this process, whose memory a child would otherwise count as its own until it runs
// the program.
inline bool GeneratedInAChild(const std::function<void()>& generate) {
  const pid_t generator = fork();
  if (generator == 0) {
    generate();
    _exit(0);
  }
  int generated = 0;
  waitpid(generator, &generated, 0);
  return WIFEXITED(generated) && WEXITSTATUS(generated) == 0;
}

// The run of median wall time.
inline TMeasure Median(std::vector<TMeasure> runs) {
  std::sort(runs.begin(), runs.end(),
            [](const TMeasure& a, const TMeasure& b) { return a.Seconds < b.Seconds; });
  return runs[runs.size() / 2];
}

}  // namespace vexa::bench
