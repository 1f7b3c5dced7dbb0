#include "tiss/bindings/v3_v4/TissV3_01_00.h"

#include "tiss/bindings/common/DeclarationPatches.h"
#include "tiss/bindings/common/GuiaPartBindings.h"
#include "tiss/bindings/v3_v4/GuiaBindings.h"
#include "tiss/bindings/v3_v4/Monitoramento3x.h"

namespace vexa::tiss::binding::v3_01_00 {
namespace {

using xml::BindingFactory;
using xml::Choice;
using xml::ComplexElement;
using xml::ComplexElementList;
using xml::Sequence;
using xml::SimpleElement;
using xml::SimpleElementList;

}  // namespace

const TArquivoTissClass& TArquivoTissV3_01_00() {
  // Quality monitoring does not exist in this version.
  static const TArquivoTissClass versionClass{
      "TArquivoTissV3_01_00",
      "3.01.00",
      "ans",
      {v3_01_00::TMensagemTiss, v3_01_00::TMonitoramento, nullptr}};
  return versionClass;
}

// ---- message, header and batch ----

const TXmlBindingDeclaration& TMensagemTiss() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_00_01::TMensagemTiss(), {{"ans:cabecalho", TCabecalhoMensagemTiss},
                                          {"ans:prestadorParaOperadora", TPrestadorParaOperadora}});
  return declaration;
}

// The signature left the header; the login still holds its place.
const TXmlBindingDeclaration& TCabecalhoMensagemTiss() {
  static const TXmlBindingDeclaration declaration = WithContent(
      v3_00_01::TCabecalhoMensagemTiss(),
      Sequence({ComplexElement("ans:identificacaoTransacao", v3_00_01::TIdentificacaoTransacao)
                    .Getter("IdentificacaoTransacao"),
                SimpleElement("ans:falhaNegocio"),
                ComplexElement("ans:origem", v3_00_01::TIdentificacaoPrestadorOuOperadora)
                    .Getter("Origem"),
                ComplexElement("ans:destino", v3_00_01::TIdentificacaoPrestadorOuOperadora)
                    .Getter("Destino"),
                SimpleElement("ans:versaoPadrao").Getter("Versao"),
                SimpleElement("ans:loginSenhaPrestador")}));
  return declaration;
}

const TXmlBindingDeclaration& TPrestadorParaOperadora() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_00_01::TPrestadorParaOperadora(), {{"ans:loteGuias", TLoteGuias}});
  return declaration;
}

const TXmlBindingDeclaration& TLoteGuias() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_00_01::TLoteGuias(), {{"ans:guiasTISS", TGuiasTiss}});
  return declaration;
}

// The fees guide is guiaHonorarios from this version on.
const TXmlBindingDeclaration& TGuiasTiss() {
  static const TXmlBindingDeclaration declaration = WithContent(
      v3_00_01::TGuiasTiss(),
      Choice(
          {ComplexElementList("ans:guiaConsulta", v3_00_01::TGuiaConsulta).Getter("GuiasConsulta"),
           ComplexElementList("ans:guiaSP-SADT", TGuiaSpSadt).Getter("GuiasSpSadt"),
           ComplexElementList("ans:guiaResumoInternacao", TGuiaResumoInternacao)
               .Getter("GuiasResumoInternacao"),
           ComplexElementList("ans:guiaHonorarios", TGuiaHonorarios).Getter("GuiasHonorarios"),
           ComplexElementList("ans:guiaOdonto", v3_00_01::TGuiaOdonto).Getter("GuiasOdonto")}));
  return declaration;
}

// ---- guides ----

const TXmlBindingDeclaration& TGuiaSpSadt() {
  static const TXmlBindingDeclaration declaration = Rebound(
      v3_00_01::TGuiaSpSadt(),
      {{"ans:dadosExecutante", TDadosExecutante}, {"ans:dadosAtendimento", TDadosAtendimento}});
  return declaration;
}

const TXmlBindingDeclaration& TGuiaResumoInternacao() {
  static const TXmlBindingDeclaration declaration = Rebound(
      v3_00_01::TGuiaResumoInternacao(), {{"ans:dadosSaidaInternacao", TDadosSaidaInternacao}});
  return declaration;
}

// The beneficiary is a group of its own; the authorisation still stands in the guide.
const TXmlBindingDeclaration& TGuiaHonorarios() {
  static const TXmlBindingDeclaration declaration = WithContent(
      v3_00_01::TGuiaHonorarios(),
      Sequence(
          {ComplexElement("ans:cabecalhoGuia", v3_00_01::TGuiaCabecalho).Getter("Cabecalho"),
           SimpleElement("ans:guiaSolicInternacao").Getter("GuiaSolicitacaoInternacao"),
           SimpleElement("ans:senha").Getter("DadosAutorizacao.Senha"),
           SimpleElement("ans:numeroGuiaOperadora").Getter("DadosAutorizacao.NumeroGuiaOperadora"),
           ComplexElement("ans:beneficiario", TDadosBeneficiarioHonorarios)
               .Getter("DadosBeneficiario"),
           ComplexElement("ans:localContratado", v3_00_01::TLocalContratado)
               .Getter("LocalContratado"),
           ComplexElement("ans:dadosContratadoExecutante",
                          v3_00_01::TContratadoExecutanteHonorarios)
               .Getter("ContratadoExecutante"),
           ComplexElement("ans:dadosInternacao", v3_00_01::TDadosInternacaoHonorarios)
               .Getter("DadosInternacao"),
           ComplexElement("ans:procedimentosRealizados", TProcedimentosRealizadosHonorarios)
               .Getter("ProcedimentosRealizados"),
           SimpleElement("ans:observacao").Getter("Observacao"),
           SimpleElement("ans:valorTotalHonorarios").Getter("ValorTotalHonorarios"),
           SimpleElement("ans:dataEmissaoGuia").Getter("DataEmissaoGuia")}));
  return declaration;
}

// ---- guide parts ----

// No card number of the national health system here.
const TXmlBindingDeclaration& TDadosBeneficiarioHonorarios() {
  static const TXmlBindingDeclaration declaration(
      "TDadosBeneficiarioHonorarios", BindingFactory<TDadosBeneficiarioBinding<>>,
      Sequence({SimpleElement("ans:numeroCarteira").Getter("NumeroCarteira"),
                SimpleElement("ans:nomeBeneficiario").Getter("NomeBeneficiario"),
                SimpleElement("ans:atendimentoRN").Getter("AtendimentoRN")}));
  return declaration;
}

const TXmlBindingDeclaration& TDadosExecutante() {
  static const TXmlBindingDeclaration declaration(
      "TDadosExecutante", BindingFactory<TDadosExecutanteBinding>,
      Sequence({ComplexElement("ans:contratadoExecutante", v3_00_01::TContratadoDados)
                    .Getter("ContratadoExecutante"),
                SimpleElement("ans:CNES").Getter("CNES")}));
  return declaration;
}

const TXmlBindingDeclaration& TDadosAtendimento() {
  static const TXmlBindingDeclaration declaration(
      "TDadosAtendimento", BindingFactory<TDadosAtendimentoBinding>,
      Sequence({SimpleElement("ans:tipoAtendimento").Getter("TipoAtendimento"),
                SimpleElement("ans:indicacaoAcidente").Getter("IndicacaoAcidente"),
                SimpleElement("ans:tipoConsulta").Getter("TipoConsulta"),
                SimpleElement("ans:motivoEncerramento").Getter("MotivoEncerramento")}));
  return declaration;
}

const TXmlBindingDeclaration& TDadosSaidaInternacao() {
  static const TXmlBindingDeclaration declaration(
      "TDadosSaidaInternacao", BindingFactory<TDadosSaidaInternacaoBinding>,
      Sequence({SimpleElementList("ans:diagnostico").Getter("Diagnosticos"),
                SimpleElement("ans:indicadorAcidente").Getter("IndicadorAcidente"),
                SimpleElement("ans:motivoEncerramento").Getter("MotivoEncerramento")}));
  return declaration;
}

const TXmlBindingDeclaration& TProcedimentosRealizadosHonorarios() {
  static const TXmlBindingDeclaration declaration(
      "TProcedimentosRealizadosHonorarios", BindingFactory<TProcedimentosExecutadosBinding>,
      Sequence({ComplexElementList("ans:procedimentoRealizado", TProcedimentoHonorarios)
                    .Getter("Procedimentos")}));
  return declaration;
}

// The procedure's professionals follow its values.
const TXmlBindingDeclaration& TProcedimentoHonorarios() {
  static const TXmlBindingDeclaration declaration(
      "TProcedimentoHonorarios", BindingFactory<TProcedimentoBinding>,
      Sequence({SimpleElement("ans:dataExecucao").Getter("DataExecucao"),
                SimpleElement("ans:horaInicial").Getter("HoraInicial"),
                SimpleElement("ans:horaFinal").Getter("HoraFinal"),
                ComplexElement("ans:procedimento", v3_00_01::TProcedimentoIdentificacao)
                    .Getter("Procedimento"),
                SimpleElement("ans:quantidadeExecutada").Getter("QuantidadeExecutada"),
                SimpleElement("ans:viaAcesso").Getter("ViaAcesso"),
                SimpleElement("ans:tecnicaUtilizada").Getter("TecnicaUtilizada"),
                SimpleElement("ans:reducaoAcrescimo").Getter("ReducaoAcrescimo"),
                SimpleElement("ans:valorUnitario").Getter("ValorUnitario"),
                SimpleElement("ans:valorTotal").Getter("ValorTotal"),
                ComplexElementList("ans:profissionais", TEquipeHonorarios).Getter("Equipe")}));
  return declaration;
}

// The professional's code stands in the element itself (codigoContratado), so CodigoProfissional
// is a placeholder over it; the occupation code is written CBO here.
const TXmlBindingDeclaration& TEquipeHonorarios() {
  static const TXmlBindingDeclaration declaration(
      "TEquipeHonorarios", BindingFactory<TEquipeBinding>,
      Sequence({SimpleElement("ans:grauParticipacao").Getter("GrauParticipacao"),
                SimpleElement("ans:codigoContratado")
                    .Getter("CodigoProfissional.CodigoPrestadorNaOperadora"),
                SimpleElement("ans:nomeProfissional").Getter("NomeProfissional"),
                SimpleElement("ans:conselhoProfissional").Getter("Conselho"),
                SimpleElement("ans:numeroConselhoProfissional").Getter("NumeroConselho"),
                SimpleElement("ans:UF").Getter("UF"), SimpleElement("ans:CBO").Getter("CBOS")}));
  return declaration;
}

}  // namespace vexa::tiss::binding::v3_01_00
