/*
 * Turns a tool's declared options into its parsed command line, usage line and help, and keeps
 * track of whether its output was really written. ParseCommandLine walks the arguments once and
 * returns either what it collected or an exit status, having already printed the help, version or
 * error behind it. The print functions raise nothing and record failures in process-wide atomics.
 * ExitStatusAfterOutput turns those into the final status, so it has to come after the tool's last
 * print.
 */
#include "CommandLine.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/ProgramVersion.h"
#include "platform/Utf8.h"

namespace vexa::tools {

namespace {

// These entries feed the help only. ParseCommandLine compares the names literally, so a new or
// renamed one has to change in both places.
struct TBuiltInOption {
  std::string_view Names;
  std::string_view Help;
};
constexpr TBuiltInOption kHelp{"--help, -h", "print this help and exit"};
constexpr TBuiltInOption kVersion{"--version", "print the program's version and exit"};
constexpr TBuiltInOption kEnd{"--",
                              "ends the options: what follows is taken as is, even a name "
                              "starting with -"};

// Gives "-o, --output OUT" for an option with a short name and a value, and just "--quiet" for a
// switch without a short name.
std::string Names(const TOptionSpec& option) {
  std::string names = option.Short.empty() ? std::string(option.Name)
                                           : fmt::format("{}, {}", option.Short, option.Name);
  if (!option.Value.empty()) names += fmt::format(" {}", option.Value);
  return names;
}

std::string UsageOf(const TOptionSpec& option) {
  const std::string_view name = option.Short.empty() ? option.Name : option.Short;
  return option.Value.empty() ? std::string(name) : fmt::format("{} {}", name, option.Value);
}

// With --format taking text|tsv, then -o OUT and --in-place marked OneOfRequired, the options read
// "[--format text|tsv] (-o OUT | --in-place)". The list of required choices doubles as a flag:
// once it is filled, later marked options add nothing, so the group appears once.
std::string UsageLine(const TToolSpec& spec) {
  std::string line = fmt::format("usage: {}", spec.Name);
  std::vector<std::string> required;
  for (const TOptionSpec& option : spec.Options) {
    if (!option.OneOfRequired) {
      line += fmt::format(" [{}]", UsageOf(option));
    } else if (required.empty()) {
      // The choice stands where its first option is declared.
      for (const TOptionSpec& choice : spec.Options) {
        if (choice.OneOfRequired) required.push_back(UsageOf(choice));
      }
      line += fmt::format(" ({})", fmt::join(required, " | "));
    }
  }
  return line + fmt::format(" [--] {}", spec.Operands);
}

// The columns of a terminal that the help's lines fit in.
constexpr std::size_t kHelpColumns = 100;

// An option's line: its names, then its help from the column after them, the help's words
// carried onto further lines that start at that column.
std::string OptionLine(std::string_view names, std::size_t width, std::string_view help) {
  // The names are padded to width between two spaces on each side: a width of 10 puts the help,
  // and each line carried on, after 14 columns.
  const std::string start = fmt::format("  {:<{}}  ", names, width);
  const std::size_t indent = platform::utf8::Length(start);
  std::string lines = start;
  std::size_t column = indent;
  bool first = true;
  for (std::size_t at = 0; at < help.size();) {
    // After the last word find returns npos, which min cuts to the end of the text; at then passes
    // the end and the loop stops.
    const std::size_t end = std::min(help.find(' ', at), help.size());
    const std::string_view word = help.substr(at, end - at);
    at = end + 1;
    // Skips the empty words that repeated spaces make, so they collapse into one.
    if (word.empty()) continue;
    // The 1 is the space before the word. From column 94 a word of 5 ends exactly at 100 and
    // stays, one of 6 moves down. The first word is never moved, and a word longer than a line is
    // left whole.
    if (!first && column + 1 + platform::utf8::Length(word) > kHelpColumns) {
      lines += '\n' + std::string(indent, ' ');
      column = indent;
    } else if (!first) {
      lines += ' ';
      ++column;
    }
    lines += word;
    column += platform::utf8::Length(word);
    first = false;
  }
  return lines + '\n';
}

std::string Help(const TToolSpec& spec) {
  // Starts from the longest of the built-in names, so those line up even when the tool's own
  // options are shorter.
  std::size_t width = kHelp.Names.size();
  for (const TOptionSpec& option : spec.Options) width = std::max(width, Names(option).size());
  std::string help = fmt::format("{}\n\n{}\n\nOptions:\n", UsageLine(spec), spec.Summary);
  for (const TOptionSpec& option : spec.Options) {
    help += OptionLine(Names(option), width, option.Help);
  }
  for (const TBuiltInOption& option : {kHelp, kVersion, kEnd}) {
    help += OptionLine(option.Names, width, option.Help);
  }
  return help + fmt::format("\nExit status:\n{}", spec.ExitStatuses);
}

// The system's reason of the first write to standard output that failed; 0 while none has.
std::atomic<int> gOutputError = 0;
// Whether a write to standard error failed: what it said is lost, and so is the run.
std::atomic<bool> gErrorsLost = false;
// Whether RequireOutputWritten has raised the failure, which its caller said.
std::atomic<bool> gOutputErrorRaised = false;

// Keeps errno as that reason unless an earlier failure gave one.
void NoteOutputError() {
  int none = 0;
  // The exchange succeeds only while the stored reason is still 0, so the first failure wins even
  // between threads. EIO stands in when errno is 0, which would otherwise read as no failure. Call
  // this right after the failed write, before anything else can change errno.
  gOutputError.compare_exchange_strong(none, errno != 0 ? errno : EIO);
}

// The result points into spec.Options and is valid only as long as that vector is unchanged.
const TOptionSpec* FindOption(const TToolSpec& spec, std::string_view name) {
  const auto found =
      std::find_if(spec.Options.begin(), spec.Options.end(), [&](const TOptionSpec& option) {
        return option.Name == name || (!option.Short.empty() && option.Short == name);
      });
  return found == spec.Options.end() ? nullptr : &*found;
}

}  // namespace

// Takes the long name, under which ParseCommandLine stores values. An option that was not given
// yields nullopt, while "--name=" yields an empty string.
std::optional<std::string> TCommandLine::Value(std::string_view option) const {
  const auto found = Values.find(option);
  if (found == Values.end()) return std::nullopt;
  return found->second;
}

bool TCommandLine::Has(std::string_view option) const {
  return Switches.contains(option);
}

void PrintError(const TToolSpec& spec, std::string_view message) {
  PrintErrors(fmt::format("{}: {}\n", spec.Name, message));
}

void PrintErrors(std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), stderr) != text.size()) gErrorsLost = true;
}

// Success may only mean that the text reached the stream's buffer; a full disk can show first in
// FlushOutput.
void PrintOutput(std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) NoteOutputError();
}

void FlushOutput() {
  if (std::fflush(stdout) != 0) NoteOutputError();
}

void RequireOutputWritten() {
  FlushOutput();
  // ferror also catches failed writes to stdout that did not go through PrintOutput; their reason
  // is unknown, so EIO is reported.
  if (const int reason = gOutputError.load(); reason != 0 || std::ferror(stdout)) {
    gOutputErrorRaised = true;
    throw platform::EFileError("write", "standard output",
                               platform::TFileReason{.Errno = reason != 0 ? reason : EIO});
  }
}

int ExitStatusAfterOutput(const TToolSpec& spec, int status) {
  // The stored error is never cleared, so without this check the call below would throw again and
  // the failure would be printed twice.
  if (gOutputErrorRaised) return kCannotRun;
  try {
    RequireOutputWritten();
  } catch (const platform::EFileError& e) {
    PrintError(spec, e.what());
    return kCannotRun;
  }
  return gErrorsLost ? kCannotRun : status;
}

int UsageError(const TToolSpec& spec, std::string_view reason) {
  PrintError(spec, reason);
  PrintErrors(fmt::format("{}\n", UsageLine(spec)));
  return kCannotRun;
}

TParsedCommandLine ParseCommandLine(const TToolSpec& spec, int argc, const char* const* argv) {
  TCommandLine commandLine;
  bool optionsEnded = false;
  const auto refuse = [&](const std::string& reason) {
    return TParsedCommandLine{std::nullopt, UsageError(spec, reason)};
  };
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // Checked first, so that after "--" even "--help" is an operand.
    if (optionsEnded || argument == kStandardStream || !argument.starts_with("-")) {
      commandLine.Operands.emplace_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    // Ends the parsing at once: later arguments are not looked at and the operand count is not
    // checked.
    if (argument == "--help" || argument == "-h") {
      PrintOutput(Help(spec));
      return {std::nullopt, 0};
    }
    if (argument == "--version") {
      PrintOutput(fmt::format("{} {}\n", spec.Name, platform::kProgramVersion));
      return {std::nullopt, 0};
    }
    // "--name=value" gives the value in the same argument.
    const std::size_t equals = argument.starts_with("--") ? argument.find('=') : argument.npos;
    // For "--format=tsv" the name is the first 8 characters. Without "=" the position is npos and
    // the name is the whole argument. Short options are not split, so "-o=x" is looked up whole.
    const std::string_view name = argument.substr(0, equals);
    const TOptionSpec* option = FindOption(spec, name);
    if (option == nullptr) return refuse(fmt::format("unknown option {}", name));
    std::string value;
    if (option->Value.empty()) {
      if (equals != argument.npos) return refuse(fmt::format("option {} takes no value", name));
      commandLine.Switches.emplace(option->Name);
      continue;
    }
    if (equals != argument.npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < argc) {
      // Takes the next argument whatever it looks like, even one starting with "-", and moves i so
      // that the loop does not read it again.
      value = argv[++i];
    } else {
      return refuse(fmt::format("option {} needs {}", name, option->Value));
    }
    // emplace leaves an existing key alone and reports false. The key is the long name, so giving
    // the short and the long form together also counts as twice; a repeated switch is accepted.
    if (!commandLine.Values.emplace(std::string(option->Name), std::move(value)).second) {
      return refuse(fmt::format("option {} given twice", option->Name));
    }
  }
  const std::size_t count = commandLine.Operands.size();
  if (count < spec.MinOperands || (spec.MaxOperands && count > *spec.MaxOperands)) {
    return refuse(fmt::format("expected {}", spec.Operands));
  }
  return {std::move(commandLine), 0};
}

}  // namespace vexa::tools
