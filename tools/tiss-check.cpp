// tiss-check: validates TISS files as the desktop program does, and prints every message.
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "CommandLine.h"
#include "MessageOutput.h"
#include "ProcessEnd.h"
#include "ToolInput.h"
#include "platform/Files.h"
#include "platform/Processors.h"
#include "tiss/document/DocumentValidation.h"

namespace {

using namespace vexa;

constexpr int kFound = 1;

const tools::TToolSpec kSpec{
    "tiss-check",
    "FILE...",
    1,
    std::nullopt,
    "Validates each TISS file (\"-\" reads standard input) as the desktop program does: the\n"
    "well-formedness check (its errors end there), the file factory, then every rule, with the\n"
    "schema of the file's kind and version. A file that declares UTF-8 (or no encoding) is read\n"
    "as UTF-8, a byte-order mark allowed and each stray byte read as its Windows-1252 character;\n"
    "any other as Windows-1252 (ISO-8859-1 included); UTF-16 and UTF-32 by their byte-order\n"
    "marks. Bytes that contradict the declaration, which other systems refuse, are an error at\n"
    "each of them.\n"
    "Prints every message in order (a sample terminology database adds a\n"
    "warning that says so); writes nothing but the per-user schema folder, and that only when it\n"
    "is missing or differs from the schemas built into the program.\n"
    "\n"
    "  text: FILE:LINE:COLUMN: TYPE: MESSAGE [RULE KEY], then one summary line per file\n"
    "  tsv:  FILE, TYPE, LINE, COLUMN, RULE KEY, GUIDE NUMBER, FIELD, REASON, separated by tabs\n"
    "  In both, a backslash in a value is written \\\\, a tab \\t and a line break \\n.",
    {tools::kSchemasOption,
     tools::kTussOption,
     {"--format", "text|tsv", "the output format (default: text)"},
     {"--quiet", "", "print only error, warning and fatal messages (and the summary)", "-q"}},
    "  0  no file has an error or fatal message\n"
    "  1  a file has one\n"
    "  2  bad usage, a file that cannot be read, a missing or damaged TUSS database or schema\n"
    "     folder\n"};

// The output of one file and its exit status: standard output, then standard error.
struct TFileReport {
  std::string Output;
  std::string Errors;
  int Status = 0;
};

// A file's report with the validation it came from, which the caller releases when it likes.
struct TCheckedFile {
  TFileReport Report;
  std::optional<tiss::document::TValidation> Validation;
};

// The messages go to output as they are written; the report keeps the errors and the status.
TCheckedFile CheckFile(const std::string& file, const tiss::document::TValidationSetup& setup,
                       tools::TFormat format, tools::TShown shown,
                       const tools::TOutputSink& output) {
  TCheckedFile checked;
  TFileReport& report = checked.Report;
  xml::TReadText read;
  try {
    read = tools::ReadDocumentOperand(file);
  } catch (const platform::EFileError& e) {
    report.Errors = fmt::format("{}: {}\n", kSpec.Name, e.what());
    report.Status = tools::kCannotRun;
    return checked;
  }
  const tiss::document::TValidation& validation = checked.Validation.emplace(
      tiss::document::ValidateText(std::move(read.Text), tools::SetupOfRead(setup, read.Reading)));
  if (const auto& schema = validation.UnreadableSchema) {
    report.Errors = fmt::format("{}: {}\n", kSpec.Name, tools::SchemaFileErrorText(*schema));
    report.Status = tools::kCannotRun;
    return checked;
  }
  tools::WriteMessages(file, validation.Messages, format, shown, output);
  if (tiss::document::HasErrors(validation.Messages)) report.Status = kFound;
  return checked;
}

// Checks the files with one worker per processor, each taking the next file not yet taken, and
// prints each file's report in the order of the files as soon as it and those before it are
// done. Returns the highest exit status.
int CheckFiles(const std::vector<std::string>& files, const tiss::document::TValidationSetup& setup,
               tools::TFormat format, tools::TShown shown) {
  std::vector<std::optional<TFileReport>> reports(files.size());
  std::mutex guard;
  std::condition_variable reported;
  std::atomic<std::size_t> nextFile = 0;
  // A single file's messages are written as they are formatted; those of many files wait in
  // their report for the files before them.
  const bool single = files.size() == 1;
  const auto work = [&] {
    std::optional<tiss::document::TValidation> last;
    for (std::size_t i; (i = nextFile++) < files.size();) {
      last.reset();  // another file follows: its memory first
      std::string kept;
      const tools::TOutputSink output = [&](std::string_view piece) {
        if (single) {
          tools::PrintOutput(piece);
        } else {
          kept += piece;
        }
      };
      TCheckedFile checked = CheckFile(files[i], setup, format, shown, output);
      checked.Report.Output = std::move(kept);
      last = std::move(checked.Validation);
      {
        const std::lock_guard lock(guard);
        reports[i] = std::move(checked.Report);
      }
      reported.notify_all();
    }
    if (last) tools::KeepUntilProcessEnd(std::move(*last));
  };
  // A single file is checked on this thread: the process's first heap grows in large steps, the
  // heap of a worker thread a page at a time, one system call each.
  std::vector<std::jthread> workers;
  if (single) {
    work();
  } else {
    const std::size_t workerCount =
        std::min(files.size(), static_cast<std::size_t>(platform::AvailableProcessors()));
    for (std::size_t i = 0; i < workerCount; ++i) workers.emplace_back(work);
  }

  int status = 0;
  for (auto& slot : reports) {
    TFileReport report;
    {
      std::unique_lock lock(guard);
      reported.wait(lock, [&] { return slot.has_value(); });
      report = std::move(*slot);
      slot.reset();
    }
    tools::PrintOutput(report.Output);
    tools::FlushOutput();
    tools::PrintErrors(report.Errors);
    status = std::max(status, report.Status);
  }
  return status;
}

int Run(int argc, char** argv) {
  const tools::TParsedCommandLine parsed = tools::ParseCommandLine(kSpec, argc, argv);
  if (!parsed.CommandLine) return parsed.ExitStatus;
  const tools::TCommandLine& commandLine = *parsed.CommandLine;
  const std::optional<tools::TFormat> format =
      tools::ParseFormat(commandLine.Value("--format").value_or("text"));
  if (!format) return tools::UsageError(kSpec, "--format takes text or tsv");

  const tools::TShown shown =
      commandLine.Has("--quiet") ? tools::TShown::Problems : tools::TShown::All;
  // What cannot wait for the first file: a bad folder or database is one line, once.
  std::optional<tools::TToolValidationSetup> setup;
  try {
    setup.emplace(commandLine);
  } catch (const std::exception& e) {
    tools::PrintError(kSpec, e.what());
    return tools::kCannotRun;
  }

  return CheckFiles(commandLine.Operands, setup->Setup(), *format, shown);
}

}  // namespace

int main(int argc, char** argv) {
  return tools::ExitStatusAfterOutput(kSpec, Run(argc, argv));
}
