/*
 * Builds the three rule trees once, then lists them or runs them over the bound file. The
 * constructor's push order sets the order of both the identities and the messages. Validate finds
 * the file's kind by casting and shows the file to each root in turn, collecting what that root
 * reports before going on to the next.
 */
#include "tiss/validation/Validator.h"

#include "tiss/validation/MensagemTiss.h"
#include "tiss/validation/Monitoramento.h"
#include "tiss/validation/MonitoramentoQualidade.h"

namespace vexa::tiss::validation {

TTissValidator::TTissValidator(binding::IArquivoTissPtr arquivoTiss,
                               const std::filesystem::path& schemaFilename,
                               SQLite::Database* tussConnection)
    : FArquivoTiss(std::move(arquivoTiss)) {
  // Without a file the version is empty, so the trees can still be built for listing.
  const std::string versao = FArquivoTiss ? FArquivoTiss->Versao() : std::string();
  FValidations.push_back(
      TValidation::New<TMensagemTissValidation>(versao, schemaFilename, tussConnection));
  FValidations.push_back(
      TValidation::New<TMonitoramentoValidation>(FArquivoTiss, schemaFilename, tussConnection));
  FValidations.push_back(TValidation::New<TMonitoramentoQualidadeValidation>(schemaFilename));
}

TValidationIdentityList TTissValidator::Validations(bool recursive) const {
  TValidationIdentityList identities;
  for (const TValidationPtr& root : FValidations) {
    // The root's own identity is added here, ahead of what lies below it.
    identities.push_back(root->Identity());
    const TValidationIdentityList descendants = root->Validations(recursive);
    identities.insert(identities.end(), descendants.begin(), descendants.end());
  }
  return identities;
}

TValidationMessages TTissValidator::Validate() {
  TValidationMessages messages;
  // With no file all three casts give null, and no root is visited.
  const auto mensagem = std::dynamic_pointer_cast<binding::IMensagemTiss>(FArquivoTiss);
  const auto monitoramento = std::dynamic_pointer_cast<binding::IMonitoramento>(FArquivoTiss);
  const auto qualidade = std::dynamic_pointer_cast<binding::IMonitoramentoQualidade>(FArquivoTiss);
  for (const TValidationPtr& root : FValidations) {
    if (mensagem) {
      root->Visit(mensagem);
    } else if (monitoramento) {
      root->Visit(monitoramento);
    } else if (qualidade) {
      root->Visit(qualidade);
    }
    messages.AddRange(root->ValidationMessages());
  }
  return messages;
}

}  // namespace vexa::tiss::validation
