#include "tiss/document/DocumentValidation.h"

#include <SQLiteCpp/Database.h>
#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "tiss/bindings/VersionRegistry.h"
#include "tiss/document/DocumentText.h"
#include "tiss/model/PtBrFormat.h"
#include "tiss/model/TissExceptions.h"
#include "tiss/schemas/SchemaFiles.h"
#include "tiss/validation/DatabaseTuss.h"
#include "tiss/validation/Validator.h"
#include "xml/Xml.h"
#include "xml/XmlHead.h"
#include "xml/XmlSchema.h"
#include "xml/XmlTextPositions.h"

namespace vexa::tiss::document {

namespace {

schemas::TSchemaKind SchemaKind(TEnumTipoArquivoTiss tipoArquivo) {
  switch (tipoArquivo) {
    case taMonitoramento:
      return schemas::TSchemaKind::Monitoramento;
    case taMonitoramentoQualidade:
      return schemas::TSchemaKind::MonitoramentoQualidade;
    case taMensagemTISS:
      break;
  }
  return schemas::TSchemaKind::Mensagem;
}

}  // namespace

// Without a support address the text names none.
std::string UnexpectedErrorText(std::string_view supportEmail, std::string_view detail) {
  const std::string through =
      supportEmail.empty() ? std::string() : fmt::format(" através do email {}", supportEmail);
  return fmt::format(
      "Ocorreu um erro não identificado. Favor entrar em contato relatando o ocorrido{}.\r\n"
      "Detalhe do erro: {}",
      through, detail);
}

namespace {

// A validation that an exception ended: its one message, and no bound file.
void EndWith(TValidation& validation, xml::IXmlMessagePtr message) {
  validation.ValidXml = true;
  validation.ArquivoTiss = nullptr;
  validation.Messages = {std::move(message)};
}

// The schema of a file, or null when it cannot be had; whatever stops it here is found again,
// and reported in its place, by the schema rule itself.
xml::TXmlSchemaPtr SchemaIfAtHand(const std::filesystem::path& schemaFile) {
  std::error_code missing;
  if (!std::filesystem::is_regular_file(schemaFile, missing)) return nullptr;
  try {
    return xml::TXmlSchema::FromFile(schemaFile);
  } catch (const std::exception&) {
    return nullptr;
  }
}

// The schema that the file's head names, or null. A head that names one names the file's
// own (what the file is, is told by its root and the header that is the head's last part), so
// the text is needed for no other schema's check.
xml::TXmlSchemaPtr SchemaOfHead(const xml::IXml& xml, const std::filesystem::path& schemaFolder) {
  try {
    std::optional<std::string> head = xml::DocumentHead(xml.Xml());
    if (!head) return nullptr;
    const xml::IXmlPtr headXml = xml::TXml::Create(std::move(*head));
    const TEnumTipoArquivoTiss tipo = binding::TArquivoTissBase::GetTipoArquivoTiss(headXml);
    const binding::TArquivoTissClass* versionClass =
        binding::ArquivoTissFactory().GetArquivoTissClass(
            binding::TArquivoTissBase::GetVersaoTissDetectada(headXml));
    if (!versionClass) return nullptr;
    return SchemaIfAtHand(schemas::SchemaFile(schemaFolder, SchemaKind(tipo),
                                              std::string(versionClass->GetVersao())));
  } catch (const std::exception&) {
    return nullptr;
  }
}

// The check; with the schema of the head, that schema's check runs beside the tree's build (or
// before it on one processor) and the text goes as the tree is built.
void Check(xml::IXml& xml, const std::filesystem::path& schemaFolder) {
  if (const xml::TXmlSchemaPtr schema = SchemaOfHead(xml, schemaFolder)) {
    xml.ValidateReleasingText(schema);
  } else {
    xml.Validate();
  }
}

// Once the tree is built, the rules need of the text only the schema rule's errors: the text
// goes as soon as that check is done with it, so that it is not held while the rules run.
void ReleaseTextForTheRules(xml::IXml& xml, const std::filesystem::path& schemaFile) {
  if (const xml::TXmlSchemaPtr schema = SchemaIfAtHand(schemaFile)) xml.ReleaseText(schema);
}

// The warning of a validation made with the sample terminology, whose look-ups miss every code
// it lacks: how small it is and where the complete database goes.
xml::IXmlMessagePtr SampleTerminologyWarning(std::int64_t terms) {
  return xml::TXmlMessage::Create(
      xml::mtWarning,
      fmt::format("A base de terminologia TUSS em uso é uma base de exemplo, com {} {}: os "
                  "códigos que ela não tem são dados como não localizados. Instale a base "
                  "completa, feita pelo tuss-build com as tabelas TUSS da ANS, em {}.",
                  TPtBrFormat::Count(terms), terms == 1 ? "termo" : "termos",
                  validation::TDatabaseTuss::UserDatabaseFileName().string()),
      "", 0, 0, 0);
}

// The fatal line of a schema file that cannot be read, in the words the window shows; the tools
// say it in their own (UnreadableSchema).
std::string UnreadableSchemaText(const xml::EXmlSchemaFileError& error) {
  return fmt::format("Não foi possível ler o arquivo de schema {}: {}.", error.File().string(),
                     platform::ReasonText(error.FileReason()));
}

}  // namespace

std::filesystem::path SchemaFileOf(const std::filesystem::path& schemaFolder,
                                   binding::IArquivoTiss& arquivoTiss) {
  return schemas::SchemaFile(schemaFolder, SchemaKind(arquivoTiss.TipoArquivo()),
                             arquivoTiss.Versao());
}

TValidation ValidateText(std::string text, const TValidationSetup& setup) {
  return ValidateSharedText(std::make_shared<const std::string>(std::move(text)), setup);
}

TValidation ValidateSharedText(std::shared_ptr<const std::string> text,
                               const TValidationSetup& setup) {
  TValidation validation;
  binding::IArquivoTissPtr arquivoTiss;
  try {
    const xml::IXmlPtr xml = DocumentOfText(std::move(text), setup.Reading);
    Check(*xml, setup.SchemaFolder);
    if (!xml->XmlErrors().empty()) {
      validation.Messages = xml->XmlErrors();
      return validation;
    }
    validation.ValidXml = true;
    arquivoTiss = binding::ArquivoTissFactory().GetNewArquivoTiss(xml);
    validation.VersaoTiss = arquivoTiss->Versao();
    const std::filesystem::path schemaFile = SchemaFileOf(setup.SchemaFolder, *arquivoTiss);
    SQLite::Database tussConnection =
        validation::TDatabaseTuss::CreateConnection(setup.TussDatabase);
    if (const auto terms = validation::TDatabaseTuss::SampleTerms(tussConnection)) {
      validation.Messages.push_back(SampleTerminologyWarning(*terms));
    }
    validation::TTissValidator validator(arquivoTiss, schemaFile, &tussConnection);
    ReleaseTextForTheRules(*xml, schemaFile);
    for (const auto& message : validator.Validate()) validation.Messages.push_back(message);
    validation.ArquivoTiss = arquivoTiss;
  } catch (const EDoctypeRefused& e) {
    // The well-formedness and hash checks would expand the entities that it declares, the
    // schema check would not: the three checks are left unrun.
    validation.Messages = {e.Message()};
  } catch (const ETissException& e) {
    EndWith(validation, xml::TXmlMessage::CreateError(e.what(), "", 0, 0, 0));
  } catch (const xml::EXmlSchemaError& e) {
    // What the program was given to check with (a schema that does not compile, a terminology
    // database missing or damaged) failed, not the program: its one line, and the file stays
    // bound for what can still be shown of it.
    const auto* fileError = dynamic_cast<const xml::EXmlSchemaFileError*>(&e);
    const bool unreadable =
        fileError && fileError->Failure() == xml::EXmlSchemaFileError::TFailure::Read;
    EndWith(validation, xml::TXmlMessage::Create(
                            xml::mtFatal, unreadable ? UnreadableSchemaText(*fileError) : e.what(),
                            "", 0, 0, 0));
    validation.ArquivoTiss = arquivoTiss;
    if (unreadable) validation.UnreadableSchema = *fileError;
  } catch (const SQLite::Exception& e) {
    // The validation's only database is the terminology's.
    EndWith(validation, xml::TXmlMessage::Create(
                            xml::mtFatal, validation::TussDatabaseErrorText(setup.TussDatabase, e),
                            "", 0, 0, 0));
    validation.ArquivoTiss = arquivoTiss;
  } catch (const std::exception& e) {
    EndWith(validation,
            xml::TXmlMessage::Create(
                xml::mtFatal, UnexpectedErrorText(setup.SupportEmail, e.what()), "", 0, 0, 0));
    validation.Unexpected = std::current_exception();
  }
  return validation;
}

bool HasErrors(const std::vector<xml::IXmlMessagePtr>& messages) {
  return std::any_of(messages.begin(), messages.end(), [](const xml::IXmlMessagePtr& m) {
    return m->MsgType() == xml::mtError || m->MsgType() == xml::mtFatal;
  });
}

TPublishedValidation Publish(const TValidation& validation,
                             const std::vector<std::string>& enabledKeys) {
  TPublishedValidation published;
  std::vector<validation::IValidationMessagePtr> setAside;
  for (const xml::IXmlMessagePtr& message : validation.Messages) {
    const auto ruleMessage = std::dynamic_pointer_cast<validation::IValidationMessage>(message);
    if (ruleMessage) {
      const auto rule = ruleMessage->Validation();
      const bool enabled =
          std::find(enabledKeys.begin(), enabledKeys.end(), rule->Name()) != enabledKeys.end();
      if (!enabled && !rule->Required()) {
        setAside.push_back(ruleMessage);
        continue;
      }
    }
    if (message->MsgType() != xml::mtSuccess) published.Messages.push_back(message);
  }
  published.Valid = !HasErrors(published.Messages);
  if (published.Valid) {
    if (!setAside.empty()) {
      published.Messages.push_back(std::make_shared<THasIgnoredMessages>(std::move(setAside)));
    }
    published.Messages.push_back(std::make_shared<TValidTissFile>());
  }
  return published;
}

namespace {

std::string IgnoredMessagesText(std::size_t count) {
  const std::string number = TPtBrFormat::Count(static_cast<int64_t>(count));
  return fmt::format(
      "{}\r\nAs mensagens de validações desativadas não estão sendo exibidas.",
      count == 1 ? number + " mensagem foi ignorada." : number + " mensagens foram ignoradas.");
}

}  // namespace

THasIgnoredMessages::THasIgnoredMessages(
    std::vector<validation::IValidationMessagePtr> ignoredMessages)
    : xml::TXmlMessage(xml::mtInformation, IgnoredMessagesText(ignoredMessages.size()), "", 0, 0,
                       0),
      FIgnoredMessages(std::move(ignoredMessages)) {}

validation::IValidationIdentityPtr THasIgnoredMessages::Validation() const {
  throw validation::EValidationNotDefinedInMessageException("THasIgnoredMessages");
}

TValidTissFile::TValidTissFile()
    : xml::TXmlMessage(xml::mtSuccess, "Arquivo válido!\r\nNenhum erro foi encontrado no arquivo.",
                       "", 0, 0, 0) {}

EStaleValidation::EStaleValidation()
    : std::logic_error("an earlier fix has changed the validated tree; validate the text again") {}

std::string ApplyFix(TValidation& validation, xml::ISolver& solver) {
  if (validation.Stale) throw EStaleValidation();
  const bool offered =
      std::any_of(validation.Messages.begin(), validation.Messages.end(), [&](const auto& m) {
        return std::any_of(m->Solvers().begin(), m->Solvers().end(),
                           [&](const xml::ISolverPtr& s) { return s.get() == &solver; });
      });
  if (!offered) throw std::invalid_argument("the fix is not one of this validation's");
  validation.Stale = true;
  return solver.SolvedXml();
}

}  // namespace vexa::tiss::document
