#include "tiss/bindings/monitoring/TissMonitoramentoV1.h"

#include <string_view>

#include "tiss/bindings/common/GuiaPartBindings.h"
#include "tiss/bindings/common/MensagemBindings.h"
#include "tiss/bindings/common/ModelGetters.h"
#include "tiss/bindings/common/MonitoramentoBindings.h"

namespace vexa::tiss::binding {
namespace {

using xml::BindingFactory;
using xml::Choice;
using xml::ComplexElement;
using xml::ComplexElementList;
using xml::Sequence;
using xml::SimpleElement;
using xml::SimpleElementList;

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
  static const TXmlBindingDeclaration declaration(
      "TMonitoramento", BindingFactory<TMonitoramentoBinding>,
      Sequence({ComplexElement("ans:cabecalho", TCabecalhoMonitoramento).Getter("Cabecalho"),
                InlineGroup("ans:Mensagem", TMensagemMonitoramento),
                ComplexElement("ans:epilogo", TEpilogo).Getter("Epilogo")}));
  return declaration;
}

const TXmlBindingDeclaration& TCabecalhoMonitoramento() {
  static const TXmlBindingDeclaration declaration(
      "TCabecalhoMonitoramento", BindingFactory<TCabecalhoMonitoramentoBinding>,
      Sequence({ComplexElement("ans:identificacaoTransacao", TIdentificacaoTransacaoMonitoramento)
                    .Getter("IdentificacaoTransacao"),
                SimpleElement("ans:registroANS").Getter("RegistroANS"),
                SimpleElement("ans:versaoPadrao").Getter("Versao")}));
  return declaration;
}

const TXmlBindingDeclaration& TIdentificacaoTransacaoMonitoramento() {
  static const TXmlBindingDeclaration declaration(
      "TIdentificacaoTransacaoMonitoramento",
      BindingFactory<TIdentificacaoTransacaoMonitoramentoBinding>,
      Sequence({SimpleElement("ans:tipoTransacao").Getter("TipoTransacao"),
                SimpleElement("ans:numeroLote").Getter("NumeroLote"),
                SimpleElement("ans:competenciaLote").Getter("CompetenciaLote"),
                SimpleElement("ans:dataRegistroTransacao").Getter("DataRegistroTransacao"),
                SimpleElement("ans:horaRegistroTransacao").Getter("HoraRegistroTransacao")}));
  return declaration;
}

// Of the two directions only the operator's file to ANS is bound.
const TXmlBindingDeclaration& TMensagemMonitoramento() {
  static const TXmlBindingDeclaration declaration(
      "TMensagemMonitoramento", nullptr,
      Choice(
          {ComplexElement("ans:operadoraParaANS", TOperadoraParaAns).Getter("OperadoraParaAns")}));
  return declaration;
}

// Of the operator's records only the guides are bound (not the direct supplies, the other
// remunerations and the pre-established values).
const TXmlBindingDeclaration& TOperadoraParaAns() {
  static const TXmlBindingDeclaration declaration(
      "TOperadoraParaAns", BindingFactory<TOperadoraParaAnsBinding>,
      Choice({SimpleElement("ans:semMovimentoInclusao").Getter("SemMovimentoIncluso"),
              ComplexElementList("ans:guiaMonitoramento", TGuiaMonitoramento)
                  .Getter("GuiasMonitoramento")}));
  return declaration;
}

const TXmlBindingDeclaration& TEpilogo() {
  static const TXmlBindingDeclaration declaration(
      "TEpilogo", BindingFactory<TEpilogoBinding>,
      Sequence({SimpleElement("ans:hash").Getter("Hash")}));
  return declaration;
}

// ---- the guide ----

// The guide has no paper indicator: formaEnvio stands in its place.
const TXmlBindingDeclaration& TGuiaMonitoramento() {
  static const TXmlBindingDeclaration declaration(
      "TGuiaMonitoramento", BindingFactory<TGuiaMonitoramentoBinding>,
      Sequence({SimpleElement("ans:tipoRegistro").Getter("TipoRegistro"),
                SimpleElement("ans:versaoTISSPrestador").Getter("VersaoTissPrestador"),
                SimpleElement("ans:formaEnvio").Getter("FormaEnvio"),
                ComplexElement("ans:dadosContratadoExecutante", TContratadoExecutanteMonitoramento)
                    .Getter("ContratadoExecutante"),
                SimpleElement("ans:registroANSOperadoraIntermediaria")
                    .Getter("RegistroAnsOperadoraIntermediaria"),
                SimpleElement("ans:tipoAtendimentoOperadoraIntermediaria")
                    .Getter("TipoAtendimentoOperadoraIntermediaria"),
                ComplexElement("ans:dadosBeneficiario", TDadosBeneficiarioMonitoramento)
                    .Getter("Beneficiario"),
                SimpleElement("ans:tipoEventoAtencao").Getter("TipoEventoAtencao"),
                SimpleElement("ans:origemEventoAtencao").Getter("OrigemEventoAtencao"),
                SimpleElement("ans:numeroGuia_prestador").Getter("NumeroGuiaPrestador"),
                SimpleElement("ans:numeroGuia_operadora").Getter("NumeroGuiaOperadora"),
                SimpleElement("ans:identificacaoReembolso").Getter("IdentificacaoReembolso"),
                SimpleElement("ans:identificacaoValorPreestabelecido")
                    .Getter("IdentificacaoValorPreestabelecido"),
                SimpleElement("ans:guiaSolicitacaoInternacao").Getter("GuiaSolicitacaoInternacao"),
                SimpleElement("ans:dataSolicitacao").Getter("DataSolicitacao"),
                SimpleElement("ans:numeroGuiaSPSADTPrincipal").Getter("NumeroGuiaSpSadtPrincipal"),
                SimpleElement("ans:dataAutorizacao").Getter("DataAutorizacao"),
                SimpleElement("ans:dataRealizacao").Getter("DataRealizacao"),
                SimpleElement("ans:dataInicialFaturamento").Getter("DataInicialFaturamento"),
                SimpleElement("ans:dataFimPeriodo").Getter("DataFimPeriodo"),
                SimpleElement("ans:dataProtocoloCobranca").Getter("DataProtocoloCobranca"),
                SimpleElement("ans:dataPagamento").Getter("DataPagamento"),
                SimpleElement("ans:dataProcessamentoGuia").Getter("DataProcessamentoGuia"),
                SimpleElement("ans:tipoConsulta").Getter("TipoConsulta"),
                SimpleElement("ans:cboExecutante").Getter("CboExecutante"),
                SimpleElement("ans:indicacaoRecemNato").Getter("IndicacaoRecemNato"),
                SimpleElement("ans:indicacaoAcidente").Getter("IndicacaoAcidente"),
                SimpleElement("ans:caraterAtendimento").Getter("CaraterAtendimento"),
                SimpleElement("ans:tipoInternacao").Getter("TipoInternacao"),
                SimpleElement("ans:regimeInternacao").Getter("RegimeInternacao"),
                InlineGroup("ans:diagnosticosCID10", TDiagnosticosCID10),
                SimpleElement("ans:tipoAtendimento").Getter("TipoAtendimento"),
                SimpleElement("ans:tipoFaturamento").Getter("TipoFaturamento"),
                SimpleElement("ans:diariasAcompanhante").Getter("DiariasAcompanhante"),
                SimpleElement("ans:diariasUTI").Getter("DiariasUti"),
                SimpleElement("ans:motivoSaida").Getter("MotivoSaida"),
                ComplexElement("ans:valoresGuia", TValoresGuiaMonitoramento).Getter("ValoresGuia"),
                SimpleElementList("ans:declaracaoNascido").Getter("DeclaracaoNascido"),
                SimpleElementList("ans:declaracaoObito").Getter("DeclaracaoObito"),
                ComplexElementList("ans:procedimentos", TProcedimentoMonitoramento)
                    .Getter("Procedimentos")}));
  return declaration;
}

// ---- executing provider, beneficiary and diagnoses ----

const TXmlBindingDeclaration& TContratadoExecutanteMonitoramento() {
  static const TXmlBindingDeclaration declaration(
      "TContratadoExecutanteMonitoramento",
      BindingFactory<TContratadoExecutanteMonitoramentoBinding>,
      Sequence({SimpleElement("ans:CNES").Getter("CNES"),
                SimpleElement("ans:identificadorExecutante").Getter("IdentificadorExecutante"),
                SimpleElement("ans:codigoCNPJ_CPF").Getter("CodigoCnpjCpf"),
                SimpleElement("ans:municipioExecutante").Getter("MunicipioExecutante")}));
  return declaration;
}

const TXmlBindingDeclaration& TDadosBeneficiarioMonitoramento() {
  static const TXmlBindingDeclaration declaration(
      "TDadosBeneficiarioMonitoramento", BindingFactory<TDadosBeneficiarioMonitoramentoBinding>,
      Sequence({ComplexElement("ans:identBeneficiario", TIdentificacaoBeneficiarioMonitoramento)
                    .Getter("IdentificacaoBeneficiario"),
                SimpleElement("ans:numeroRegistroPlano").Getter("NumeroRegistroPlano")}));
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

// The guide has at most one diagnoses element, with up to four codes: the guide's list of
// diagnoses holds one item per code.
const TXmlBindingDeclaration& TDiagnosticosCID10() {
  static const TXmlBindingDeclaration declaration(
      "TDiagnosticosCID10", nullptr,
      Sequence(
          {ComplexElementList("ans:diagnosticoCID", TDiagnosticoCID).Getter("DiagnosticosCid10")}));
  return declaration;
}

const TXmlBindingDeclaration& TDiagnosticoCID() {
  static const TXmlBindingDeclaration declaration("TDiagnosticoCID",
                                                  BindingFactory<TDiagnosticoCidBinding>);
  return declaration;
}

// ---- guide values, procedures and package detail ----

const TXmlBindingDeclaration& TValoresGuiaMonitoramento() {
  static const TXmlBindingDeclaration declaration(
      "TValoresGuiaMonitoramento", BindingFactory<TValoresGuiaMonitoramentoBinding>,
      Sequence(
          {SimpleElement("ans:valorTotalInformado").Getter("ValorTotalInformado"),
           SimpleElement("ans:valorProcessado").Getter("ValorProcessado"),
           SimpleElement("ans:valorTotalPagoProcedimentos").Getter("ValorTotalPagoProcedimentos"),
           SimpleElement("ans:valorTotalDiarias").Getter("ValorTotalDiarias"),
           SimpleElement("ans:valorTotalTaxas").Getter("ValorTotalTaxas"),
           SimpleElement("ans:valorTotalMateriais").Getter("ValorTotalMateriais"),
           SimpleElement("ans:valorTotalOPME").Getter("ValorTotalOPME"),
           SimpleElement("ans:valorTotalMedicamentos").Getter("ValorTotalMedicamentos"),
           SimpleElement("ans:valorGlosaGuia").Getter("ValorGlosaGuia"),
           SimpleElement("ans:valorPagoGuia").Getter("ValorPagoGuia"),
           SimpleElement("ans:valorPagoFornecedores").Getter("ValorPagoFornecedores"),
           SimpleElement("ans:valorTotalTabelaPropria").Getter("ValorTotalTabelaPropria"),
           SimpleElement("ans:valorTotalCoParticipacao").Getter("ValorTotalCoParticipacao")}));
  return declaration;
}

const TXmlBindingDeclaration& TProcedimentoMonitoramento() {
  static const TXmlBindingDeclaration declaration(
      "TProcedimentoMonitoramento", BindingFactory<TProcedimentoMonitoramentoBinding>,
      Sequence({ComplexElement("ans:identProcedimento", TIdentificacaoProcedimentoMonitoramento)
                    .Getter("Identificacao"),
                ComplexElement("ans:denteRegiao", TDenteRegiaoMonitoramento).Getter("DenteRegiao"),
                SimpleElement("ans:denteFace").Getter("DenteFace"),
                SimpleElement("ans:quantidadeInformada").Getter("QuantidadeInformada"),
                SimpleElement("ans:valorInformado").Getter("ValorInformado"),
                SimpleElement("ans:quantidadePaga").Getter("QuantidadePaga"),
                SimpleElement("ans:valorPagoProc").Getter("ValorPagoProc"),
                SimpleElement("ans:valorPagoFornecedor").Getter("ValorPagoFornecedor"),
                SimpleElement("ans:CNPJFornecedor").Getter("CNPJFornecedor"),
                SimpleElement("ans:valorCoParticipacao").Getter("ValorCoParticipacao"),
                ComplexElementList("ans:detalhePacote", TDetalhePacoteMonitoramento)
                    .Getter("DetalhePacote")}));
  return declaration;
}

// "Procedimento" is written with a capital letter in the schema.
const TXmlBindingDeclaration& TIdentificacaoProcedimentoMonitoramento() {
  static const TXmlBindingDeclaration declaration(
      "TIdentificacaoProcedimentoMonitoramento",
      BindingFactory<TIdentificacaoProcedimentoMonitoramentoBinding>,
      Sequence({SimpleElement("ans:codigoTabela").Getter("CodigoTabela"),
                ComplexElement("ans:Procedimento", TCodigoProcedimentoMonitoramento)
                    .Getter("Procedimento")}));
  return declaration;
}

const TXmlBindingDeclaration& TCodigoProcedimentoMonitoramento() {
  static const TXmlBindingDeclaration declaration(
      "TCodigoProcedimentoMonitoramento", BindingFactory<TCodigoProcedimentoMonitoramentoBinding>,
      Choice({SimpleElement("ans:grupoProcedimento").Getter("GrupoProcedimento"),
              SimpleElement("ans:codigoProcedimento").Getter("CodigoProcedimento")}));
  return declaration;
}

const TXmlBindingDeclaration& TDenteRegiaoMonitoramento() {
  static const TXmlBindingDeclaration declaration(
      "TDenteRegiaoMonitoramento", BindingFactory<TDenteRegiaoBinding>,
      Choice({SimpleElement("ans:codDente").Getter("CodigoDente"),
              SimpleElement("ans:codRegiao").Getter("CodigoRegiao")}));
  return declaration;
}

const TXmlBindingDeclaration& TDetalhePacoteMonitoramento() {
  static const TXmlBindingDeclaration declaration(
      "TDetalhePacoteMonitoramento", BindingFactory<TDetalhePacoteMonitoramentoBinding>,
      Sequence({SimpleElement("ans:codigoTabela").Getter("CodigoTabela"),
                SimpleElement("ans:codigoProcedimento").Getter("CodigoProcedimento"),
                SimpleElement("ans:quantidade").Getter("Quantidade")}));
  return declaration;
}

}  // namespace v1_00_00
}  // namespace vexa::tiss::binding
