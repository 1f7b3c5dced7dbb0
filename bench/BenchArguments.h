#pragma once

#include <algorithm>
#include <filesystem>
#include <string>

namespace vexa::bench {

// The command line of the benchmarks over the generated TISS files: [FOLDER] [--runs N].
struct TBenchArguments {
  // Where the generated files are written (and read again by the window's benchmark).
  std::filesystem::path Folder = std::filesystem::temp_directory_path() / "zez-bench-tiss-check";
  int Runs = 3;
};

inline TBenchArguments ParseBenchArguments(int argc, char** argv) {
  TBenchArguments arguments;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--runs" && i + 1 < argc) {
      arguments.Runs = std::max(1, std::stoi(argv[++i]));
    } else {
      arguments.Folder = argument;
    }
  }
  return arguments;
}

}  // namespace vexa::bench
