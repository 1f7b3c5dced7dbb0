// tuss-build: builds the terminology database tuss.db from the TUSS tables exported as CSV.
#include <exception>
#include <optional>

#include "CommandLine.h"
#include "ToolInput.h"
#include "platform/Files.h"
#include "tiss/validation/TussBuilder.h"

namespace {

using namespace vexa;

constexpr int kRefused = 1;

const tools::TToolSpec kSpec{
    "tuss-build",
    "CSV_FOLDER OUTPUT.db",
    2,
    2,
    "Builds the terminology database from the TUSS tables exported as CSV in CSV_FOLDER, one\n"
    "file per table (tabela_18.csv ... tabela_87.csv, tabela_64.csv, termos_inativados.csv,\n"
    "municipios.csv; layout in src/tiss/validation/TussBuilder.h), read as Windows-1252. Writes\n"
    "only OUTPUT.db, whole and through a temporary file renamed at the end: a refused row or a\n"
    "failed write leaves an existing OUTPUT.db as it was. The program reads tuss.db from the\n"
    "per-user data folder (~/.local/share/MorvessaTISS/ZezovedUROZ), else from beside itself.",
    {{"--sample", "",
      "mark the database as a sample: every validation made with it warns that it is one"}},
    "  0  the database was written\n"
    "  1  a table was refused (the error names its file and line)\n"
    "  2  bad usage, or a folder or file that cannot be read or written\n"};

int Run(int argc, char** argv) {
  const tools::TParsedCommandLine parsed = tools::ParseCommandLine(kSpec, argc, argv);
  if (!parsed.CommandLine) return parsed.ExitStatus;
  const tools::TCommandLine& commandLine = *parsed.CommandLine;
  try {
    tools::RequireFolder(commandLine.Operands[0]);
    tiss::validation::BuildTussDatabase(commandLine.Operands[0], commandLine.Operands[1],
                                        commandLine.Has("--sample")
                                            ? tiss::validation::TTussContent::Sample
                                            : tiss::validation::TTussContent::Complete);
  } catch (const platform::EFileError& e) {
    tools::PrintError(kSpec, e.what());
    return tools::kCannotRun;
  } catch (const std::exception& e) {
    tools::PrintError(kSpec, e.what());
    return kRefused;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return tools::ExitStatusAfterOutput(kSpec, Run(argc, argv));
}
