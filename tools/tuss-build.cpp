// tuss-build: builds the terminology database tuss.db from the TUSS tables saved as CSV.
#include <exception>
#include <optional>
#include <sstream>
#include <string>

#include "CommandLine.h"
#include "ToolInput.h"
#include "platform/Files.h"
#include "platform/RemovedOnTermination.h"
#include "tiss/validation/TussBuilder.h"

namespace {

using namespace vexa;

// Exit status 1 in the help text below. Run returns it for refused tables and for any exception
// other than a file error, which gives tools::kCannotRun instead, so scripts can tell the two
// apart.
constexpr int kRefused = 1;

// The two 2s are the least and greatest number of operands. Run indexes Operands[0] and
// Operands[1] without checking the size, so lowering the first would let it read past the end. The
// option name must match the string Run passes to Has, and the exit statuses listed at the end
// must follow what Run returns.
const tools::TToolSpec kSpec{
    "tuss-build",
    "CSV_FOLDER OUTPUT.db",
    2,
    2,
    "Builds the terminology database from the TUSS tables of ANS saved as CSV in CSV_FOLDER,\n"
    "one file per table, as ANS publishes them: tabela_18.csv, tabela_19.csv, tabela_20.csv,\n"
    "tabela_22.csv, tabela_63.csv, tabela_87.csv, tabela_64.csv, municipios.csv (IBGE's\n"
    "municipality codes) and, optionally, termos_inativados.csv (table; code; end of validity).\n"
    "Each file is UTF-8 (with or without a byte-order mark) or Windows-1252, found from its\n"
    "bytes, with lines ended by LF, CR LF or CR. Its header row is the first of its first 20\n"
    "lines that holds the headings (title lines above it are skipped), its cells separated by\n"
    "\";\", \",\" or a tab, found from that row; the columns are found by their headings, in\n"
    "any order, and the others are ignored. The headings read: \"Código do termo\", \"Data de\n"
    "início de vigência\", \"Data de fim de vigência\", \"Data de fim de implantação\"; in\n"
    "tabela_64.csv also \"Tabela\", \"Envio consolidado\", \"Código do grupo\"; in\n"
    "termos_inativados.csv \"Tabela\", \"Código do termo\", \"Data de fim de vigência\"; in\n"
    "municipios.csv \"Código Município Completo\" or \"Código do município\". Codes are letters\n"
    "and digits: a column of codes is formatted as text in the spreadsheet. A code on several\n"
    "rows (a term renamed or re-issued) is valid on every date inside one of its rows, and a row\n"
    "without an end never ends: the term counts from its earliest start and is stored as\n"
    "inactivated only when every row has ended, on the latest end. A row without an end beside a\n"
    "later row that ended, and a gap between rows that the database cannot hold, are warnings\n"
    "naming the code, the lines and the answer given. Every refused row of every file is named,\n"
    "with its file and line, in one run.\n"
    "Writes only OUTPUT.db, whole and through a temporary file renamed at the end: a refused\n"
    "row, a failed write or a run ended by SIGTERM or SIGINT leaves an existing OUTPUT.db as it\n"
    "was, with no temporary file beside it. The program reads tuss.db from the per-user data\n"
    "folder (~/.local/share/MorvessaTISS/ZezovedUROZ), else from beside itself.",
    {{"--sample", "",
      "mark the database as a sample: every validation made with it warns that it is one"}},
    "  0  the database was written\n"
    "  1  a table was refused (each refusal names its file and line)\n"
    "  2  bad usage, or a folder or file that cannot be read or written\n"};

int Run(int argc, char** argv) {
  const tools::TParsedCommandLine parsed = tools::ParseCommandLine(kSpec, argc, argv);
  // Without a command line there is nothing to build: parsing has already settled the status, and
  // the run ends before it touches the disk.
  if (!parsed.CommandLine) return parsed.ExitStatus;
  const tools::TCommandLine& commandLine = *parsed.CommandLine;
  // Ended while it writes, it leaves the old database and nothing beside it.
  platform::RemoveHeldFilesOnTerminationSignals();
  // Handlers are tried in order, so the std::exception one has to stay last or it could take the
  // errors that need their own status or layout.
  try {
    tools::RequireFolder(commandLine.Operands[0]);
    // Warnings come back as the return value while refusals are thrown, so a run has one or the
    // other. Without --sample the content is marked Complete.
    const auto warnings = tiss::validation::BuildTussDatabase(
        commandLine.Operands[0], commandLine.Operands[1],
        commandLine.Has("--sample") ? tiss::validation::TTussContent::Sample
                                    : tiss::validation::TTussContent::Complete);
    for (const std::string& warning : warnings) tools::PrintError(kSpec, "warning: " + warning);
  } catch (const platform::EFileError& e) {
    tools::PrintError(kSpec, e.what());
    return tools::kCannotRun;
  } catch (const tiss::validation::ETussBuildError& e) {
    // One refusal a line, each with the tool's name.
    std::istringstream refusals(e.what());
    // A message of "a\nb" gives two error lines, and a line break at its very end adds no empty
    // third one. The status is the same however many refusals there are.
    for (std::string refusal; std::getline(refusals, refusal);) tools::PrintError(kSpec, refusal);
    return kRefused;
  } catch (const std::exception& e) {
    tools::PrintError(kSpec, e.what());
    return kRefused;
  }
  // Reached with warnings too: they are printed but leave the status at 0, because the database
  // was written.
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return tools::ExitStatusAfterOutput(kSpec, Run(argc, argv));
}
