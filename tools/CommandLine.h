#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The command line of every tool, declared as data: the options it takes, its operands and its
// exit statuses, which --help prints whole. An option's value follows it ("--format tsv") or
// joins it after "=" ("--format=tsv"). "--" ends the options, so that a file whose name starts
// with "-" can follow it; "-" alone is an operand (standard input, where the tool reads it); any
// other argument that starts with "-" is an option and an unknown one is refused.
namespace vexa::tools {

// The exit statuses that every tool shares: 0 done, 1 findings or a refusal (each tool's help
// says which), 2 a run that cannot start or finish: bad usage, a file that cannot be read or
// written.
inline constexpr int kCannotRun = 2;

struct TOptionSpec {
  std::string_view Name;   // "--format"
  std::string_view Value;  // the value's placeholder ("text|tsv"); empty for a switch
  std::string_view Help;
  std::string_view Short{};  // "-q", or empty
  // One of the options so marked is required: the usage shows them as "(-o OUT | --in-place)".
  bool OneOfRequired = false;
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
  // Keyed by the option's long name, whichever name was given.
  std::map<std::string, std::string, std::less<>> Values;
  std::set<std::string, std::less<>> Switches;
  std::vector<std::string> Operands;

  std::optional<std::string> Value(std::string_view option) const;
  bool Has(std::string_view option) const;
};

// The parsed command line, or the status to exit with at once: 0 after --help or --version
// (printed on standard output, which the tool's end through ExitStatusAfterOutput checks),
// kCannotRun after a usage error (printed on standard error with the usage).
struct TParsedCommandLine {
  std::optional<TCommandLine> CommandLine;
  int ExitStatus = 0;
};

TParsedCommandLine ParseCommandLine(const TToolSpec& spec, int argc, const char* const* argv);

// Prints "TOOL: reason" and the usage line on standard error; returns kCannotRun.
int UsageError(const TToolSpec& spec, std::string_view reason);

// Prints "TOOL: message" on standard error.
void PrintError(const TToolSpec& spec, std::string_view message);

// Prints text, whole lines, on standard error. Like every print there, a failed write raises
// nothing (there is nowhere left to say it): ExitStatusAfterOutput ends the run with kCannotRun.
void PrintErrors(std::string_view text);

// PrintOutput writes text on standard output, FlushOutput flushes it. A failed write or flush
// raises nothing here: the first one's reason is kept for RequireOutputWritten and
// ExitStatusAfterOutput.
void PrintOutput(std::string_view text);
void FlushOutput();

// Flushes standard output. Raises platform::EFileError ("cannot write standard output: REASON")
// when the flush, or a write to it before, failed (a full disk, a closed pipe).
void RequireOutputWritten();

// What a tool exits with once its standard output is flushed: status, or kCannotRun when that
// output was not all written (said on standard error, unless RequireOutputWritten has raised
// it already) or when a print on standard error failed. Every tool ends through it, whatever
// it printed.
int ExitStatusAfterOutput(const TToolSpec& spec, int status);

// The operand that names standard input.
inline constexpr std::string_view kStandardStream = "-";

}  // namespace vexa::tools
