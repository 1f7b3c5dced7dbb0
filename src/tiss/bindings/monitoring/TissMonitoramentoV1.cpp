#include "tiss/bindings/monitoring/TissMonitoramentoV1.h"

#include <string_view>

#include "tiss/bindings/common/DeclarationPatches.h"
#include "tiss/bindings/common/DeclarationTerms.h"
#include "tiss/bindings/common/GuiaPartBindings.h"
#include "tiss/bindings/common/MensagemBindings.h"
#include "tiss/bindings/common/ModelGetters.h"
#include "tiss/bindings/common/MonitoramentoBindings.h"

namespace vexa::tiss::binding {
namespace {

using namespace declaration_terms;

// A monitoring version: monitoring files only, bound with the declarations of 1.00.00.
constexpr TArquivoTissClass MonitoringVersion(std::string_view className, std::string_view versao) {
  // Root classes by kind: message, monitoring, quality.
  return {className, versao, "ans", {nullptr, v1_00_00::TMonitoramento, nullptr}};
}

}  // namespace

// ---- the seven versions ----

const TArquivoTissClass& v1_00_00::TArquivoTissV1_00_00() {
  static constexpr TArquivoTissClass versionClass =
      MonitoringVersion("TArquivoTissV1_00_00", "1.00.00");
  return versionClass;
}

const TArquivoTissClass& v1_00_01::TArquivoTissV1_00_01() {
  static constexpr TArquivoTissClass versionClass =
      MonitoringVersion("TArquivoTissV1_00_01", "1.00.01");
  return versionClass;
}

const TArquivoTissClass& v1_01_00::TArquivoTissV1_01_00() {
  static constexpr TArquivoTissClass versionClass =
      MonitoringVersion("TArquivoTissV1_01_00", "1.01.00");
  return versionClass;
}

const TArquivoTissClass& v1_02_00::TArquivoTissV1_02_00() {
  static constexpr TArquivoTissClass versionClass =
      MonitoringVersion("TArquivoTissV1_02_00", "1.02.00");
  return versionClass;
}

const TArquivoTissClass& v1_03_00::TArquivoTissV1_03_00() {
  static constexpr TArquivoTissClass versionClass =
      MonitoringVersion("TArquivoTissV1_03_00", "1.03.00");
  return versionClass;
}

const TArquivoTissClass& v1_04_00::TArquivoTissV1_04_00() {
  static constexpr TArquivoTissClass versionClass =
      MonitoringVersion("TArquivoTissV1_04_00", "1.04.00");
  return versionClass;
}

const TArquivoTissClass& v1_04_01::TArquivoTissV1_04_01() {
  static constexpr TArquivoTissClass versionClass =
      MonitoringVersion("TArquivoTissV1_04_01", "1.04.01");
  return versionClass;
}

namespace v1_00_00 {

// ---- file root, header, body and epilogue ----

const TXmlBindingDeclaration& TMonitoramento() {
  static const TXmlBindingDeclaration declaration =
      monitoramento::Monitoramento(TMensagemMonitoramento);
  return declaration;
}

const TXmlBindingDeclaration& TMensagemMonitoramento() {
  static const TXmlBindingDeclaration declaration =
      monitoramento::MensagemMonitoramento(TOperadoraParaAns);
  return declaration;
}

const TXmlBindingDeclaration& TOperadoraParaAns() {
  static const TXmlBindingDeclaration declaration =
      monitoramento::OperadoraParaAns(TGuiaMonitoramento);
  return declaration;
}

// ---- the guide ----

// The guide of 3.x as 3.03.03 has it: formaEnvio in the place of the paper indicator, the
// intermediary operator, the pre-established value and the main SP/SADT guide.
const TXmlBindingDeclaration& TGuiaMonitoramento() {
  static const TXmlBindingDeclaration declaration =
      Patched(monitoramento::GuiaMonitoramento(TDadosBeneficiarioMonitoramento),
              {monitoramento::FormaEnvio(), monitoramento::OperadoraIntermediaria(),
               monitoramento::TipoAtendimentoOperadoraIntermediaria(),
               monitoramento::ValorPreestabelecido(),
               monitoramento::GuiaSpSadtPrincipalApos("ans:dataSolicitacao"),
               Rebind("ans:diagnosticosCID10", TDiagnosticosCID10),
               Rebind("ans:valoresGuia", TValoresGuiaMonitoramento),
               Rebind("ans:procedimentos", TProcedimentoMonitoramento)});
  return declaration;
}

// ---- executing provider, beneficiary and diagnoses ----

const TXmlBindingDeclaration& TDadosBeneficiarioMonitoramento() {
  static const TXmlBindingDeclaration declaration =
      monitoramento::DadosBeneficiarioMonitoramento(TIdentificacaoBeneficiarioMonitoramento);
  return declaration;
}

// No dadosSemCartao group: sex, birth date and residence stand in the identification itself,
// and the no-card data is a placeholder that reads them here.
const TXmlBindingDeclaration& TIdentificacaoBeneficiarioMonitoramento() {
  static const TXmlBindingDeclaration declaration(
      "TIdentificacaoBeneficiarioMonitoramento",
      BindingFactory<TIdentificacaoBeneficiarioMonitoramentoBinding>,
      Sequence(
          {SimpleElement("ans:numeroCartaoNacionalSaude").Getter("NumeroCartaoNacionalSaude"),
           SimpleElement("ans:sexo").Getter("DadosSemCartao.Sexo"),
           SimpleElement("ans:dataNascimento").Getter("DadosSemCartao.DataNascimento"),
           SimpleElement("ans:municipioResidencia").Getter("DadosSemCartao.MunicipioResidencia")}));
  return declaration;
}

// The guide has at most one diagnoses element, with up to four codes, spelt diagnosticoCID.
const TXmlBindingDeclaration& TDiagnosticosCID10() {
  static const TXmlBindingDeclaration declaration =
      Patched(monitoramento::TDiagnosticosCID10(), {monitoramento::DiagnosticoCidSoletrado()});
  return declaration;
}

// ---- guide values, procedures and package detail ----

// The values with the co-payment.
const TXmlBindingDeclaration& TValoresGuiaMonitoramento() {
  static const TXmlBindingDeclaration declaration = Patched(
      monitoramento::TValoresGuiaMonitoramento(), {monitoramento::ValorTotalCoParticipacao()});
  return declaration;
}

// The quantity before the value, the co-payment and the package detail.
const TXmlBindingDeclaration& TProcedimentoMonitoramento() {
  static const TXmlBindingDeclaration declaration =
      Patched(monitoramento::TProcedimentoMonitoramento(),
              {monitoramento::ValorInformadoAposQuantidade(), monitoramento::DetalhePacote(),
               monitoramento::ValorCoParticipacao()});
  return declaration;
}

}  // namespace v1_00_00
}  // namespace vexa::tiss::binding
