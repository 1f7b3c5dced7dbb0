/*
 * Starts a tool as a child process and polls for the temporary file of its safe write, to send a
 * signal while that file stands. The child may finish first, so the run is repeated, ten times at
 * most.
 */
#include "support/EndedWhileWriting.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

namespace vexa::test {

namespace fs = std::filesystem;

bool WritingTo(const fs::path& target) {
  const std::string prefix = "." + target.filename().string() + ".";
  const auto entries = fs::directory_iterator(target.parent_path());
  return std::any_of(fs::begin(entries), fs::end(entries), [&](const fs::directory_entry& entry) {
    const std::string name = entry.path().filename().string();
    return name.starts_with(prefix) && name.ends_with(".tmp");
  });
}

int RunEndedWhileWriting(const std::string& tool, const std::vector<std::string>& arguments,
                         const fs::path& folder, const fs::path& target, int signal,
                         const std::function<void()>& restore) {
  std::vector<char*> argv{const_cast<char*>(tool.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  constexpr int kAttempts = 10;
  int status = 0;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const pid_t child = ::fork();
    if (child == 0) {
      // As a run in the foreground starts, whatever the test's own start.
      std::signal(signal, SIG_DFL);
      // When chdir or exec fails, _exit ends the child without running the exit handlers or
      // flushing the buffers it copied from the test.
      if (::chdir(folder.c_str()) == 0) ::execv(tool.c_str(), argv.data());
      ::_exit(127);
    }
    while (::waitpid(child, &status, WNOHANG) == 0) {
      if (WritingTo(target)) {
        ::kill(child, signal);
        ::waitpid(child, &status, 0);
        break;
      }
      ::usleep(100);
    }
    // The status decides, not the kill: a child that finished just before the signal arrived
    // counts as a finished run.
    if (WIFSIGNALED(status)) break;
    restore();
  }
  return status;
}

}  // namespace vexa::test
