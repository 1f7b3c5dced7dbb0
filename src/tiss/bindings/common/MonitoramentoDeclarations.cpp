/*
 * Builds the declarations that tie the elements of a monitoring file to getter names, and the
 * patches by which a TISS version departs from them. Functions that take a TXmlBindingClass return
 * a new declaration with one child's class left to the caller; those that return a reference build
 * a static declaration at first use and share it. Child declarations are passed as functions and
 * not called, so the tree needs no order of construction. A patch changes nothing until it is
 * applied to the content that holds the element it names.
 */
#include "tiss/bindings/common/MonitoramentoDeclarations.h"

#include <utility>

#include "tiss/bindings/common/DeclarationTerms.h"
#include "tiss/bindings/common/GuiaPartBindings.h"
#include "tiss/bindings/common/ModelGetters.h"
#include "tiss/bindings/common/MonitoramentoBindings.h"
#include "tiss/bindings/common/PartDeclarations.h"

namespace vexa::tiss::binding::monitoramento {
namespace {

using namespace declaration_terms;

}  // namespace

// The argument is meant to be the version's message-level declaration, such as one built by
// MensagemMonitoramento. As an inline group its getters are served as if they belonged to the
// file; under a getter name of its own, the file's OperadoraParaAns() would find no element and
// throw.
TXmlBindingDeclaration Monitoramento(xml::TXmlBindingClass mensagem) {
  return TXmlBindingDeclaration(
      "TMonitoramento", BindingFactory<TMonitoramentoBinding>,
      Sequence({ComplexElement("ans:cabecalho", TCabecalhoMonitoramento).Getter("Cabecalho"),
                InlineGroup("ans:Mensagem", mensagem),
                ComplexElement("ans:epilogo", TEpilogo).Getter("Epilogo")}));
}

TXmlBindingDeclaration MensagemMonitoramento(xml::TXmlBindingClass operadoraParaAns) {
  // There is no factory because no model interface stands for this level. As an inline group it
  // needs no more than a plain TXmlBinding, whose declaration FindDeclared searches for the file's
  // getters.
  return TXmlBindingDeclaration(
      "TMensagemMonitoramento", nullptr,
      Choice(
          {ComplexElement("ans:operadoraParaANS", operadoraParaAns).Getter("OperadoraParaAns")}));
}

TXmlBindingDeclaration OperadoraParaAns(xml::TXmlBindingClass guiaMonitoramento) {
  // The getter SemMovimentoIncluso and the element semMovimentoInclusao end differently. The first
  // must match TOperadoraParaAnsBinding and the second the XML, so neither may be adjusted to the
  // other.
  return TXmlBindingDeclaration(
      "TOperadoraParaAns", BindingFactory<TOperadoraParaAnsBinding>,
      Choice({SimpleElement("ans:semMovimentoInclusao").Getter("SemMovimentoIncluso"),
              ComplexElementList("ans:guiaMonitoramento", guiaMonitoramento)
                  .Getter("GuiasMonitoramento")}));
}

// The beneficiary's class is the one left open; provider, diagnoses, values and procedures point
// to the shared declarations. Those are const, so a version that patches one of them gets a
// separate declaration and must also make the guide's entry point to it.
TXmlBindingDeclaration GuiaMonitoramento(xml::TXmlBindingClass dadosBeneficiario) {
  // The patches further down find their place by element name, for example
  // ans:identificacaoReembolso, so renaming or dropping an entry also affects the patch that names
  // it. Some getters of the guide, such as FormaEnvio and NumeroGuiaSpSadtPrincipal, have no entry
  // here and give null values until their patch is applied.
  return TXmlBindingDeclaration(
      "TGuiaMonitoramento", BindingFactory<TGuiaMonitoramentoBinding>,
      Sequence({SimpleElement("ans:tipoRegistro").Getter("TipoRegistro"),
                SimpleElement("ans:versaoTISSPrestador").Getter("VersaoTissPrestador"),
                SimpleElement("ans:indicadorEnvioPapel").Getter("IndicadorEnvioPapel"),
                ComplexElement("ans:dadosContratadoExecutante", TContratadoExecutanteMonitoramento)
                    .Getter("ContratadoExecutante"),
                ComplexElement("ans:dadosBeneficiario", dadosBeneficiario).Getter("Beneficiario"),
                SimpleElement("ans:tipoEventoAtencao").Getter("TipoEventoAtencao"),
                SimpleElement("ans:origemEventoAtencao").Getter("OrigemEventoAtencao"),
                SimpleElement("ans:numeroGuia_prestador").Getter("NumeroGuiaPrestador"),
                SimpleElement("ans:numeroGuia_operadora").Getter("NumeroGuiaOperadora"),
                SimpleElement("ans:identificacaoReembolso").Getter("IdentificacaoReembolso"),
                SimpleElement("ans:guiaSolicitacaoInternacao").Getter("GuiaSolicitacaoInternacao"),
                SimpleElement("ans:dataSolicitacao").Getter("DataSolicitacao"),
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
}

// The argument decides how the no-card data is served: by an element with the getter
// DadosSemCartao, or by entries such as "DadosSemCartao.Sexo" in the identification itself, for
// which the binding hands out a placeholder.
TXmlBindingDeclaration DadosBeneficiarioMonitoramento(xml::TXmlBindingClass identificacao) {
  return TXmlBindingDeclaration(
      "TDadosBeneficiarioMonitoramento", BindingFactory<TDadosBeneficiarioMonitoramentoBinding>,
      Sequence({ComplexElement("ans:identBeneficiario", identificacao)
                    .Getter("IdentificacaoBeneficiario"),
                SimpleElement("ans:numeroRegistroPlano").Getter("NumeroRegistroPlano")}));
}

const TXmlBindingDeclaration& TCabecalhoMonitoramento() {
  // Being static, the declaration is built once, even if several threads arrive together, and the
  // returned reference stays valid until the program ends.
  static const TXmlBindingDeclaration declaration(
      "TCabecalhoMonitoramento", BindingFactory<TCabecalhoMonitoramentoBinding>,
      Sequence({ComplexElement("ans:identificacaoTransacao", TIdentificacaoTransacaoMonitoramento)
                    .Getter("IdentificacaoTransacao"),
                SimpleElement("ans:registroANS").Getter("RegistroANS"),
                SimpleElement("ans:versaoPadrao").Getter("Versao")}));
  return declaration;
}

const TXmlBindingDeclaration& TIdentificacaoTransacaoMonitoramento() {
  // The entries carry names and no value types. That DataRegistroTransacao is a TDate and
  // HoraRegistroTransacao a text is decided in the getters of the binding class, so a change of
  // type is made there.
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

// The guide has at most one diagnoses element, with up to four codes: the guide's list of
// diagnoses holds one item per code.
const TXmlBindingDeclaration& TDiagnosticosCID10() {
  // Has no factory, since the guide reaches the codes through it as an inline group. The spelling
  // ans:diagnoticoCID must stay equal to the one that DiagnosticoCidSoletrado looks for, or that
  // patch no longer finds its element.
  static const TXmlBindingDeclaration declaration(
      "TDiagnosticosCID10", nullptr,
      Sequence(
          {ComplexElementList("ans:diagnoticoCID", TDiagnosticoCID).Getter("DiagnosticosCid10")}));
  return declaration;
}

const TXmlBindingDeclaration& TDiagnosticoCID() {
  // No content is given, because the code is the text of the element and not of a child;
  // TDiagnosticoCidBinding reads it through the element's own name.
  static const TXmlBindingDeclaration declaration("TDiagnosticoCID",
                                                  BindingFactory<TDiagnosticoCidBinding>);
  return declaration;
}

const TXmlBindingDeclaration& TValoresGuiaMonitoramento() {
  // The last entry is the anchor of the ValorTotalCoParticipacao patch, which therefore adds its
  // element at the end of the values.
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
           SimpleElement("ans:valorTotalTabelaPropria").Getter("ValorTotalTabelaPropria")}));
  return declaration;
}

const TXmlBindingDeclaration& TProcedimentoMonitoramento() {
  // The informed value stands before the informed quantity here, and ValorInformadoAposQuantidade
  // gives the other order. ans:CNPJFornecedor closes the sequence and is the anchor of both
  // DetalhePacote and ValorCoParticipacao.
  static const TXmlBindingDeclaration declaration(
      "TProcedimentoMonitoramento", BindingFactory<TProcedimentoMonitoramentoBinding>,
      Sequence({ComplexElement("ans:identProcedimento", TIdentificacaoProcedimentoMonitoramento)
                    .Getter("Identificacao"),
                ComplexElement("ans:denteRegiao", TDenteRegiaoMonitoramento).Getter("DenteRegiao"),
                SimpleElement("ans:denteFace").Getter("DenteFace"),
                SimpleElement("ans:valorInformado").Getter("ValorInformado"),
                SimpleElement("ans:quantidadeInformada").Getter("QuantidadeInformada"),
                SimpleElement("ans:quantidadePaga").Getter("QuantidadePaga"),
                SimpleElement("ans:valorPagoProc").Getter("ValorPagoProc"),
                SimpleElement("ans:valorPagoFornecedor").Getter("ValorPagoFornecedor"),
                SimpleElement("ans:CNPJFornecedor").Getter("CNPJFornecedor")}));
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
  // With an empty list of patches the content stays that of TDenteRegiao(), under a declaration
  // name of its own. The call is made at first use, so the declaration copied from is complete by
  // then.
  static const TXmlBindingDeclaration declaration =
      Patched("TDenteRegiaoMonitoramento", TDenteRegiao(), {});
  return declaration;
}

const TXmlBindingDeclaration& TDetalhePacoteMonitoramento() {
  // The shared procedure does not refer to this declaration; it comes in through the DetalhePacote
  // patch, as the class of a repeated element.
  static const TXmlBindingDeclaration declaration(
      "TDetalhePacoteMonitoramento", BindingFactory<TDetalhePacoteMonitoramentoBinding>,
      Sequence({SimpleElement("ans:codigoTabela").Getter("CodigoTabela"),
                SimpleElement("ans:codigoProcedimento").Getter("CodigoProcedimento"),
                SimpleElement("ans:quantidade").Getter("Quantidade")}));
  return declaration;
}

// ---- the later versions' changes ----

TContentPatch ValorInformadoAposQuantidade() {
  // Two steps are wrapped in one patch, so that a version can list it beside the single-step ones.
  return [](const xml::TBindingContent& content) {
    // The removal comes first, so the name occurs once when the element is put back. From
    // valorInformado, quantidadeInformada, quantidadePaga it leaves quantidadeInformada,
    // quantidadePaga, and then gives quantidadeInformada, valorInformado, quantidadePaga.
    return Patched(content,
                   {Remove("ans:valorInformado"),
                    InsertAfter("ans:quantidadeInformada",
                                {SimpleElement("ans:valorInformado").Getter("ValorInformado")})});
  };
}

// Meant for the content of a procedure. ValorCoParticipacao uses the same anchor, and the patch
// applied last ends up next to it: DetalhePacote followed by ValorCoParticipacao gives
// CNPJFornecedor, valorCoParticipacao, detalhePacote, and the reverse order swaps the last two.
TContentPatch DetalhePacote() {
  return InsertAfter("ans:CNPJFornecedor",
                     {ComplexElementList("ans:detalhePacote", TDetalhePacoteMonitoramento)
                          .Getter("DetalhePacote")});
}

// The new element takes the place of the old one. The getter IndicadorEnvioPapel has no element
// afterwards and gives a null value, while FormaEnvio starts to be served.
TContentPatch FormaEnvio() {
  return Replace("ans:indicadorEnvioPapel", {SimpleElement("ans:formaEnvio").Getter("FormaEnvio")});
}

TContentPatch OperadoraIntermediaria() {
  return InsertAfter("ans:dadosContratadoExecutante",
                     {SimpleElement("ans:registroANSOperadoraIntermediaria")
                          .Getter("RegistroAnsOperadoraIntermediaria")});
}

TContentPatch ValorPreestabelecido() {
  return InsertAfter("ans:identificacaoReembolso",
                     {SimpleElement("ans:identificacaoValorPreestabelecido")
                          .Getter("IdentificacaoValorPreestabelecido")});
}

// The argument is an element name with its ans: prefix, not a getter name, and it must be present
// in the guide's content when the patch is applied.
TContentPatch GuiaSpSadtPrincipalApos(std::string element) {
  return InsertAfter(
      std::move(element),
      {SimpleElement("ans:numeroGuiaSPSADTPrincipal").Getter("NumeroGuiaSpSadtPrincipal")});
}

// Applies to the content of TDiagnosticosCID10, where the name occurs, and not to the guide. The
// guide must then refer to the patched group for its diagnoses to be found under the new name.
TContentPatch DiagnosticoCidSoletrado() {
  return Rename("ans:diagnoticoCID", "ans:diagnosticoCID");
}

TContentPatch ValorTotalCoParticipacao() {
  return InsertAfter(
      "ans:valorTotalTabelaPropria",
      {SimpleElement("ans:valorTotalCoParticipacao").Getter("ValorTotalCoParticipacao")});
}

// Belongs to the content of a procedure, while ValorTotalCoParticipacao belongs to the values of
// the guide.
TContentPatch ValorCoParticipacao() {
  return InsertAfter("ans:CNPJFornecedor",
                     {SimpleElement("ans:valorCoParticipacao").Getter("ValorCoParticipacao")});
}

// The anchor is not in the shared guide but is added by OperadoraIntermediaria, so that patch has
// to be applied first. Together they give dadosContratadoExecutante,
// registroANSOperadoraIntermediaria, tipoAtendimentoOperadoraIntermediaria, dadosBeneficiario.
TContentPatch TipoAtendimentoOperadoraIntermediaria() {
  return InsertAfter("ans:registroANSOperadoraIntermediaria",
                     {SimpleElement("ans:tipoAtendimentoOperadoraIntermediaria")
                          .Getter("TipoAtendimentoOperadoraIntermediaria")});
}

}  // namespace vexa::tiss::binding::monitoramento
