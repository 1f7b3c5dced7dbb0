#include "tiss/bindings/v3_v4/Monitoramento3x.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tiss/bindings/common/DeclarationPatches.h"
#include "tiss/bindings/common/GuiaPartBindings.h"
#include "tiss/bindings/common/ModelGetters.h"
#include "tiss/bindings/common/MonitoramentoBindings.h"
#include "tiss/bindings/v3_v4/Monitoramento3xBindings.h"
#include "xml/XmlExceptions.h"

namespace vexa::tiss::binding {
namespace {

using xml::BindingFactory;
using xml::Choice;
using xml::ComplexElement;
using xml::ComplexElementList;
using xml::Sequence;
using xml::SimpleElement;
using xml::SimpleElementList;
using xml::TBindingContent;

// Patches for a schema that changed a few of a long sequence's children (see
// DeclarationPatches.h): the other children keep their declaration and place.
using TChildren = std::vector<TBindingContent>;

TChildren::iterator DeclaredChild(TChildren& children, std::string_view name) {
  const auto found =
      std::find_if(children.begin(), children.end(),
                   [&](const TBindingContent& child) { return child.Name() == name; });
  if (found == children.end()) {
    throw xml::EBindingException("Node \"" + std::string(name) + "\" not registered");
  }
  return found;
}

TBindingContent Regrouped(const TBindingContent& group, TChildren children) {
  return group.Kind() == TBindingContent::TKind::Choice ? Choice(std::move(children))
                                                        : Sequence(std::move(children));
}

// base with each listed element put right after the declared child named first.
using TInsertedChild = std::pair<std::string_view, TBindingContent>;
xml::TXmlBindingDeclaration WithInserted(const xml::TXmlBindingDeclaration& base,
                                         std::initializer_list<TInsertedChild> inserted) {
  TChildren children = base.ContentList()->Items();
  for (const auto& [after, element] : inserted) {
    children.insert(std::next(DeclaredChild(children, after)), element);
  }
  return WithContent(base, Regrouped(*base.ContentList(), std::move(children)));
}

// base with its declared child name replaced by element, at the same place.
xml::TXmlBindingDeclaration WithReplaced(const xml::TXmlBindingDeclaration& base,
                                         std::string_view name, TBindingContent element) {
  TChildren children = base.ContentList()->Items();
  *DeclaredChild(children, name) = std::move(element);
  return WithContent(base, Regrouped(*base.ContentList(), std::move(children)));
}

// base with its declared child name moved to right after the child after.
xml::TXmlBindingDeclaration WithMoved(const xml::TXmlBindingDeclaration& base,
                                      std::string_view name, std::string_view after) {
  TChildren children = base.ContentList()->Items();
  const auto moved = DeclaredChild(children, name);
  TBindingContent element = std::move(*moved);
  children.erase(moved);
  children.insert(std::next(DeclaredChild(children, after)), std::move(element));
  return WithContent(base, Regrouped(*base.ContentList(), std::move(children)));
}

}  // namespace

// ---- 3.01.00 ----

namespace v3_01_00 {

const TXmlBindingDeclaration& TMonitoramento() {
  static const TXmlBindingDeclaration declaration(
      "TMonitoramento", BindingFactory<TMonitoramentoBinding>,
      Sequence({ComplexElement("ans:cabecalho", TCabecalhoMonitoramento).Getter("Cabecalho"),
                InlineGroup("ans:Mensagem", TMensagemMonitoramento),
                ComplexElement("ans:epilogo", v3_01_00::TEpilogo).Getter("Epilogo")}));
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

const TXmlBindingDeclaration& TOperadoraParaAns() {
  static const TXmlBindingDeclaration declaration(
      "TOperadoraParaAns", BindingFactory<TOperadoraParaAnsBinding>,
      Choice({SimpleElement("ans:semMovimentoInclusao").Getter("SemMovimentoIncluso"),
              ComplexElementList("ans:guiaMonitoramento", TGuiaMonitoramento)
                  .Getter("GuiasMonitoramento")}));
  return declaration;
}

const TXmlBindingDeclaration& TGuiaMonitoramento() {
  static const TXmlBindingDeclaration declaration(
      "TGuiaMonitoramento", BindingFactory<TGuiaMonitoramentoBinding>,
      Sequence({SimpleElement("ans:tipoRegistro").Getter("TipoRegistro"),
                SimpleElement("ans:versaoTISSPrestador").Getter("VersaoTissPrestador"),
                SimpleElement("ans:indicadorEnvioPapel").Getter("IndicadorEnvioPapel"),
                ComplexElement("ans:dadosContratadoExecutante", TContratadoExecutanteMonitoramento)
                    .Getter("ContratadoExecutante"),
                ComplexElement("ans:dadosBeneficiario", TDadosBeneficiarioMonitoramento)
                    .Getter("Beneficiario"),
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

const TXmlBindingDeclaration& TDadosBeneficiarioMonitoramento() {
  static const TXmlBindingDeclaration declaration(
      "TDadosBeneficiarioMonitoramento", BindingFactory<TDadosBeneficiarioMonitoramentoBinding>,
      Sequence({ComplexElement("ans:identBeneficiario", TIdentificacaoBeneficiarioMonitoramento)
                    .Getter("IdentificacaoBeneficiario"),
                SimpleElement("ans:numeroRegistroPlano").Getter("NumeroRegistroPlano")}));
  return declaration;
}

const TXmlBindingDeclaration& TIdentificacaoBeneficiarioMonitoramento() {
  static const TXmlBindingDeclaration declaration(
      "TIdentificacaoBeneficiarioMonitoramento",
      BindingFactory<TIdentificacaoBeneficiarioMonitoramentoBinding>,
      Choice({SimpleElement("ans:numeroCartaoNacionalSaude").Getter("NumeroCartaoNacionalSaude"),
              ComplexElement("ans:dadosSemCartao", TDadosSemCartaoMonitoramento)
                  .Getter("DadosSemCartao")}));
  return declaration;
}

const TXmlBindingDeclaration& TDadosSemCartaoMonitoramento() {
  static const TXmlBindingDeclaration declaration(
      "TDadosSemCartaoMonitoramento", BindingFactory<TDadosSemCartaoMonitoramentoBinding<>>,
      Sequence({SimpleElement("ans:sexo").Getter("Sexo"),
                SimpleElement("ans:dataNascimento").Getter("DataNascimento"),
                SimpleElement("ans:municipioResidencia").Getter("MunicipioResidencia")}));
  return declaration;
}

// The guide has at most one diagnoses element, with up to four codes: the guide's list of
// diagnoses holds one item per code.
const TXmlBindingDeclaration& TDiagnosticosCID10() {
  static const TXmlBindingDeclaration declaration(
      "TDiagnosticosCID10", nullptr,
      Sequence(
          {ComplexElementList("ans:diagnoticoCID", TDiagnosticoCID).Getter("DiagnosticosCid10")}));
  return declaration;
}

const TXmlBindingDeclaration& TDiagnosticoCID() {
  static const TXmlBindingDeclaration declaration("TDiagnosticoCID",
                                                  BindingFactory<TDiagnosticoCidBinding>);
  return declaration;
}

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
           SimpleElement("ans:valorTotalTabelaPropria").Getter("ValorTotalTabelaPropria")}));
  return declaration;
}

const TXmlBindingDeclaration& TProcedimentoMonitoramento() {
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
  static const TXmlBindingDeclaration declaration(
      "TDenteRegiaoMonitoramento", BindingFactory<TDenteRegiaoBinding>,
      Choice({SimpleElement("ans:codDente").Getter("CodigoDente"),
              SimpleElement("ans:codRegiao").Getter("CodigoRegiao")}));
  return declaration;
}

}  // namespace v3_01_00

// ---- 3.02.00 ----

namespace v3_02_00 {

const TXmlBindingDeclaration& TMonitoramento() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_01_00::TMonitoramento(), {{"ans:Mensagem", TMensagemMonitoramento}});
  return declaration;
}

const TXmlBindingDeclaration& TMensagemMonitoramento() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_01_00::TMensagemMonitoramento(), {{"ans:operadoraParaANS", TOperadoraParaAns}});
  return declaration;
}

const TXmlBindingDeclaration& TOperadoraParaAns() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_01_00::TOperadoraParaAns(), {{"ans:guiaMonitoramento", TGuiaMonitoramento}});
  return declaration;
}

const TXmlBindingDeclaration& TGuiaMonitoramento() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_01_00::TGuiaMonitoramento(), {{"ans:procedimentos", TProcedimentoMonitoramento}});
  return declaration;
}

const TXmlBindingDeclaration& TProcedimentoMonitoramento() {
  static const TXmlBindingDeclaration declaration = WithInserted(
      WithMoved(v3_01_00::TProcedimentoMonitoramento(), "ans:valorInformado",
                "ans:quantidadeInformada"),
      {{"ans:CNPJFornecedor", ComplexElementList("ans:detalhePacote", TDetalhePacoteMonitoramento)
                                  .Getter("DetalhePacote")}});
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

}  // namespace v3_02_00

// ---- 3.03.00 ----

namespace v3_03_00 {

const TXmlBindingDeclaration& TMonitoramento() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_02_02::TMonitoramento(), {{"ans:Mensagem", TMensagemMonitoramento}});
  return declaration;
}

// The header and the message part (records sent by ANS to the operator) stay unbound.
const TXmlBindingDeclaration& TMonitoramentoQualidade() {
  static const TXmlBindingDeclaration declaration(
      "TMonitoramentoQualidade", BindingFactory<TMonitoramentoQualidadeBinding>,
      Sequence({ComplexElement("ans:epilogo", v3_03_00::TEpilogo).Getter("Epilogo")}));
  return declaration;
}

const TXmlBindingDeclaration& TMensagemMonitoramento() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_02_02::TMensagemMonitoramento(), {{"ans:operadoraParaANS", TOperadoraParaAns}});
  return declaration;
}

// The records of direct supply, other remuneration and pre-established value that join the
// guides here are not bound.
const TXmlBindingDeclaration& TOperadoraParaAns() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_02_02::TOperadoraParaAns(), {{"ans:guiaMonitoramento", TGuiaMonitoramento}});
  return declaration;
}

const TXmlBindingDeclaration& TGuiaMonitoramento() {
  static const TXmlBindingDeclaration declaration = Rebound(
      WithInserted(
          WithReplaced(v3_02_02::TGuiaMonitoramento(), "ans:indicadorEnvioPapel",
                       SimpleElement("ans:formaEnvio").Getter("FormaEnvio")),
          {{"ans:dadosContratadoExecutante", SimpleElement("ans:registroANSOperadoraIntermediaria")
                                                 .Getter("RegistroAnsOperadoraIntermediaria")},
           {"ans:identificacaoReembolso", SimpleElement("ans:identificacaoValorPreestabelecido")
                                              .Getter("IdentificacaoValorPreestabelecido")},
           {"ans:guiaSolicitacaoInternacao",
            SimpleElement("ans:numeroGuiaSPSADTPrincipal").Getter("NumeroGuiaSpSadtPrincipal")}}),
      {{"ans:diagnosticosCID10", TDiagnosticosCID10},
       {"ans:valoresGuia", TValoresGuiaMonitoramento},
       {"ans:procedimentos", TProcedimentoMonitoramento}});
  return declaration;
}

// The code element is spelt diagnosticoCID from this version on.
const TXmlBindingDeclaration& TDiagnosticosCID10() {
  static const TXmlBindingDeclaration declaration =
      WithContent(v3_02_02::TDiagnosticosCID10(),
                  Sequence({ComplexElementList("ans:diagnosticoCID", v3_02_02::TDiagnosticoCID)
                                .Getter("DiagnosticosCid10")}));
  return declaration;
}

const TXmlBindingDeclaration& TValoresGuiaMonitoramento() {
  static const TXmlBindingDeclaration declaration = WithInserted(
      v3_02_02::TValoresGuiaMonitoramento(),
      {{"ans:valorTotalTabelaPropria",
        SimpleElement("ans:valorTotalCoParticipacao").Getter("ValorTotalCoParticipacao")}});
  return declaration;
}

const TXmlBindingDeclaration& TProcedimentoMonitoramento() {
  static const TXmlBindingDeclaration declaration =
      WithInserted(v3_02_02::TProcedimentoMonitoramento(),
                   {{"ans:CNPJFornecedor",
                     SimpleElement("ans:valorCoParticipacao").Getter("ValorCoParticipacao")}});
  return declaration;
}

}  // namespace v3_03_00

// ---- 3.03.01 ----

namespace v3_03_01 {

const TXmlBindingDeclaration& TMonitoramento() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_03_00::TMonitoramento(), {{"ans:Mensagem", TMensagemMonitoramento}});
  return declaration;
}

const TXmlBindingDeclaration& TMensagemMonitoramento() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_03_00::TMensagemMonitoramento(), {{"ans:operadoraParaANS", TOperadoraParaAns}});
  return declaration;
}

const TXmlBindingDeclaration& TOperadoraParaAns() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_03_00::TOperadoraParaAns(), {{"ans:guiaMonitoramento", TGuiaMonitoramento}});
  return declaration;
}

const TXmlBindingDeclaration& TGuiaMonitoramento() {
  static const TXmlBindingDeclaration declaration = WithMoved(
      v3_03_00::TGuiaMonitoramento(), "ans:numeroGuiaSPSADTPrincipal", "ans:dataSolicitacao");
  return declaration;
}

}  // namespace v3_03_01

// ---- 3.03.03 ----

namespace v3_03_03 {

const TXmlBindingDeclaration& TMonitoramento() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_03_02::TMonitoramento(), {{"ans:Mensagem", TMensagemMonitoramento}});
  return declaration;
}

const TXmlBindingDeclaration& TMensagemMonitoramento() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_03_02::TMensagemMonitoramento(), {{"ans:operadoraParaANS", TOperadoraParaAns}});
  return declaration;
}

const TXmlBindingDeclaration& TOperadoraParaAns() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_03_02::TOperadoraParaAns(), {{"ans:guiaMonitoramento", TGuiaMonitoramento}});
  return declaration;
}

const TXmlBindingDeclaration& TGuiaMonitoramento() {
  static const TXmlBindingDeclaration declaration = WithInserted(
      v3_03_02::TGuiaMonitoramento(), {{"ans:registroANSOperadoraIntermediaria",
                                        SimpleElement("ans:tipoAtendimentoOperadoraIntermediaria")
                                            .Getter("TipoAtendimentoOperadoraIntermediaria")}});
  return declaration;
}

}  // namespace v3_03_03
}  // namespace vexa::tiss::binding
