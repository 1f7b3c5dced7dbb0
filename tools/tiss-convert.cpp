// tiss-convert: converts a TISS guide batch to another TISS version, as the desktop program does.
#include <fmt/format.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "CommandLine.h"
#include "MessageOutput.h"
#include "platform/Files.h"
#include "tiss/document/DocumentConversion.h"
#include "tiss/document/DocumentFile.h"
#include "tiss/schemas/SchemaArchive.h"

namespace {

namespace fs = std::filesystem;
using namespace vexa;

constexpr int kNotConverted = 1;

const tools::TToolSpec kSpec{
    "tiss-convert",
    "FILE VERSION",
    2,
    2,
    "Converts a TISS guide batch to VERSION: the chain of version converters (up to any later\n"
    "version; down only inside 3.02.00-3.03.03, 3.04.00-3.05.00 and 4.00.00-4.01.00), then a\n"
    "new hash over the result. Reads FILE as Windows-1252 whatever its XML declaration says and\n"
    "writes the result in Windows-1252 to OUT, by default over FILE, through a temporary file\n"
    "renamed at the end: a failed run leaves the old file whole, and a file keeps its mode and\n"
    "its symbolic links. Then checks the result against the schema of VERSION built into the\n"
    "program and prints each error as \"OUT:LINE:COLUMN: error: reason\"; from before 4.00.00 to\n"
    "4.00.00 or later, consultation and SP/SADT guides get an empty regime of attendance, which\n"
    "the schema refuses until it is filled in.",
    {{"-o", "OUT", "the file to write (default: FILE itself)"}},
    "  0  the file was converted and is valid against the schema of VERSION\n"
    "  1  it was converted and written but has schema errors, or it cannot be converted (not a\n"
    "     guide batch, a version the chain cannot reach, a value the conversion refuses)\n"
    "  2  bad usage, or a file that cannot be read or written\n"};

}  // namespace

int main(int argc, char** argv) {
  // A write past the file-size limit then fails with EFBIG, reported and cleaned up as any
  // failed write, instead of killing the tool beside its temporary file.
  std::signal(SIGXFSZ, SIG_IGN);
  const tools::TParsedCommandLine parsed = tools::ParseCommandLine(kSpec, argc, argv);
  if (!parsed.CommandLine) return parsed.ExitStatus;
  const fs::path file = parsed.CommandLine->Operands[0];
  const std::string& version = parsed.CommandLine->Operands[1];
  const fs::path out = parsed.CommandLine->Value("-o").value_or(file.string());

  std::string converted;
  try {
    converted = tiss::document::ConvertText(tiss::document::ReadDocument(file), version);
  } catch (const platform::EFileError& e) {
    tools::PrintError(kSpec, e.what());
    return tools::kCannotRun;
  } catch (const std::exception& e) {
    tools::PrintError(kSpec, fmt::format("{}: {}", file.string(), e.what()));
    return kNotConverted;
  }
  try {
    tiss::document::SaveDocument(out, converted);
  } catch (const platform::EFileError& e) {
    tools::PrintError(kSpec, e.what());
    return tools::kCannotRun;
  }

  try {
    const tiss::schemas::TSchemaFolder schemas;
    const auto errors = tiss::document::SchemaErrors(converted, schemas.Path());
    for (const auto& error : errors) {
      fmt::print("{}:{}:{}: error: {}\n", tools::Escaped(out.string()), error->Line(),
                 error->LinePos(), tools::Escaped(error->Reason()));
    }
    if (errors.empty()) return 0;
    std::fflush(stdout);
    tools::PrintError(kSpec, fmt::format("{} was written but is not valid against the schema of {}",
                                         out.string(), version));
  } catch (const std::exception& e) {
    tools::PrintError(
        kSpec, fmt::format("{} was written but cannot be checked: {}", out.string(), e.what()));
  }
  return kNotConverted;
}
