#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The command line of every tool, declared as data: the options it takes, its operands and its
// exit statuses, which --help prints whole. "--" ends the options, so that a file whose name
// starts with "-" can follow it; any other argument that starts with "-" is an option and an
// unknown one is refused.
namespace vexa::tools {

// The exit status of a run that cannot start: bad usage, an unreadable input.
inline constexpr int kCannotRun = 2;

struct TOptionSpec {
  std::string_view Name;   // "--format"
  std::string_view Value;  // the value's placeholder ("text|tsv"); every option takes one
  std::string_view Help;
};

struct TToolSpec {
  std::string_view Name;      // "tiss-check"
  std::string_view Operands;  // "FILE..."
  std::size_t MinOperands;
  std::optional<std::size_t> MaxOperands;  // none: any number
  std::string_view Summary;                // what the tool does, one paragraph
  std::vector<TOptionSpec> Options;
  std::string_view ExitStatuses;  // one "N  meaning" line each
};

struct TCommandLine {
  std::map<std::string, std::string, std::less<>> Values;
  std::vector<std::string> Operands;

  std::optional<std::string> Value(std::string_view option) const;
};

// The parsed command line, or the status to exit with at once: 0 after --help (printed on
// standard output), kCannotRun after a usage error (printed on standard error with the usage).
struct TParsedCommandLine {
  std::optional<TCommandLine> CommandLine;
  int ExitStatus = 0;
};

TParsedCommandLine ParseCommandLine(const TToolSpec& spec, int argc, const char* const* argv);

// Prints "TOOL: reason" and the usage line on standard error; returns kCannotRun.
int UsageError(const TToolSpec& spec, std::string_view reason);

// Prints "TOOL: message" on standard error.
void PrintError(const TToolSpec& spec, std::string_view message);

}  // namespace vexa::tools
