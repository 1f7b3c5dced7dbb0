// tiss-convert: converts a TISS guide batch to another TISS version, as the desktop program does.
#include <fmt/format.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CommandLine.h"
#include "MessageOutput.h"
#include "ToolInput.h"
#include "platform/Files.h"
#include "platform/RemovedOnTermination.h"
#include "tiss/document/DocumentConversion.h"
#include "tiss/document/DocumentFile.h"
#include "tiss/document/DocumentText.h"
#include "tiss/schemas/SchemaArchive.h"
#include "tiss/validation/Schema.h"
#include "xml/XmlCarriedText.h"
#include "xml/XmlEncodingCheck.h"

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
    "new hash over the result. The result is checked as its written bytes read back: against the\n"
    "schema of VERSION built into the program, against the encoding it declares, and its hash\n"
    "against its text; each schema error, the first place where its bytes do not agree with\n"
    "that encoding, and a hash its text does not confirm go to standard error as\n"
    "\"OUT:LINE:COLUMN: error: reason\".\n"
    "Reads FILE (\"-\": standard input) as UTF-8 when it declares UTF-8 (or no encoding), a\n"
    "byte-order mark allowed and each stray byte read as its Windows-1252 character, else as\n"
    "Windows-1252 (ISO-8859-1 included), and writes the result the same way (the stray byte's\n"
    "character in UTF-8) where -o or --in-place says, one of which is required;\n"
    "a character the declared encoding does not carry is written as a character reference\n"
    "(\"&#201;\", \"&#8805;\").\n"
    "A file is written through a temporary file renamed at the end: a failed run leaves the old\n"
    "file whole, and a file keeps its mode and its symbolic links. From before 4.00.00 to\n"
    "4.00.00 or later, consultation and SP/SADT guides get an empty regime of attendance, which\n"
    "the schema refuses until it is filled in: --regime fills it.",
    {{"-o",
      "OUT",
      "the file to write, even when the result has errors (\"-\": standard output)",
      {},
      true},
     {"--in-place",
      "",
      "replace FILE, only with a result valid against the schema of VERSION whose bytes agree "
      "with the encoding it declares and whose hash its text confirms",
      {},
      true},
     {"--regime", "CODE",
      "the regime of attendance, a code of table 76 of the terminology, of every consultation "
      "and SP/SADT guide that has none"}},
    "  0  the file was converted, is valid against the schema of VERSION, agrees with the\n"
    "     encoding it declares and its hash is confirmed by its text\n"
    "  1  it was converted but has schema errors, bytes that do not agree with the encoding it\n"
    "     declares or a hash its text does not confirm (with -o it was written, with --in-place\n"
    "     FILE was left as it was), or it cannot be converted (not a guide batch, a version the\n"
    "     chain cannot reach, a value the conversion refuses, a file in UTF-16 or UTF-32, which\n"
    "     the program reads but does not write)\n"
    "  2  bad usage, or a file that cannot be read or written\n"};

// Where the result goes: a file, or standard output (named "-").
struct TTarget {
  fs::path File;
  bool InPlace = false;
  bool ToStandardOutput() const { return !InPlace && File == tools::kStandardStream; }
};

// The codes of the regimes of attendance of a version, "01, 02, ...".
std::string RegimeCodes(std::string_view version) {
  std::vector<std::string_view> codes;
  for (const auto& regime : tiss::document::RegimesAtendimento(version)) {
    codes.push_back(regime.Codigo);
  }
  return fmt::format("{}", fmt::join(codes, ", "));
}

// Nothing when the regime is one of the version's, else the usage error's reason.
std::optional<std::string> RegimeRefusal(const std::string& regime, std::string_view version) {
  const auto regimes = tiss::document::RegimesAtendimento(version);
  if (regimes.empty()) {
    return fmt::format("--regime: version {} has no regime of attendance", version);
  }
  const bool listed = std::any_of(regimes.begin(), regimes.end(),
                                  [&](const auto& r) { return r.Codigo == regime; });
  if (listed) return std::nullopt;
  return fmt::format("--regime {}: not a regime of attendance of version {} ({})", regime, version,
                     RegimeCodes(version));
}

void WriteStandardOutput(std::string_view bytes) {
  tools::PrintOutput(bytes);
  tools::RequireOutputWritten();
}

// One error of the result, on standard error, named as target.
void PrintResultError(const std::string& name, std::int64_t line, std::int64_t column,
                      std::string_view reason) {
  tools::PrintErrors(fmt::format("{}:{}:{}: error: {}\n", tools::Escaped(name), line, column,
                                 tools::Escaped(reason)));
}

// The schema errors of the result as read back, one line each on standard error, named as
// target. Raises what the check raises (a schema that cannot be had).
bool PrintSchemaErrors(const xml::TReadText& result, const std::string& name) {
  const tiss::schemas::TSchemaFolder schemas;
  const auto errors = tiss::document::SchemaErrors(result.Text, schemas.Path(), result.Reading);
  for (const auto& error : errors) {
    PrintResultError(name, error->Line(), error->LinePos(),
                     tiss::validation::SchemaErrorReason(error->Reason()));
  }
  return errors.empty();
}

// The first place where the converted text, as written and read back, does not agree with the
// encoding it declares, on standard error as a schema error is: a character left where no
// character reference may stand, else the bytes that contradict the declaration. False when
// there is one.
bool PrintEncodingError(const std::string& converted, xml::TTextReading reading,
                        const xml::TReadText& result, const std::string& name) {
  std::optional<xml::TXmlTextError> error =
      xml::UncarriedError(xml::CarriedText(converted, reading));
  if (!error) error = xml::EncodingContradiction(result.Text, result.Reading);
  if (!error) return true;
  PrintResultError(name, error->Line, error->Column, error->Reason);
  return false;
}

// The hash of the result as read back, when its text does not confirm it, on standard error as a
// schema error is. False when it is not confirmed.
bool PrintHashError(const xml::TReadText& result, const std::string& name) {
  const xml::IXmlMessagePtr error = tiss::document::HashError(result.Text, result.Reading);
  if (!error) return true;
  PrintResultError(name, error->Line(), error->LinePos(), error->Reason());
  return false;
}

// What a result is found to be by its checks.
struct TResultChecks {
  bool Readable = false;  // its bytes agree with the encoding it declares
  bool Valid = false;     // against the schema
  bool Hashed = false;    // its hash is confirmed by its text
  bool Passed() const { return Readable && Valid && Hashed; }
};

// Why a result is not fit to replace its file, " and " between reasons.
std::string Faults(const TResultChecks& checks, const std::string& version) {
  std::vector<std::string> faults;
  if (!checks.Valid) {
    faults.push_back(fmt::format("is not valid against the schema of {}", version));
  }
  if (!checks.Readable) {
    faults.emplace_back("has bytes that do not agree with the encoding it declares");
  }
  if (!checks.Hashed) faults.emplace_back("has a hash that its text, as written, does not confirm");
  return fmt::format("{}", fmt::join(faults, " and "));
}

int Run(int argc, char** argv) {
  // A write past the file-size limit then fails with EFBIG, reported and cleaned up as any
  // failed write, instead of killing the tool beside its temporary file.
  std::signal(SIGXFSZ, SIG_IGN);
  // Ended while it writes, it leaves the old file and nothing beside it.
  platform::RemoveHeldFilesOnTerminationSignals();
  const tools::TParsedCommandLine parsed = tools::ParseCommandLine(kSpec, argc, argv);
  if (!parsed.CommandLine) return parsed.ExitStatus;
  const tools::TCommandLine& commandLine = *parsed.CommandLine;
  const std::string& file = commandLine.Operands[0];
  const std::string& version = commandLine.Operands[1];
  const std::optional<std::string> out = commandLine.Value("-o");
  const bool inPlace = commandLine.Has("--in-place");
  if (out && inPlace) return tools::UsageError(kSpec, "give -o OUT or --in-place, not both");
  if (!out && !inPlace) return tools::UsageError(kSpec, "give -o OUT or --in-place");
  if (inPlace && file == tools::kStandardStream) {
    return tools::UsageError(kSpec, "--in-place needs a FILE, not standard input");
  }
  const std::optional<std::string> regime = commandLine.Value("--regime");
  if (regime) {
    if (const auto refusal = RegimeRefusal(*regime, version)) {
      return tools::UsageError(kSpec, *refusal);
    }
  }
  const TTarget target{inPlace ? fs::path(file) : fs::path(*out), inPlace};
  const std::string name = target.File.string();
  if (!target.InPlace && !target.ToStandardOutput()) {
    if (const auto refusal = tools::OutputOverInput(file, target.File)) {
      tools::PrintError(kSpec, *refusal);
      return tools::kCannotRun;
    }
  }

  std::string converted;
  // The result is written the way the input was read.
  xml::TTextReading reading;
  try {
    xml::TReadText read = tools::ReadDocumentOperand(file);
    // Its result could not be written the way it was read: it is saved in another encoding
    // first, as its encoding finding says.
    if (read.Reading.Wide != xml::TWideEncoding::None) {
      const auto error = xml::EncodingContradiction(read.Text, read.Reading);
      PrintResultError(file, error->Line, error->Column, error->Reason);
      return kNotConverted;
    }
    reading = read.Reading;
    converted = tiss::document::ConvertText(read.Text, version, regime, reading);
  } catch (const platform::EFileError& e) {
    tools::PrintError(kSpec, e.what());
    return tools::kCannotRun;
  } catch (const xml::EInvalidXml& e) {
    tools::PrintUnreadDocument(file, e.Errors());
    return kNotConverted;
  } catch (const tiss::document::EDoctypeRefused& e) {
    tools::PrintUnreadDocument(file, {e.Message()});
    return kNotConverted;
  } catch (const std::exception& e) {
    tools::PrintError(kSpec, fmt::format("{}: {}", file, e.what()));
    return kNotConverted;
  }

  // Every check is of the document the written bytes read back as.
  const tiss::document::TWrittenDocument result =
      tiss::document::WrittenDocument(converted, reading);
  TResultChecks checks;
  checks.Readable = PrintEncodingError(converted, reading, result.ReadBack, name);
  std::optional<std::string> uncheckable;
  try {
    checks.Valid = PrintSchemaErrors(result.ReadBack, name);
    checks.Hashed = PrintHashError(result.ReadBack, name);
  } catch (const platform::EFileError& e) {
    // The schemas could not be unpacked: nothing is written.
    tools::PrintError(kSpec, e.what());
    return tools::kCannotRun;
  } catch (const std::exception& e) {
    uncheckable = e.what();
  }
  if (target.InPlace && !checks.Passed()) {
    tools::PrintError(kSpec, uncheckable ? fmt::format("{} was left as it was: the result cannot "
                                                       "be checked: {}",
                                                       name, *uncheckable)
                                         : fmt::format("{} was left as it was: the result {}", name,
                                                       Faults(checks, version)));
    return kNotConverted;
  }
  try {
    if (target.ToStandardOutput()) {
      WriteStandardOutput(result.Bytes);
    } else {
      platform::WriteFileSafely(target.File, result.Bytes);
    }
  } catch (const platform::EFileError& e) {
    tools::PrintError(kSpec, e.what());
    return tools::kCannotRun;
  }
  if (checks.Passed()) return 0;
  tools::PrintError(
      kSpec, uncheckable
                 ? fmt::format("{} was written but cannot be checked: {}", name, *uncheckable)
                 : fmt::format("{} was written but {}", name, Faults(checks, version)));
  return kNotConverted;
}

}  // namespace

int main(int argc, char** argv) {
  return tools::ExitStatusAfterOutput(kSpec, Run(argc, argv));
}
