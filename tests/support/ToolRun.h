#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace vexa::test {

// What a command-line tool did: its exit status (-1 when it did not exit normally), standard
// output and standard error.
struct TToolRun {
  int Status = -1;
  std::string Output;
  std::string Errors;
};

// The argument quoted for the shell.
inline std::string ShellQuoted(const std::string& argument) {
  std::string quoted = "'";
  for (const char c : argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Where a tool runs: its per-user data folder (XDG_DATA_HOME), so that the user's own stays
// untouched, and the working folder (empty: the test's own).
struct TToolEnvironment {
  std::filesystem::path DataHome;
  std::filesystem::path WorkingFolder;
};

inline TToolRun RunTool(const std::string& tool, const std::vector<std::string>& arguments,
                        const TToolEnvironment& environment) {
  std::string command;
  if (!environment.WorkingFolder.empty()) {
    command += "cd " + ShellQuoted(environment.WorkingFolder.string()) + " && ";
  }
  command +=
      "XDG_DATA_HOME=" + ShellQuoted(environment.DataHome.string()) + " " + ShellQuoted(tool);
  for (const std::string& argument : arguments) command += " " + ShellQuoted(argument);
  std::random_device random;
  const std::filesystem::path errors =
      std::filesystem::temp_directory_path() /
      ("zez-stderr-" + std::to_string(random()) + std::to_string(random()));
  command += " 2>" + ShellQuoted(errors.string());

  TToolRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  for (std::size_t read; (read = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    run.Output.append(buffer, read);
  }
  const int status = pclose(pipe);
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  {
    std::ifstream file(errors, std::ios::binary);
    run.Errors.assign(std::istreambuf_iterator<char>(file), {});
  }
  std::error_code ignored;
  std::filesystem::remove(errors, ignored);
  return run;
}

// Why files in path cannot be reached by another user, as the tests that run something as
// another user need when the super-user runs them (under a temporary folder of mode 0700 nobody
// else passes); empty when they can, or when the tests run as any other user.
inline std::string WhyNoOtherUserReaches(const std::filesystem::path& path) {
  if (::geteuid() != 0) return {};
  for (std::filesystem::path folder = path.parent_path(); !folder.empty();
       folder = folder.parent_path()) {
    if ((std::filesystem::status(folder).permissions() & std::filesystem::perms::others_exec) ==
        std::filesystem::perms::none) {
      return "another user cannot enter " + folder.string();
    }
    if (folder == folder.root_path()) break;
  }
  return {};
}

// A temporary folder (TMPDIR) for a tool run as another user, made in folder, which every user
// may write: the machine's may be the super-user's alone.
inline std::filesystem::path TemporaryFolderForEveryUser(const std::filesystem::path& folder) {
  const std::filesystem::path temporary = folder / "tmp";
  std::filesystem::create_directory(temporary);
  std::filesystem::permissions(temporary,
                               std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
  return temporary;
}

// A copy of tool, with the files it reads beside itself, in folder (made here, inside a folder
// of the test's own), which every user may enter: a test that runs a tool as another user
// runs the copy, since that user may not reach the build's folder.
inline std::filesystem::path CopyForEveryUser(const std::filesystem::path& tool,
                                              const std::filesystem::path& folder,
                                              const std::vector<std::string>& besides = {}) {
  namespace fs = std::filesystem;
  constexpr fs::perms kEnter = fs::perms::others_read | fs::perms::others_exec;
  fs::create_directory(folder);
  // Whatever the file mode mask.
  fs::permissions(folder.parent_path(), kEnter, fs::perm_options::add);
  fs::permissions(folder, kEnter, fs::perm_options::add);
  const fs::path copy = folder / tool.filename();
  fs::copy_file(tool, copy);
  fs::permissions(copy, kEnter, fs::perm_options::add);
  for (const std::string& name : besides) {
    fs::copy_file(tool.parent_path() / name, folder / name);
    fs::permissions(folder / name, fs::perms::others_read, fs::perm_options::add);
  }
  return copy;
}

// A copy of tool in folder (made here) with database beside it as its tuss.db: a test that
// needs the database a tool finds beside itself places it, whatever lies beside the build's.
inline std::filesystem::path CopyWithDatabase(const std::filesystem::path& tool,
                                              const std::filesystem::path& folder,
                                              const std::filesystem::path& database) {
  std::filesystem::create_directories(folder);
  const std::filesystem::path copy = folder / tool.filename();
  std::filesystem::copy_file(tool, copy);
  std::filesystem::copy_file(database, folder / "tuss.db");
  return copy;
}

}  // namespace vexa::test
