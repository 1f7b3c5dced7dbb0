// tuss-build: builds the terminology database tuss.db from the TUSS tables exported as CSV.
#include <exception>
#include <optional>

#include "CommandLine.h"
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
    "failed write leaves an existing OUTPUT.db as it was.",
    {},
    "  0  the database was written\n"
    "  1  a table was refused (the error names its file and line) or the output not written\n"
    "  2  bad usage\n"};

}  // namespace

int main(int argc, char** argv) {
  const tools::TParsedCommandLine parsed = tools::ParseCommandLine(kSpec, argc, argv);
  if (!parsed.CommandLine) return parsed.ExitStatus;
  try {
    tiss::validation::BuildTussDatabase(parsed.CommandLine->Operands[0],
                                        parsed.CommandLine->Operands[1]);
  } catch (const std::exception& e) {
    tools::PrintError(kSpec, e.what());
    return kRefused;
  }
  return 0;
}
