/*
 * Checks the file's XML against its XSD and turns each schema error into a message, or adds one
 * success message when there are none. Check clears earlier messages first, so the final count
 * covers this run alone.
 */
#include "tiss/validation/Schema.h"

#include <fmt/format.h>

#include <filesystem>

#include "tiss/model/TissExceptions.h"
#include "tiss/validation/ValidationUtils.h"
#include "xml/XmlSchema.h"

namespace vexa::tiss::validation {
namespace {

std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace

std::string SchemaErrorReason(std::string reason) {
  // Doubled braces are literal to fmt, giving "{namespace}"; "{namespace}guia" thus becomes
  // "guia".
  const std::string braced = fmt::format("{{{}}}", kTissNamespace);
  for (std::size_t at = reason.find(braced); at != std::string::npos;
       at = reason.find(braced, at)) {
    reason.erase(at, braced.size());
  }
  return reason;
}

void TXmlSchemaValidation::Check(const binding::IArquivoTissPtr& arquivoTiss) {
  ClearValidationMessages();
  SetValidated();
  // With an error code exists does not throw; a path that cannot be examined counts as not found.
  std::error_code ignored;
  if (!std::filesystem::exists(FSchemaFilename, ignored)) {
    throw ESchemaNotFound(Utf8(FSchemaFilename));
  }
  auto errors = arquivoTiss->Xml()->SchemaErrors(xml::TXmlSchema::FromFile(FSchemaFilename));
  // Guides are looked up only when there are errors to place.
  const auto guias = errors.empty() ? std::nullopt : GuiasOfPlaces(arquivoTiss);
  for (auto& error : errors) {
    error.Reason = SchemaErrorReason(std::move(error.Reason));
    AddValidationMessage(ErrorAtPlace(Self(), guias, error));
  }
  if (ValidationMessages().Count() == 0) {
    AddValidationMessage(TValidationMessage::CreateSuccess(
        Self(),
        fmt::format("O XML está de acordo com o schema XSD da versão {} do componente de "
                    "comunicação.",
                    arquivoTiss->Versao()),
        "", 0, 0, 0));
  }
}

}  // namespace vexa::tiss::validation
