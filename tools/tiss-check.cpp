// tiss-check: validates TISS files as the desktop program does, and prints every message.
#include <fmt/format.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CommandLine.h"
#include "MessageOutput.h"
#include "platform/Files.h"
#include "tiss/document/DocumentFile.h"
#include "tiss/document/DocumentValidation.h"
#include "tiss/schemas/SchemaArchive.h"
#include "tiss/validation/DatabaseTuss.h"

namespace {

namespace fs = std::filesystem;
using namespace vexa;

constexpr int kFound = 1;

const tools::TToolSpec kSpec{
    "tiss-check",
    "FILE...",
    1,
    std::nullopt,
    "Validates each TISS file as the desktop program does: the well-formedness check (its errors\n"
    "end there), the file factory, then every rule, with the schema of the file's kind and\n"
    "version. Files are read as Windows-1252 whatever their XML declaration says. Prints every\n"
    "message in order; writes nothing but the per-user schema folder, and that only when it is\n"
    "missing or differs from the schemas built into the program.\n"
    "\n"
    "  text: FILE:LINE:COLUMN: TYPE: MESSAGE [RULE KEY], then one summary line per file\n"
    "  tsv:  FILE, TYPE, LINE, COLUMN, RULE KEY, GUIDE NUMBER, FIELD, REASON, separated by tabs\n"
    "  In both, a backslash in a value is written \\\\, a tab \\t and a line break \\n.",
    {{"--schemas", "DIR", "the schema folder (default: the schemas built into the program)"},
     {"--tuss", "FILE", "the terminology database (default: tuss.db beside the program)"},
     {"--format", "text|tsv", "the output format (default: text)"}},
    "  0  no file has an error or fatal message\n"
    "  1  a file has one\n"
    "  2  bad usage, an unreadable file, a missing or damaged TUSS database or schema folder\n"};

// The output of one file and its exit status: standard output, then standard error.
struct TFileReport {
  std::string Output;
  std::string Errors;
  int Status = 0;
};

TFileReport CheckFile(const std::string& file, const tiss::document::TValidationSetup& setup,
                      tools::TFormat format) {
  TFileReport report;
  std::string text;
  try {
    text = tiss::document::ReadDocument(file);
  } catch (const platform::EFileError& e) {
    report.Errors = fmt::format("{}: {}\n", kSpec.Name, e.what());
    report.Status = tools::kCannotRun;
    return report;
  }
  const tiss::document::TValidation validation =
      tiss::document::ValidateText(std::move(text), setup);
  report.Output = tools::FormatMessages(file, validation.Messages, format);
  if (tiss::document::HasErrors(validation.Messages)) report.Status = kFound;
  return report;
}

// Checks that cannot wait for the first file: a bad folder or database is one line, once.
std::optional<std::string> SetupError(const tiss::document::TValidationSetup& setup) {
  std::error_code error;
  if (!fs::is_directory(setup.SchemaFolder, error)) {
    return fmt::format("schema folder {} not found", setup.SchemaFolder.string());
  }
  try {
    tiss::validation::TDatabaseTuss::CheckDatabase(setup.TussDatabase);
  } catch (const std::exception& e) {
    return e.what();
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  const tools::TParsedCommandLine parsed = tools::ParseCommandLine(kSpec, argc, argv);
  if (!parsed.CommandLine) return parsed.ExitStatus;
  const tools::TCommandLine& commandLine = *parsed.CommandLine;
  const std::optional<tools::TFormat> format =
      tools::ParseFormat(commandLine.Value("--format").value_or("text"));
  if (!format) return tools::UsageError(kSpec, "--format takes text or tsv");

  std::optional<tiss::schemas::TSchemaFolder> builtIn;
  tiss::document::TValidationSetup setup;
  try {
    if (const auto folder = commandLine.Value("--schemas")) {
      setup.SchemaFolder = *folder;
    } else {
      setup.SchemaFolder = builtIn.emplace().Path();
    }
    setup.TussDatabase = commandLine.Value("--tuss").value_or(
        tiss::validation::TDatabaseTuss::DatabaseFileName().string());
  } catch (const std::exception& e) {
    tools::PrintError(kSpec, e.what());
    return tools::kCannotRun;
  }
  if (const auto error = SetupError(setup)) {
    tools::PrintError(kSpec, *error);
    return tools::kCannotRun;
  }

  int status = 0;
  for (const std::string& file : commandLine.Operands) {
    const TFileReport report = CheckFile(file, setup, *format);
    std::fputs(report.Output.c_str(), stdout);
    std::fflush(stdout);
    std::fputs(report.Errors.c_str(), stderr);
    status = std::max(status, report.Status);
  }
  return status;
}
