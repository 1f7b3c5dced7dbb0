#pragma once

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tiss/model/BindingInterfaces.h"
#include "tiss/validation/ValidationMessages.h"
#include "xml/XmlMessage.h"
#include "xml/XmlSchema.h"
#include "xml/XmlTextReading.h"

// The validation of a document text, as the desktop program runs it: well-formedness, the file
// factory, the schema of the file's kind and version, the TUSS connection and the rule tree;
// every finding, and every exception, ends as messages.
//
// Nothing here touches shared state: a validation may run on any thread, on its own copy of the
// text or on a share of it that no other owner changes. Its result (the bound file, the messages
// and their fixes) belongs to one thread at a time.
namespace vexa::tiss::document {

// What a validation needs besides the text.
struct TValidationSetup {
  // The unpacked schema folder: <folder>/<version folder>/<schema>.xsd.
  std::filesystem::path SchemaFolder;
  // tuss.db, opened read-only for each validation.
  std::filesystem::path TussDatabase;
  // The support address that the message of an unexpected error names: a setting of the
  // program's (no address is built in).
  std::string SupportEmail{};
  // How the text was read from its file (xml::ReadText), which its check and its rewrites follow.
  xml::TTextReading Reading{};
};

// One validation of a text.
struct TValidation {
  // False when the text is not well formed (Messages then hold the parse errors).
  bool ValidXml = false;
  // The bound file; nothing when none was bound or an exception ended the validation.
  binding::IArquivoTissPtr ArquivoTiss;
  // The version of the bound file, also when a later step failed; empty when none was bound.
  std::string VersaoTiss;
  // Every message in order, the rules' success messages included; or the one error (an
  // exception of the TISS family) or fatal message (any other exception) that ended it.
  std::vector<xml::IXmlMessagePtr> Messages;
  // The exception behind a fatal message, for the caller to raise again where it can report it.
  std::exception_ptr Unexpected;
  // The schema file that could not be read, when that ended it (its fatal message says so too),
  // for a caller that reports it as any file it cannot read.
  std::optional<xml::EXmlSchemaFileError> UnreadableSchema;
  // Set by ApplyFix: the tree that the messages describe has changed since.
  bool Stale = false;
};

// A schema that does not compile and a terminology database that is missing or damaged end it
// with their one fatal line, the file still bound; any other exception outside the TISS family
// is the unexpected error's fatal message, kept in Unexpected.
//
// The text is moved into the validation's document: a large file is kept once, and only until
// the tree is built and the schema check is done with it (IXml::ReleaseText); the bound file's
// Xml() holds the tree, not the text.
TValidation ValidateText(std::string text, const TValidationSetup& setup);
// The same over a text that the caller shares (with an editor, say) rather than copies: its
// pages go as the tree is built only once the validation holds the last share of it, so that
// another owner that still reads it finds it whole.
TValidation ValidateSharedText(std::shared_ptr<const std::string> text,
                               const TValidationSetup& setup);

// The main schema of the bound file's kind and version inside the schema folder; raises
// ESchemaNotFound when the program carries none.
std::filesystem::path SchemaFileOf(const std::filesystem::path& schemaFolder,
                                   binding::IArquivoTiss& arquivoTiss);

// The fatal message of an exception that no step expects: "Ocorreu um erro não identificado...",
// naming the support address when there is one, then the detail.
std::string UnexpectedErrorText(std::string_view supportEmail, std::string_view detail);

// True when a message is an error or a fatal message.
bool HasErrors(const std::vector<xml::IXmlMessagePtr>& messages);

// The result that the desktop program shows.
struct TPublishedValidation {
  // The messages kept, then, for a valid file, THasIgnoredMessages (when some were set aside)
  // and TValidTissFile.
  std::vector<xml::IXmlMessagePtr> Messages;
  // No kept message is an error or fatal message; warnings alone leave a file valid.
  bool Valid = false;
};

// Keeps the messages of the enabled rules (exact keys) and of the required ones, and every
// message that no rule made, dropping all success messages; the messages of the other rules, of
// any type, are set aside and only counted.
TPublishedValidation Publish(const TValidation& validation,
                             const std::vector<std::string>& enabledKeys);

// The note that the messages of disabled rules are not shown: "N mensagem foi ignorada." or
// "N mensagens foram ignoradas.", then the reason on a second line. No rule made it: asking for
// its rule raises EValidationNotDefinedInMessageException.
class THasIgnoredMessages final : public xml::TXmlMessage, public validation::IValidationMessage {
 public:
  explicit THasIgnoredMessages(std::vector<validation::IValidationMessagePtr> ignoredMessages);

  validation::IValidationIdentityPtr Validation() const override;
  const std::vector<validation::IValidationMessagePtr>& IgnoredMessages() const {
    return FIgnoredMessages;
  }

 private:
  std::vector<validation::IValidationMessagePtr> FIgnoredMessages;
};

// The closing success message of a valid file.
class TValidTissFile final : public xml::TXmlMessage {
 public:
  TValidTissFile();
};

// A fix applied to a validation that an earlier fix has already changed.
class EStaleValidation : public std::logic_error {
 public:
  EStaleValidation();
};

// The whole text after the fix, written from the validation's tree. The fix changes that tree,
// so the validation's other messages and fixes no longer describe the text: the validation is
// marked stale and refuses further fixes; validate the returned text again. A solver that none of
// the validation's messages offers raises std::invalid_argument.
std::string ApplyFix(TValidation& validation, xml::ISolver& solver);

}  // namespace vexa::tiss::document
