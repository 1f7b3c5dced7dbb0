#include "CommandLine.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>

namespace vexa::tools {

namespace {

constexpr std::string_view kHelpOption = "--help, -h";
constexpr std::string_view kHelpHelp = "print this help and exit";

std::string UsageLine(const TToolSpec& spec) {
  std::string line = fmt::format("usage: {}", spec.Name);
  for (const TOptionSpec& option : spec.Options) {
    line += fmt::format(" [{} {}]", option.Name, option.Value);
  }
  return line + fmt::format(" [--] {}", spec.Operands);
}

std::string Help(const TToolSpec& spec) {
  std::size_t width = kHelpOption.size();
  for (const TOptionSpec& option : spec.Options) {
    width = std::max(width, option.Name.size() + 1 + option.Value.size());
  }
  std::string help = fmt::format("{}\n\n{}\n\nOptions:\n", UsageLine(spec), spec.Summary);
  for (const TOptionSpec& option : spec.Options) {
    help += fmt::format("  {:<{}}  {}\n", fmt::format("{} {}", option.Name, option.Value), width,
                        option.Help);
  }
  help += fmt::format("  {:<{}}  {}\n", kHelpOption, width, kHelpHelp);
  help += fmt::format("  {:<{}}  {}\n", "--", width,
                      "ends the options: what follows is taken as is, even a name starting with -");
  return help + fmt::format("\nExit status:\n{}", spec.ExitStatuses);
}

const TOptionSpec* FindOption(const TToolSpec& spec, std::string_view name) {
  const auto found = std::find_if(spec.Options.begin(), spec.Options.end(),
                                  [&](const TOptionSpec& option) { return option.Name == name; });
  return found == spec.Options.end() ? nullptr : &*found;
}

}  // namespace

std::optional<std::string> TCommandLine::Value(std::string_view option) const {
  const auto found = Values.find(option);
  if (found == Values.end()) return std::nullopt;
  return found->second;
}

void PrintError(const TToolSpec& spec, std::string_view message) {
  fmt::print(stderr, "{}: {}\n", spec.Name, message);
}

int UsageError(const TToolSpec& spec, std::string_view reason) {
  PrintError(spec, reason);
  fmt::print(stderr, "{}\n", UsageLine(spec));
  return kCannotRun;
}

TParsedCommandLine ParseCommandLine(const TToolSpec& spec, int argc, const char* const* argv) {
  TCommandLine commandLine;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (optionsEnded || argument == "-" || !argument.starts_with("-")) {
      commandLine.Operands.emplace_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help" || argument == "-h") {
      fmt::print("{}", Help(spec));
      return {std::nullopt, 0};
    } else if (const TOptionSpec* option = FindOption(spec, argument)) {
      if (i + 1 >= argc) {
        return {std::nullopt,
                UsageError(spec, fmt::format("option {} needs {}", argument, option->Value))};
      }
      if (!commandLine.Values.emplace(std::string(argument), argv[++i]).second) {
        return {std::nullopt, UsageError(spec, fmt::format("option {} given twice", argument))};
      }
    } else {
      return {std::nullopt, UsageError(spec, fmt::format("unknown option {}", argument))};
    }
  }
  const std::size_t count = commandLine.Operands.size();
  if (count < spec.MinOperands || (spec.MaxOperands && count > *spec.MaxOperands)) {
    return {std::nullopt, UsageError(spec, fmt::format("expected {}", spec.Operands))};
  }
  return {std::move(commandLine), 0};
}

}  // namespace vexa::tools
