#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "CommandLine.h"
#include "tiss/document/DocumentValidation.h"
#include "tiss/schemas/SchemaArchive.h"
#include "xml/XmlSchema.h"
#include "xml/XmlTextReading.h"

// What the tools read: a document named on the command line, or standard input for "-"; the
// schemas and the terminology database that a validation reads.
namespace vexa::tools {

// The text of a TISS document and how it was read (as the program reads files, xml::ReadText:
// UTF-8 when it declares UTF-8 or nothing, Windows-1252 otherwise); "-" reads standard
// input to its end. Raises platform::EFileError ("cannot read FILE: REASON").
xml::TReadText ReadDocumentOperand(std::string_view operand);

// The validation setup of a document read as reading says.
tiss::document::TValidationSetup SetupOfRead(tiss::document::TValidationSetup setup,
                                             xml::TTextReading reading);

// The refusal ("OUT: is the input file; choose another output") of an output that is the input
// (the same file, by device and inode, whatever links lead to either; "-" is standard input),
// which writing would replace; nothing for any other output, and for one that does not exist.
std::optional<std::string> OutputOverInput(std::string_view input,
                                           const std::filesystem::path& output);

// "cannot read FILE: REASON" of a schema file, as every file that the tools cannot use is said.
std::string SchemaFileErrorText(const xml::EXmlSchemaFileError& error);

// Raises platform::EFileError ("cannot read FOLDER: REASON") unless folder is a folder.
void RequireFolder(const std::filesystem::path& folder);

// The options that name what a validation reads, as every validating tool takes them.
inline constexpr TOptionSpec kSchemasOption{
    "--schemas", "DIR", "the schema folder (default: the schemas built into the program)"};
inline constexpr TOptionSpec kTussOption{
    "--tuss", "FILE",
    "the terminology database (default: tuss.db in the per-user data folder, else beside the "
    "program)"};

// The schema folder and terminology database of --schemas and --tuss, or their defaults, each
// checked before the first file: raises platform::EFileError for a folder or database that
// cannot be read, and the database's own error for one that is damaged.
class TToolValidationSetup {
 public:
  explicit TToolValidationSetup(const TCommandLine& commandLine);

  const tiss::document::TValidationSetup& Setup() const { return FSetup; }

 private:
  std::optional<tiss::schemas::TSchemaFolder> FBuiltIn;
  tiss::document::TValidationSetup FSetup;
};

}  // namespace vexa::tools
