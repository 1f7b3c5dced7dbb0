#include "platform/DesktopOpen.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

extern char** environ;

namespace vexa::platform {

namespace {

namespace fs = std::filesystem;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// An address of the web: http or https, a host, and no blank or control character anywhere.
bool IsWebAddress(std::string_view target) {
  std::string_view rest;
  for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
    if (StartsWithNoCase(target, scheme)) rest = target.substr(scheme.size());
  }
  if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') {
    return false;
  }
  for (const char c : target) {
    if (static_cast<unsigned char>(c) <= ' ' || c == '\x7f') return false;
  }
  return true;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The path of a file URL without host ("file:///a%20b"); nothing for another host or a bad
// escape.
std::optional<std::string> FileUrlPath(std::string_view url) {
  std::string_view rest = url.substr(std::string_view("file://").size());
  if (StartsWithNoCase(rest, "localhost/"))
    rest.remove_prefix(std::string_view("localhost").size());
  if (rest.empty() || rest.front() != '/') return std::nullopt;
  std::string path;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] != '%') {
      path += rest[i];
      continue;
    }
    const int high = i + 2 < rest.size() ? HexValue(rest[i + 1]) : -1;
    const int low = high >= 0 ? HexValue(rest[i + 2]) : -1;
    if (low < 0) return std::nullopt;
    path += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return path;
}

std::optional<fs::path> FindInPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::string_view folders = path != nullptr ? path : "";
  while (!folders.empty()) {
    const std::size_t end = folders.find(':');
    const fs::path candidate = fs::path(folders.substr(0, end)) / program;
    if (candidate.is_absolute() && access(candidate.c_str(), X_OK) == 0) return candidate;
    folders = end == std::string_view::npos ? std::string_view() : folders.substr(end + 1);
  }
  return std::nullopt;
}

// What program prints when run with arguments, its last line break dropped; nothing when it
// cannot be started or does not end well.
std::optional<std::string> OutputOf(const fs::path& program, std::vector<std::string> arguments) {
  std::string name = program.string();
  std::vector<char*> argv{name.data()};
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return std::nullopt;
  // Between fork and exec only async-signal-safe calls.
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    execve(name.c_str(), argv.data(), environ);
    _exit(127);
  }
  close(pipeEnds[1]);
  std::string output;
  char buffer[512];
  for (ssize_t got; child > 0 && (got = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
    if (got > 0) {
      output.append(buffer, static_cast<std::size_t>(got));
    } else if (errno != EINTR) {
      break;
    }
  }
  close(pipeEnds[0]);
  if (child < 0) return std::nullopt;
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
  return output;
}

// False only when the desktop's own tool says that no program opens a file of this one's type:
// xdg-open would then fail on its own, after this process has let it go, and nobody would know.
// Where that tool is missing or cannot tell, the file is handed over.
bool SomeProgramOpens(const std::string& file) {
  const std::optional<fs::path> mime = FindInPath("xdg-mime");
  if (!mime || !fs::is_regular_file(file)) return true;
  const std::optional<std::string> type = OutputOf(*mime, {"query", "filetype", file});
  if (!type || type->empty()) return true;
  const std::optional<std::string> handler = OutputOf(*mime, {"query", "default", *type});
  return !handler || !handler->empty();
}

}  // namespace

std::optional<std::string> DesktopOpenTarget(std::string_view target) {
  if (IsWebAddress(target)) return std::string(target);
  std::optional<std::string> path;
  if (StartsWithNoCase(target, "file://")) {
    path = FileUrlPath(target);
  } else if (target.find("://") == std::string_view::npos && !target.empty() &&
             target.find('\0') == std::string_view::npos) {
    path = std::string(target);
  }
  if (!path) return std::nullopt;
  std::error_code error;
  const fs::path absolute = fs::absolute(*path, error);
  if (error || !(fs::is_regular_file(absolute, error) || fs::is_directory(absolute, error))) {
    return std::nullopt;
  }
  return absolute.lexically_normal().string();
}

TDesktopOpen OpenWithDefaultProgram(std::string_view target) {
  const std::optional<std::string> argument = DesktopOpenTarget(target);
  if (!argument) return TDesktopOpen::Refused;
  const std::optional<fs::path> opener = FindInPath("xdg-open");
  if (!opener) return TDesktopOpen::NotStarted;
  if (!SomeProgramOpens(*argument)) return TDesktopOpen::NoProgram;
  std::string program = opener->string();
  std::string operand = *argument;
  char* argv[] = {program.data(), operand.data(), nullptr};
  // Started through a child that leaves at once, so the opener belongs to no one here and
  // leaves no zombie behind; between fork and exec only async-signal-safe calls.
  const pid_t child = fork();
  if (child < 0) return TDesktopOpen::NotStarted;
  if (child == 0) {
    setsid();
    const pid_t opening = fork();
    if (opening == 0) {
      execve(program.c_str(), argv, environ);
      _exit(127);
    }
    _exit(opening < 0 ? 1 : 0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return TDesktopOpen::NotStarted;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? TDesktopOpen::Opened
                                                       : TDesktopOpen::NotStarted;
}

}  // namespace vexa::platform
