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
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(FSchemaFilename, ignored)) {
    throw ESchemaNotFound(Utf8(FSchemaFilename));
  }
  const auto errors = arquivoTiss->Xml()->SchemaErrors(xml::TXmlSchema::FromFile(FSchemaFilename));

  binding::ILoteGuiasPtr loteGuias;
  if (arquivoTiss->TipoTransacao() == tmEnvioLoteGuias) {
    if (const auto mensagem = std::dynamic_pointer_cast<binding::IMensagemTiss>(arquivoTiss)) {
      loteGuias = mensagem->PrestadorParaOperadora()->LoteGuias();
    }
  }
  for (const auto& error : errors) {
    std::string reason = SchemaErrorReason(error.Reason);
    std::string srcText = TrimBlanks(error.SrcText);
    const int line = static_cast<int>(error.Line);
    const int linePos = static_cast<int>(error.Column);
    const int filePos = static_cast<int>(error.FilePos);
    if (loteGuias) {
      const binding::IGuiaTissPtr guia = loteGuias->GuiaTissByPosition(error.Line, error.Column);
      AddValidationMessage(TLoteGuiasValidationMessage::CreateError(
          Self(), guia ? guia->NumeroGuia() : std::string(), std::move(reason), std::move(srcText),
          line, linePos, filePos));
    } else {
      AddValidationMessage(TValidationMessage::CreateError(
          Self(), std::move(reason), std::move(srcText), line, linePos, filePos));
    }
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
