/*
 * Maps the XML elements of a TISS 3.00.00 message onto the model by means of declaration tables.
 * Each declaration function builds its table on the first call and then returns the same object.
 * The path starts at TArquivoTissV3_00_00, which names TMensagemTiss, and runs through the batch
 * to the guides and their parts; a parent refers to a child by passing the child's function. The
 * getter strings tie an element to a value of the binding class, and the compiler does not check
 * them. Small helpers build the content that declarations have in common.
 */
#include "tiss/bindings/v3_v4/TissV3_00_00.h"

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tiss/bindings/common/DeclarationTerms.h"
#include "tiss/bindings/common/GuiaBindings.h"
#include "tiss/bindings/common/MensagemBindings.h"
#include "tiss/bindings/common/ModelGetters.h"
#include "tiss/bindings/common/PartDeclarations.h"

namespace vexa::tiss::binding::v3_00_00 {
namespace {

using namespace declaration_terms;

// The elements that every executed procedure of this version starts with.
std::vector<TBindingContent> ProcedimentoParts() {
  // Each call returns a fresh vector, so a caller may extend it or move from it. TProcedimento and
  // TProcedimentoInternacao add their team after this list, and TProcedimentoHonorarioIndividual
  // puts an element before it, so a change here reaches all three.
  return {SimpleElement("ans:dataExecucao").Getter("DataExecucao"),
          SimpleElement("ans:horaInicial").Getter("HoraInicial"),
          SimpleElement("ans:horaFinal").Getter("HoraFinal"),
          ComplexElement("ans:procedimento", TProcedimentoIdentificacao).Getter("Procedimento"),
          SimpleElement("ans:quantidadeExecutada").Getter("QuantidadeExecutada"),
          SimpleElement("ans:viaAcesso").Getter("ViaAcesso"),
          SimpleElement("ans:tecnicaUtilizada").Getter("TecnicaUtilizada"),
          SimpleElement("ans:reducaoAcrescimo").Getter("ReducaoAcrescimo"),
          SimpleElement("ans:valorUnitario").Getter("ValorUnitario"),
          SimpleElement("ans:valorTotal").Getter("ValorTotal")};
}

// The beneficiary's elements of every guide part that binds them.
std::vector<TBindingContent> BeneficiarioParts() {
  // TGuiaHonorarios cannot use this list: there the name comes before atendimentoRN, numeroCNS is
  // absent and the getters carry the DadosBeneficiario prefix.
  return {SimpleElement("ans:numeroCarteira").Getter("NumeroCarteira"),
          SimpleElement("ans:atendimentoRN").Getter("AtendimentoRN"),
          SimpleElement("ans:nomeBeneficiario").Getter("NomeBeneficiario"),
          SimpleElement("ans:numeroCNS").Getter("NumeroCNS")};
}

// The contracted party's identification: one of three codes.
TBindingContent ContratadoIdentificacao() {
  // Returned as a single Choice so that it can stand as one entry of a Sequence, ahead of the
  // name. The getters are Cpf and Cnpj, while TIdentificacaoPrestador has CPF and CNPJ, so the two
  // choices are not interchangeable.
  return Choice(
      {SimpleElement("ans:codigoPrestadorNaOperadora").Getter("CodigoPrestadorNaOperadora"),
       SimpleElement("ans:cpfContratado").Getter("Cpf"),
       SimpleElement("ans:cnpjContratado").Getter("Cnpj")});
}

// A declaration of another name with the content and the implementation of base.
TXmlBindingDeclaration Renamed(std::string className, const TXmlBindingDeclaration& base) {
  // ContentList() is dereferenced without a check, so base must have been built with content. The
  // result is returned by value and is not const, which lets the caller change it before
  // publishing it.
  return TXmlBindingDeclaration(std::move(className), base.Factory(), *base.ContentList());
}

// Joins two content lists, the elements of second after those of first, so the argument order
// decides the element order. Ten common parts and one team list give eleven entries. If either
// list is empty, the result is the other one.
std::vector<TBindingContent> Concat(std::vector<TBindingContent> first,
                                    std::vector<TBindingContent> second) {
  // The move iterators let insert move the elements instead of copying them; second is not read
  // again afterwards.
  first.insert(first.end(), std::make_move_iterator(second.begin()),
               std::make_move_iterator(second.end()));
  return first;
}

}  // namespace

const TArquivoTissClass& TArquivoTissV3_00_00() {
  // Of the three entries in the inner braces only the first is set, so this version names
  // TMensagemTiss as a root and leaves the other two null. The element names below spell out the
  // same ans prefix in full.
  static const TArquivoTissClass versionClass{
      "TArquivoTissV3_00_00", "3.00.00", "ans", {TMensagemTiss, nullptr, nullptr}};
  return versionClass;
}

// ---- message, header and batch ----

const TXmlBindingDeclaration& TMensagemTiss() {
  // A function-local static is initialised once, even when several threads make the first call
  // together. The body is a Choice between the two directions, so a message gives an element for
  // one of these getters and none for the other. The epilogue follows in either case.
  static const TXmlBindingDeclaration declaration(
      "TMensagemTiss", BindingFactory<TMensagemTissBinding>,
      Sequence({ComplexElement("ans:cabecalho", TCabecalhoMensagemTiss).Getter("Cabecalho"),
                Choice({ComplexElement("ans:operadoraParaPrestador", TOperadoraParaPrestador)
                            .Getter("OperadoraParaPrestador"),
                        ComplexElement("ans:prestadorParaOperadora", TPrestadorParaOperadora)
                            .Getter("PrestadorParaOperadora")}),
                ComplexElement("ans:epilogo", TEpilogo).Getter("Epilogo")}));
  return declaration;
}

// The signature and the login are complex in the schema; declared only to hold their place.
const TXmlBindingDeclaration& TCabecalhoMensagemTiss() {
  // The three elements without a Getter have no model value tied to them here. Origem and Destino
  // share one declaration because either end can be a provider or an operator.
  static const TXmlBindingDeclaration declaration(
      "TCabecalhoMensagemTiss", BindingFactory<TCabecalhoMensagemTissBinding>,
      Sequence({ComplexElement("ans:identificacaoTransacao", TIdentificacaoTransacao)
                    .Getter("IdentificacaoTransacao"),
                SimpleElement("ans:falhaNegocio"),
                ComplexElement("ans:origem", TIdentificacaoPrestadorOuOperadora).Getter("Origem"),
                ComplexElement("ans:destino", TIdentificacaoPrestadorOuOperadora).Getter("Destino"),
                SimpleElement("ans:versaoPadrao").Getter("Versao"),
                SimpleElement("ans:assinaturaDigital"), SimpleElement("ans:loginSenhaPrestador")}));
  return declaration;
}

const TXmlBindingDeclaration& TIdentificacaoTransacao() {
  static const TXmlBindingDeclaration declaration(
      "TIdentificacaoTransacao", BindingFactory<TIdentificacaoTransacaoBinding>,
      Sequence({SimpleElement("ans:tipoTransacao").Getter("TipoTransacao"),
                SimpleElement("ans:sequencialTransacao").Getter("SequencialTransacao"),
                SimpleElement("ans:dataRegistroTransacao").Getter("DataRegistroTransacao"),
                SimpleElement("ans:horaRegistroTransacao").Getter("HoraRegistroTransacao")}));
  return declaration;
}

// The alternative that is present tells the kind of party: a provider comes as a nested element
// with its own code, an operator as the plain registroANS value.
const TXmlBindingDeclaration& TIdentificacaoPrestadorOuOperadora() {
  static const TXmlBindingDeclaration declaration(
      "TIdentificacaoPrestadorOuOperadora",
      BindingFactory<TIdentificacaoPrestadorOuOperadoraBinding>,
      Choice({ComplexElement("ans:identificacaoPrestador", TIdentificacaoPrestador)
                  .Getter("IdentificacaoPrestador"),
              SimpleElement("ans:registroANS").Getter("RegistroANS")}));
  return declaration;
}

// Only one of the three codes is expected, so whoever reads this part must be ready for two
// getters without a value.
const TXmlBindingDeclaration& TIdentificacaoPrestador() {
  static const TXmlBindingDeclaration declaration(
      "TIdentificacaoPrestador", BindingFactory<TIdentificacaoPrestadorBinding>,
      Choice(
          {SimpleElement("ans:CNPJ").Getter("CNPJ"), SimpleElement("ans:CPF").Getter("CPF"),
           SimpleElement("ans:codigoPrestadorNaOperadora").Getter("CodigoPrestadorNaOperadora")}));
  return declaration;
}

// Of the provider's messages only the batch of guides is bound.
const TXmlBindingDeclaration& TPrestadorParaOperadora() {
  // A Choice with one alternative: a provider's message of another kind matches nothing here, so
  // LoteGuias then has no element behind it.
  static const TXmlBindingDeclaration declaration(
      "TPrestadorParaOperadora", BindingFactory<TPrestadorParaOperadoraBinding>,
      Choice({ComplexElement("ans:loteGuias", TLoteGuias).Getter("LoteGuias")}));
  return declaration;
}

// Built without content: TMensagemTiss can name the element, but none of its children has a getter
// here.
const TXmlBindingDeclaration& TOperadoraParaPrestador() {
  static const TXmlBindingDeclaration declaration("TOperadoraParaPrestador",
                                                  BindingFactory<TOperadoraParaPrestadorBinding>);
  return declaration;
}

// guiasTISS is a single element; the repetition of guides starts one level lower, in TGuiasTiss.
const TXmlBindingDeclaration& TLoteGuias() {
  static const TXmlBindingDeclaration declaration(
      "TLoteGuias", BindingFactory<TLoteGuiasBinding>,
      Sequence({SimpleElement("ans:numeroLote").Getter("NumeroLote"),
                ComplexElement("ans:guiasTISS", TGuiasTiss).Getter("GuiasTiss")}));
  return declaration;
}

// Each branch of the Choice is a list, so a batch carries guides of one kind, repeated. Three
// guiaConsulta elements, for example, belong to GuiasConsulta, and the other four lists have no
// elements.
const TXmlBindingDeclaration& TGuiasTiss() {
  static const TXmlBindingDeclaration declaration(
      "TGuiasTiss", BindingFactory<TGuiasTissBinding>,
      Choice({ComplexElementList("ans:guiaConsulta", TGuiaConsulta).Getter("GuiasConsulta"),
              ComplexElementList("ans:guiaSP-SADT", TGuiaSpSadt).Getter("GuiasSpSadt"),
              ComplexElementList("ans:guiaResumoInternacao", TGuiaResumoInternacao)
                  .Getter("GuiasResumoInternacao"),
              ComplexElementList("ans:guiaHonorarioIndividual", TGuiaHonorarios)
                  .Getter("GuiasHonorarios"),
              ComplexElementList("ans:guiaOdonto", TGuiaOdonto).Getter("GuiasOdonto")}));
  return declaration;
}

// ---- the five guides ----

const TXmlBindingDeclaration& TGuiaConsulta() {
  // The header element is cabecalhoConsulta, but its declaration is the one that other guides use
  // under cabecalhoGuia. There is no authorisation part: numeroGuiaOperadora is bound to the guide
  // itself and not to DadosAutorizacao.
  static const TXmlBindingDeclaration declaration(
      "TGuiaConsulta", BindingFactory<TGuiaConsultaBinding>,
      Sequence(
          {ComplexElement("ans:cabecalhoConsulta", TGuiaCabecalho).Getter("Cabecalho"),
           SimpleElement("ans:numeroGuiaOperadora").Getter("NumeroGuiaOperadora"),
           ComplexElement("ans:dadosBeneficiario", TDadosBeneficiario).Getter("DadosBeneficiario"),
           ComplexElement("ans:contratadoExecutante", TContratadoExecutanteConsulta)
               .Getter("ContratadoExecutante"),
           ComplexElement("ans:profissionalExecutante", TProfissionalDados)
               .Getter("ProfissionalExecutante"),
           SimpleElement("ans:indicacaoAcidente").Getter("IndicacaoAcidente"),
           ComplexElement("ans:dadosAtendimento", TDadosAtendimentoConsulta)
               .Getter("DadosAtendimento"),
           SimpleElement("ans:observacao").Getter("Observacao")}));
  return declaration;
}

// The header has its own declaration because it also carries guiaPrincipal. Here outrasDespesas
// and observacao come before valorTotal, whereas in TGuiaResumoInternacao they come after it, so
// the ends of the two lists are not interchangeable.
const TXmlBindingDeclaration& TGuiaSpSadt() {
  static const TXmlBindingDeclaration declaration(
      "TGuiaSpSadt", BindingFactory<TGuiaSpSadtBinding>,
      Sequence(
          {ComplexElement("ans:cabecalhoGuia", TGuiaCabecalhoSpSadt).Getter("Cabecalho"),
           ComplexElement("ans:dadosAutorizacao", TDadosAutorizacao).Getter("DadosAutorizacao"),
           ComplexElement("ans:dadosBeneficiario", TDadosBeneficiario).Getter("DadosBeneficiario"),
           ComplexElement("ans:dadosSolicitante", TDadosSolicitante).Getter("DadosSolicitante"),
           ComplexElement("ans:dadosSolicitacao", TDadosSolicitacao).Getter("DadosSolicitacao"),
           ComplexElement("ans:dadosExecutante", TDadosExecutante).Getter("DadosExecutante"),
           ComplexElement("ans:dadosAtendimento", TDadosAtendimento).Getter("DadosAtendimento"),
           ComplexElement("ans:procedimentosExecutados", TProcedimentosExecutados)
               .Getter("ProcedimentosExecutados"),
           ComplexElement("ans:outrasDespesas", TOutrasDespesas).Getter("OutrasDespesas"),
           SimpleElement("ans:observacao").Getter("Observacao"),
           ComplexElement("ans:valorTotal", TValorTotal).Getter("ValorTotal")}));
  return declaration;
}

// Shares the declarations of the authorisation, beneficiary, expenses and totals with TGuiaSpSadt,
// so a change to one of those reaches both guides. The executant and the procedures have variants
// of their own, because their elements are nested differently.
const TXmlBindingDeclaration& TGuiaResumoInternacao() {
  static const TXmlBindingDeclaration declaration(
      "TGuiaResumoInternacao", BindingFactory<TGuiaResumoInternacaoBinding>,
      Sequence(
          {ComplexElement("ans:cabecalhoGuia", TGuiaCabecalho).Getter("Cabecalho"),
           SimpleElement("ans:numeroGuiaSolicitacaoInternacao")
               .Getter("NumeroGuiaSolicitacaoInternacao"),
           ComplexElement("ans:dadosAutorizacao", TDadosAutorizacao).Getter("DadosAutorizacao"),
           ComplexElement("ans:dadosBeneficiario", TDadosBeneficiario).Getter("DadosBeneficiario"),
           ComplexElement("ans:dadosExecutante", TDadosExecutanteResumoInternacao)
               .Getter("DadosExecutante"),
           ComplexElement("ans:dadosInternacao", TDadosInternacao).Getter("DadosInternacao"),
           ComplexElement("ans:dadosSaidaInternacao", TDadosSaidaInternacao)
               .Getter("DadosSaidaInternacao"),
           ComplexElement("ans:procedimentosExecutados", TProcedimentosExecutadosInternacao)
               .Getter("ProcedimentosExecutados"),
           ComplexElement("ans:valorTotal", TValorTotal).Getter("ValorTotal"),
           ComplexElement("ans:outrasDespesas", TOutrasDespesas).Getter("OutrasDespesas"),
           SimpleElement("ans:observacao").Getter("Observacao")}));
  return declaration;
}

// The authorisation and the beneficiary stand directly in the guide.
const TXmlBindingDeclaration& TGuiaHonorarios() {
  // A dotted getter places a flat element in a part of the model: ans:senha, a direct child of the
  // guide, becomes DadosAutorizacao.Senha, the name it also has when TDadosAutorizacao is nested
  // in a guide. The model's parts thus keep one shape while the XML layouts differ.
  static const TXmlBindingDeclaration declaration(
      "TGuiaHonorarios", BindingFactory<TGuiaHonorariosBinding>,
      Sequence(
          {ComplexElement("ans:cabecalhoGuia", TGuiaCabecalho).Getter("Cabecalho"),
           SimpleElement("ans:guiaSolicInternacao").Getter("GuiaSolicitacaoInternacao"),
           SimpleElement("ans:senha").Getter("DadosAutorizacao.Senha"),
           SimpleElement("ans:numeroGuiaOperadora").Getter("DadosAutorizacao.NumeroGuiaOperadora"),
           SimpleElement("ans:numeroCarteira").Getter("DadosBeneficiario.NumeroCarteira"),
           SimpleElement("ans:nomeBeneficiario").Getter("DadosBeneficiario.NomeBeneficiario"),
           SimpleElement("ans:atendimentoRN").Getter("DadosBeneficiario.AtendimentoRN"),
           ComplexElement("ans:localContratado", TLocalContratado).Getter("LocalContratado"),
           ComplexElement("ans:dadosContratadoExecutante", TContratadoExecutanteHonorarios)
               .Getter("ContratadoExecutante"),
           ComplexElement("ans:dadosInternacao", TDadosInternacaoHonorarios)
               .Getter("DadosInternacao"),
           ComplexElement("ans:procedimentosRealizados", TProcedimentosRealizados)
               .Getter("ProcedimentosRealizados"),
           SimpleElement("ans:observacao").Getter("Observacao"),
           SimpleElement("ans:valorTotalHonorarios").Getter("ValorTotalHonorarios"),
           SimpleElement("ans:dataEmissaoGuia").Getter("DataEmissaoGuia")}));
  return declaration;
}

// The header, the authorisation and part of the beneficiary stand directly in the guide.
const TXmlBindingDeclaration& TGuiaOdonto() {
  // DadosBeneficiario is fed from two levels: the nested element gives the four values of
  // BeneficiarioParts, and four dotted siblings add Plano, NomeEmpresa, NumeroTelefone and
  // NomeTitular. The two sets have no name in common. procedimentosExecutados is itself the
  // repeated element here, not a wrapper as in the SP-SADT guide, so two procedures are two such
  // elements.
  static const TXmlBindingDeclaration declaration(
      "TGuiaOdonto", BindingFactory<TGuiaOdontoBinding>,
      Sequence(
          {SimpleElement("ans:registroANS").Getter("Cabecalho.RegistroAns"),
           SimpleElement("ans:numeroGuiaPrestador").Getter("Cabecalho.NumeroGuiaPrestador"),
           SimpleElement("ans:numeroGuiaPrincipal").Getter("NumeroGuiaPrincipal"),
           SimpleElement("ans:dataAutorizacao").Getter("DadosAutorizacao.DataAutorizacao"),
           SimpleElement("ans:senhaAutorizacao").Getter("DadosAutorizacao.Senha"),
           SimpleElement("ans:validadeSenha").Getter("DadosAutorizacao.DataValidadeSenha"),
           SimpleElement("ans:numeroGuiaOperadora").Getter("DadosAutorizacao.NumeroGuiaOperadora"),
           ComplexElement("ans:dadosBeneficiario", TDadosBeneficiarioOdonto)
               .Getter("DadosBeneficiario"),
           SimpleElement("ans:planoBeneficiario").Getter("DadosBeneficiario.Plano"),
           SimpleElement("ans:nomeEmpresa").Getter("DadosBeneficiario.NomeEmpresa"),
           SimpleElement("ans:numeroTelefone").Getter("DadosBeneficiario.NumeroTelefone"),
           SimpleElement("ans:nomeTitular").Getter("DadosBeneficiario.NomeTitular"),
           ComplexElement("ans:dadosProfissionaisResponsaveis", TDadosProfissionaisResponsaveis)
               .Getter("ProfissionaisResponsaveis"),
           ComplexElementList("ans:procedimentosExecutados", TProcedimentoOdonto)
               .Getter("ProcedimentosExecutados"),
           SimpleElement("ans:dataTerminoTrat").Getter("DataTerminoTratamento"),
           SimpleElement("ans:tipoAtendimento").Getter("TipoAtendimento"),
           SimpleElement("ans:tipoFaturamento").Getter("TipoFaturamento"),
           SimpleElement("ans:qtdTotalUS").Getter("QuantidadeTotalUS"),
           SimpleElement("ans:valorTotalProc").Getter("ValorTotalProc"),
           SimpleElement("ans:valorTotalFranquia").Getter("ValorTotalFranquia"),
           SimpleElement("ans:observacao").Getter("Observacao"),
           ComplexElement("ans:odontoInicial", TSituacaoInicialOdonto).Getter("SituacaoInicial")}));
  return declaration;
}

// ---- guide headers, authorisation and beneficiary ----

const TXmlBindingDeclaration& TGuiaCabecalho() {
  // registroANS is bound as RegistroAns in a guide but as RegistroANS in the message header, so
  // the getter's spelling depends on the parent.
  static const TXmlBindingDeclaration declaration(
      "TGuiaCabecalho", BindingFactory<TGuiaCabecalhoBinding<>>,
      Sequence({SimpleElement("ans:registroANS").Getter("RegistroAns"),
                SimpleElement("ans:numeroGuiaPrestador").Getter("NumeroGuiaPrestador")}));
  return declaration;
}

// The first inner Sequence repeats the two elements of TGuiaCabecalho and the second adds
// guiaPrincipal. The elements are written out again, so a change to the common header has to be
// made in both places.
const TXmlBindingDeclaration& TGuiaCabecalhoSpSadt() {
  static const TXmlBindingDeclaration declaration(
      "TGuiaCabecalhoSpSadt", BindingFactory<TGuiaCabecalhoSpSadtBinding>,
      Sequence({Sequence({SimpleElement("ans:registroANS").Getter("RegistroAns"),
                          SimpleElement("ans:numeroGuiaPrestador").Getter("NumeroGuiaPrestador")}),
                Sequence({SimpleElement("ans:guiaPrincipal").Getter("GuiaPrincipal")})}));
  return declaration;
}

// The fees and dental guides use these getter names with a DadosAutorizacao prefix, so a name
// changed here must be changed there too.
const TXmlBindingDeclaration& TDadosAutorizacao() {
  static const TXmlBindingDeclaration declaration(
      "TDadosAutorizacao", BindingFactory<TDadosAutorizacaoBinding<>>,
      Sequence({SimpleElement("ans:numeroGuiaOperadora").Getter("NumeroGuiaOperadora"),
                SimpleElement("ans:dataAutorizacao").Getter("DataAutorizacao"),
                SimpleElement("ans:senha").Getter("Senha"),
                SimpleElement("ans:dataValidadeSenha").Getter("DataValidadeSenha")}));
  return declaration;
}

const TXmlBindingDeclaration& TDadosBeneficiario() {
  static const TXmlBindingDeclaration declaration("TDadosBeneficiario",
                                                  BindingFactory<TDadosBeneficiarioBinding<>>,
                                                  Sequence(BeneficiarioParts()));
  return declaration;
}

// The plan, company, telephone and holder stand in the guide.
const TXmlBindingDeclaration& TDadosBeneficiarioOdonto() {
  // The elements are those of TDadosBeneficiario; only the declaration's name and the binding
  // class differ.
  static const TXmlBindingDeclaration declaration("TDadosBeneficiarioOdonto",
                                                  BindingFactory<TDadosBeneficiarioOdontoBinding>,
                                                  Sequence(BeneficiarioParts()));
  return declaration;
}

// ---- contracted parties and professionals ----

const TXmlBindingDeclaration& TContratadoDados() {
  // The code is a nested Choice and the name follows it, so a party identified by CNPJ gives Cnpj
  // and Nome and no value for the other two codes.
  static const TXmlBindingDeclaration declaration(
      "TContratadoDados", BindingFactory<TContratadoDadosBinding<>>,
      Sequence({ContratadoIdentificacao(), SimpleElement("ans:nomeContratado").Getter("Nome")}));
  return declaration;
}

// The inner Sequence has the same content as TContratadoDados, with CNES added after it. All of it
// lies in one element, so the getters need no prefix, unlike those of TDadosExecutante.
const TXmlBindingDeclaration& TContratadoExecutanteConsulta() {
  static const TXmlBindingDeclaration declaration(
      "TContratadoExecutanteConsulta", BindingFactory<TContratadoExecutanteBinding>,
      Sequence({Sequence({ContratadoIdentificacao(),
                          SimpleElement("ans:nomeContratado").Getter("Nome")}),
                SimpleElement("ans:CNES").Getter("CNES")}));
  return declaration;
}

// The element names differ from the consultation's, but the getters agree with it for the code,
// the name and CNES. codigonaOperadora has a small n, while TCodigoLocalContratado has
// codigoNaOperadora; XML names are case-sensitive, so each must keep its spelling.
const TXmlBindingDeclaration& TContratadoExecutanteHonorarios() {
  static const TXmlBindingDeclaration declaration(
      "TContratadoExecutanteHonorarios", BindingFactory<TContratadoExecutanteHonorariosBinding>,
      Sequence({SimpleElement("ans:codigonaOperadora").Getter("CodigoPrestadorNaOperadora"),
                SimpleElement("ans:nomeContratadoExecutante").Getter("Nome"),
                SimpleElement("ans:cnesContratadoExecutante").Getter("CNES")}));
  return declaration;
}

// Has the binding class of the consultation's executant, so the same getter names apply.
// InlineGroup steps into codigoContratado without a getter of its own:
// codigoContratado/codigoNaOperadora is read as the location's CodigoPrestadorNaOperadora.
const TXmlBindingDeclaration& TLocalContratado() {
  static const TXmlBindingDeclaration declaration(
      "TLocalContratado", BindingFactory<TContratadoExecutanteBinding>,
      Sequence({InlineGroup("ans:codigoContratado", TCodigoLocalContratado),
                SimpleElement("ans:nomeContratado").Getter("Nome"),
                SimpleElement("ans:cnes").Getter("CNES")}));
  return declaration;
}

// A step of the location's code: its values are the location's.
const TXmlBindingDeclaration& TCodigoLocalContratado() {
  // The null factory means that this step has no binding object, which is why the parent takes it
  // with InlineGroup and not with ComplexElement.
  static const TXmlBindingDeclaration declaration(
      "TCodigoLocalContratado", nullptr,
      Choice({SimpleElement("ans:codigoNaOperadora").Getter("CodigoPrestadorNaOperadora"),
              SimpleElement("ans:cnpjLocalExecutante").Getter("Cnpj")}));
  return declaration;
}

const TXmlBindingDeclaration& TProfissionalDados() {
  static const TXmlBindingDeclaration declaration(
      "TProfissionalDados", BindingFactory<TProfissionalDadosBinding>,
      Sequence({SimpleElement("ans:nomeProfissional").Getter("Nome"),
                SimpleElement("ans:conselhoProfissional").Getter("Conselho"),
                SimpleElement("ans:numeroConselhoProfissional").Getter("NumeroConselho"),
                SimpleElement("ans:UF").Getter("UF"), SimpleElement("ans:CBOS").Getter("CBOS")}));
  return declaration;
}

// The contracted party and the professional both have a getter called Nome; nesting them as two
// parts keeps the names apart.
const TXmlBindingDeclaration& TDadosSolicitante() {
  static const TXmlBindingDeclaration declaration(
      "TDadosSolicitante", BindingFactory<TDadosSolicitanteBinding>,
      Sequence({ComplexElement("ans:contratadoSolicitante", TContratadoDados)
                    .Getter("ContratadoSolicitante"),
                ComplexElement("ans:profissionalSolicitante", TProfissionalDados)
                    .Getter("ProfissionalSolicitante")}));
  return declaration;
}

// The executant's code and name stand directly in the element, with no group of their own.
const TXmlBindingDeclaration& TDadosExecutante() {
  // The dotted getters put the flat code and name in ContratadoExecutante, where the nested
  // element of TDadosExecutanteResumoInternacao puts them too. The two declarations can therefore
  // share one binding class.
  static const TXmlBindingDeclaration declaration(
      "TDadosExecutante", BindingFactory<TDadosExecutanteBinding<>>,
      Sequence({SimpleElement("ans:codigonaOperadora")
                    .Getter("ContratadoExecutante.CodigoPrestadorNaOperadora"),
                SimpleElement("ans:nomeContratado").Getter("ContratadoExecutante.Nome"),
                SimpleElement("ans:CNES").Getter("CNES")}));
  return declaration;
}

// The nested party brings the whole choice of TContratadoDados, so a CPF or CNPJ can identify the
// executant here, whereas TDadosExecutante has only codigonaOperadora.
const TXmlBindingDeclaration& TDadosExecutanteResumoInternacao() {
  static const TXmlBindingDeclaration declaration(
      "TDadosExecutanteResumoInternacao", BindingFactory<TDadosExecutanteBinding<>>,
      Sequence({ComplexElement("ans:contratadoExecutante", TContratadoDados)
                    .Getter("ContratadoExecutante"),
                SimpleElement("ans:CNES").Getter("CNES")}));
  return declaration;
}

// ---- attendance, request and hospitalisation ----

const TXmlBindingDeclaration& TDadosAtendimentoConsulta() {
  static const TXmlBindingDeclaration declaration(
      "TDadosAtendimentoConsulta", BindingFactory<TDadosAtendimentoConsultaBinding>,
      Sequence({SimpleElement("ans:dataAtendimento").Getter("DataAtendimento"),
                SimpleElement("ans:tipoConsulta").Getter("TipoConsulta"),
                ComplexElement("ans:procedimento", TProcedimentoConsulta).Getter("Procedimento")}));
  return declaration;
}

// motivoSaida is bound as MotivoEncerramento, the getter that motivoSaidaInternacao has in
// TDadosSaidaInternacao. IndicacaoAcidente belongs to this part, while in a consultation it
// belongs to the guide.
const TXmlBindingDeclaration& TDadosAtendimento() {
  static const TXmlBindingDeclaration declaration(
      "TDadosAtendimento", BindingFactory<TDadosAtendimentoBinding>,
      Sequence({SimpleElement("ans:tipoAtendimento").Getter("TipoAtendimento"),
                SimpleElement("ans:indicacaoAcidente").Getter("IndicacaoAcidente"),
                SimpleElement("ans:tipoConsulta").Getter("TipoConsulta"),
                SimpleElement("ans:motivoSaida").Getter("MotivoEncerramento")}));
  return declaration;
}

// In the hospitalisation summary caraterAtendimento stands in TDadosInternacao instead, so code
// that handles both guides has two places to look.
const TXmlBindingDeclaration& TDadosSolicitacao() {
  static const TXmlBindingDeclaration declaration(
      "TDadosSolicitacao", BindingFactory<TDadosSolicitacaoBinding<>>,
      Sequence({SimpleElement("ans:dataSolicitacao").Getter("DataSolicitacao"),
                SimpleElement("ans:caraterAtendimento").Getter("CaraterAtendimento"),
                SimpleElement("ans:indicacaoClinica").Getter("IndicacaoClinica")}));
  return declaration;
}

// The billing period is four separate values, a date and a time for each end, and nothing here
// checks their order. declaracoes has a plural name but is the repeated element itself: each
// occurrence is one TDeclaracao.
const TXmlBindingDeclaration& TDadosInternacao() {
  static const TXmlBindingDeclaration declaration(
      "TDadosInternacao", BindingFactory<TDadosInternacaoBinding<>>,
      Sequence({SimpleElement("ans:caraterAtendimento").Getter("CaraterAtendimento"),
                SimpleElement("ans:tipoFaturamento").Getter("TipoFaturamento"),
                SimpleElement("ans:dataInicioFaturamento").Getter("DataInicioFaturamento"),
                SimpleElement("ans:horaInicioFaturamento").Getter("HoraInicioFaturamento"),
                SimpleElement("ans:dataFinalFaturamento").Getter("DataFinalFaturamento"),
                SimpleElement("ans:horaFinalFaturamento").Getter("HoraFinalFaturamento"),
                SimpleElement("ans:tipoInternacao").Getter("TipoInternacao"),
                SimpleElement("ans:regimeInternacao").Getter("RegimeInternacao"),
                ComplexElementList("ans:declaracoes", TDeclaracao).Getter("Declaracoes")}));
  return declaration;
}

const TXmlBindingDeclaration& TDeclaracao() {
  static const TXmlBindingDeclaration declaration(
      "TDeclaracao", BindingFactory<TDeclaracaoBinding>,
      Sequence({SimpleElement("ans:declaracaoNascido").Getter("DeclaracaoNascido"),
                SimpleElement("ans:diagnosticoObito").Getter("DiagnosticoObito"),
                SimpleElement("ans:declaracaoObito").Getter("DeclaracaoObito"),
                SimpleElement("ans:indicadorDORN").Getter("IndicadorDORN")}));
  return declaration;
}

// Only dates are bound, with no times. The end is DataFimFaturamento here and DataFinalFaturamento
// in TDadosInternacao, and the element names differ in the same way, so neither declaration can
// stand in for the other.
const TXmlBindingDeclaration& TDadosInternacaoHonorarios() {
  static const TXmlBindingDeclaration declaration(
      "TDadosInternacaoHonorarios", BindingFactory<TDadosInternacaoHonorariosBinding<>>,
      Sequence({SimpleElement("ans:dataInicioFaturamento").Getter("DataInicioFaturamento"),
                SimpleElement("ans:dataFimFaturamento").Getter("DataFimFaturamento")}));
  return declaration;
}

// diagnostico is a list of simple values, so its entries have no declaration of their own. The
// accident element is indicadorAcidente here but indicacaoAcidente in TDadosAtendimento, and the
// getters keep that difference.
const TXmlBindingDeclaration& TDadosSaidaInternacao() {
  static const TXmlBindingDeclaration declaration(
      "TDadosSaidaInternacao", BindingFactory<TDadosSaidaInternacaoBinding>,
      Sequence({SimpleElementList("ans:diagnostico").Getter("Diagnosticos"),
                SimpleElement("ans:indicadorAcidente").Getter("IndicadorAcidente"),
                SimpleElement("ans:motivoSaidaInternacao").Getter("MotivoEncerramento")}));
  return declaration;
}

// ---- procedures and teams ----

const TXmlBindingDeclaration& TProcedimentosExecutados() {
  // The wrapper occurs once and the repetition is inside it. TProcedimentosExecutadosInternacao is
  // derived from this table, so renaming procedimentoExecutado means changing the name in its
  // override as well.
  static const TXmlBindingDeclaration declaration(
      "TProcedimentosExecutados", BindingFactory<TProcedimentosExecutadosBinding>,
      Sequence({ComplexElementList("ans:procedimentoExecutado", TProcedimento)
                    .Getter("Procedimentos")}));
  return declaration;
}

// The hospitalisation summary's procedures name their team in identEquipe.
const TXmlBindingDeclaration& TProcedimentosExecutadosInternacao() {
  // The lambda, called on the spot, lets a const static be prepared in steps. The patch is made on
  // a local object inside the initialiser, so no caller can see the declaration before it is
  // complete.
  static const TXmlBindingDeclaration declaration = [] {
    TXmlBindingDeclaration patched =
        Renamed("TProcedimentosExecutadosInternacao", TProcedimentosExecutados());
    // Changes the class of the repeated element from TProcedimento to TProcedimentoInternacao,
    // while the getter stays Procedimentos. The name must be spelled as in
    // TProcedimentosExecutados, since it is what selects the element.
    patched.OverrideBindingClass("ans:procedimentoExecutado", TProcedimentoInternacao);
    return patched;
  }();
  return declaration;
}

// Has the binding class and the getter of TProcedimentosExecutados, so both are read as
// Procedimentos. A Renamed copy would not do, because the element itself has another name here,
// procedimentoRealizado.
const TXmlBindingDeclaration& TProcedimentosRealizados() {
  static const TXmlBindingDeclaration declaration(
      "TProcedimentosRealizados", BindingFactory<TProcedimentosExecutadosBinding>,
      Sequence({ComplexElementList("ans:procedimentoRealizado", TProcedimentoHonorarioIndividual)
                    .Getter("Procedimentos")}));
  return declaration;
}

// The team member stands directly in equipeSadt, so a procedure with two members has two
// equipeSadt elements after the ten shared parts.
const TXmlBindingDeclaration& TProcedimento() {
  static const TXmlBindingDeclaration declaration(
      "TProcedimento", BindingFactory<TProcedimentoBinding>,
      Sequence(Concat(ProcedimentoParts(),
                      {ComplexElementList("ans:equipeSadt", TEquipe).Getter("Equipe")})));
  return declaration;
}

// Differs from TProcedimento in the last entry alone. The binding class and the Equipe getter are
// the same, so code that walks a team need not know which of the two guides it came from.
const TXmlBindingDeclaration& TProcedimentoInternacao() {
  static const TXmlBindingDeclaration declaration(
      "TProcedimentoInternacao", BindingFactory<TProcedimentoBinding>,
      Sequence(
          Concat(ProcedimentoParts(),
                 {ComplexElementList("ans:identEquipe", TIdentificacaoEquipe).Getter("Equipe")})));
  return declaration;
}

// The fees guide's procedure, as the schema has it: the professional's part first and no team,
// so that its Equipe is the always-empty list (binding it as TProcedimento would offer a team
// element that no valid file holds).
const TXmlBindingDeclaration& TProcedimentoHonorarioIndividual() {
  // Concat gets its arguments in the opposite order from the other two procedures, which puts
  // grauParticipacao ahead of the ten shared parts. That element has no Getter, so its value is
  // not tied to the model.
  static const TXmlBindingDeclaration declaration(
      "TProcedimentoHonorarioIndividual", BindingFactory<TProcedimentoBinding>,
      Sequence(Concat({SimpleElement("ans:grauParticipacao")}, ProcedimentoParts())));
  return declaration;
}

// Serves both the executed procedures, through ProcedimentoParts, and the dental ones, through
// procSolic.
const TXmlBindingDeclaration& TProcedimentoIdentificacao() {
  static const TXmlBindingDeclaration declaration(
      "TProcedimentoIdentificacao", BindingFactory<TProcedimentoIdentificacaoBinding>,
      Sequence({SimpleElement("ans:codigoTabela").Getter("CodigoTabela"),
                SimpleElement("ans:codigoProcedimento").Getter("CodigoProcedimento"),
                SimpleElement("ans:descricaoProcedimento").Getter("DescricaoProcedimento")}));
  return declaration;
}

// The third element is the value, where TProcedimentoIdentificacao has the description, so a
// consultation offers no description of its procedure.
const TXmlBindingDeclaration& TProcedimentoConsulta() {
  static const TXmlBindingDeclaration declaration(
      "TProcedimentoConsulta", BindingFactory<TProcedimentoConsultaBinding>,
      Sequence({SimpleElement("ans:codigoTabela").Getter("CodigoTabela"),
                SimpleElement("ans:codigoProcedimento").Getter("CodigoProcedimento"),
                SimpleElement("ans:valorProcedimento").Getter("ValorProcedimento")}));
  return declaration;
}

// Used in two ways: as the list entry itself for equipeSadt, and inlined by TIdentificacaoEquipe.
// A change here therefore alters the teams of both guides.
const TXmlBindingDeclaration& TEquipe() {
  static const TXmlBindingDeclaration declaration(
      "TEquipe", BindingFactory<TEquipeBinding>,
      Sequence({SimpleElement("ans:grauPart").Getter("GrauParticipacao"),
                ComplexElement("ans:codProfissional", TEquipeProfissionalCodigo)
                    .Getter("CodigoProfissional"),
                SimpleElement("ans:nomeProf").Getter("NomeProfissional"),
                SimpleElement("ans:conselho").Getter("Conselho"),
                SimpleElement("ans:numeroConselhoProfissional").Getter("NumeroConselho"),
                SimpleElement("ans:UF").Getter("UF"), SimpleElement("ans:CBOS").Getter("CBOS")}));
  return declaration;
}

// A team member of the hospitalisation summary: the member's data one level down.
const TXmlBindingDeclaration& TIdentificacaoEquipe() {
  // InlineGroup leaves the middle step out of the getters:
  // identEquipe/identificacaoEquipe/grauPart is read as GrauParticipacao of the list entry, just
  // as equipeSadt/grauPart is.
  static const TXmlBindingDeclaration declaration(
      "TIdentificacaoEquipe", BindingFactory<TEquipeBinding>,
      Sequence({InlineGroup("ans:identificacaoEquipe", TEquipe)}));
  return declaration;
}

// The CPF getter is CpfContratado, whereas ContratadoIdentificacao binds the same element name as
// Cpf. There is no CNPJ alternative.
const TXmlBindingDeclaration& TEquipeProfissionalCodigo() {
  static const TXmlBindingDeclaration declaration(
      "TEquipeProfissionalCodigo", BindingFactory<TEquipeProfissionalCodigoBinding<>>,
      Choice({SimpleElement("ans:codigoPrestadorNaOperadora").Getter("CodigoPrestadorNaOperadora"),
              SimpleElement("ans:cpfContratado").Getter("CpfContratado")}));
  return declaration;
}

// ---- other expenses and totals ----

const TXmlBindingDeclaration& TOutrasDespesas() {
  static const TXmlBindingDeclaration declaration(
      "TOutrasDespesas", BindingFactory<TOutrasDespesasBinding>,
      Sequence({ComplexElementList("ans:despesa", TDespesa).Getter("Despesas")}));
  return declaration;
}

// servicosExecutados has a plural name but is bound as a single element, so each despesa has one
// DespesaExecutada and codigoDespesa applies to that one.
const TXmlBindingDeclaration& TDespesa() {
  static const TXmlBindingDeclaration declaration(
      "TDespesa", BindingFactory<TDespesaBinding>,
      Sequence({SimpleElement("ans:codigoDespesa").Getter("CodigoDespesa"),
                ComplexElement("ans:servicosExecutados", TDespesaExecutada)
                    .Getter("DespesaExecutada")}));
  return declaration;
}

// ProcedimentoParts does not fit here although many names agree: codigoTabela and
// codigoProcedimento stand directly in the element, not in a nested procedimento, and the
// description comes after the values.
const TXmlBindingDeclaration& TDespesaExecutada() {
  static const TXmlBindingDeclaration declaration(
      "TDespesaExecutada", BindingFactory<TDespesaExecutadaBinding>,
      Sequence({SimpleElement("ans:dataExecucao").Getter("DataExecucao"),
                SimpleElement("ans:horaInicial").Getter("HoraInicial"),
                SimpleElement("ans:horaFinal").Getter("HoraFinal"),
                SimpleElement("ans:codigoTabela").Getter("CodigoTabela"),
                SimpleElement("ans:codigoProcedimento").Getter("CodigoProcedimento"),
                SimpleElement("ans:quantidadeExecutada").Getter("QuantidadeExecutada"),
                SimpleElement("ans:unidadeMedida").Getter("UnidadeMedida"),
                SimpleElement("ans:reducaoAcrescimo").Getter("ReducaoAcrescimo"),
                SimpleElement("ans:valorUnitario").Getter("ValorUnitario"),
                SimpleElement("ans:valorTotal").Getter("ValorTotal"),
                SimpleElement("ans:descricaoProcedimento").Getter("DescricaoProcedimento"),
                SimpleElement("ans:registroANVISA").Getter("RegistroANVISA"),
                SimpleElement("ans:codigoRefFabricante").Getter("CodigoReferenciaFabricante"),
                SimpleElement("ans:autorizacaoFuncionamento").Getter("AutorizacaoFuncionamento")}));
  return declaration;
}

// valorDiarias as the later schemas (3.00.01 on) spell it; the 3.00.00 schema writes it with an
// accented a, so a file that follows it exactly gives no node for ValorDiarias.
const TXmlBindingDeclaration& TValorTotal() {
  // In a guide valorTotal is this complex element, while in a procedure or an expense the same
  // name is a simple value; the parent's table decides which applies. valorTotalGeral is read like
  // the other seven amounts, and nothing here adds them up.
  static const TXmlBindingDeclaration declaration(
      "TValorTotal", BindingFactory<TValorTotalBinding>,
      Sequence({SimpleElement("ans:valorProcedimentos").Getter("ValorProcedimentos"),
                SimpleElement("ans:valorDiarias").Getter("ValorDiarias"),
                SimpleElement("ans:valorTaxasAlugueis").Getter("ValorTaxasAlugueis"),
                SimpleElement("ans:valorMateriais").Getter("ValorMateriais"),
                SimpleElement("ans:valorMedicamentos").Getter("ValorMedicamentos"),
                SimpleElement("ans:valorOPME").Getter("ValorOPME"),
                SimpleElement("ans:valorGasesMedicinais").Getter("ValorGasesMedicinais"),
                SimpleElement("ans:valorTotalGeral").Getter("ValorTotalGeral")}));
  return declaration;
}

// ---- dental parts ----

const TXmlBindingDeclaration& TDadosProfissionaisResponsaveis() {
  // One flat part describes a requester and two executants, told apart by the endings of the
  // names: four values for Solic, five for Exec and four for Exec2. The sets differ: the first
  // executant has a code and CNES but no CBOS, the second has CBOS but neither of those.
  static const TXmlBindingDeclaration declaration(
      "TDadosProfissionaisResponsaveis", BindingFactory<TDadosProfissionaisResponsaveisBinding<>>,
      Sequence({SimpleElement("ans:nomeProfSolic").Getter("NomeProfissionalSolicitante"),
                SimpleElement("ans:croSolic").Getter("CroSolicitante"),
                SimpleElement("ans:ufSolic").Getter("UfSolicitante"),
                SimpleElement("ans:cbosSolic").Getter("CbosSolicitante"),
                SimpleElement("ans:codigoProfExec").Getter("CodigoProfissionalExecutante"),
                SimpleElement("ans:nomeProfExec").Getter("NomeProfissionalExecutante"),
                SimpleElement("ans:croExec").Getter("CroExecutante"),
                SimpleElement("ans:ufExec").Getter("UfExecutante"),
                SimpleElement("ans:cnesExec").Getter("CnesExecutante"),
                SimpleElement("ans:nomeProfExec2").Getter("NomeProfissionalExecutante2"),
                SimpleElement("ans:croExec2").Getter("CroExecutante2"),
                SimpleElement("ans:ufExec2").Getter("UfExecutante2"),
                SimpleElement("ans:cbosExec2").Getter("CbosExecutante2")}));
  return declaration;
}

// Takes nothing from ProcedimentoParts: the identification is under procSolic with the getter
// ProcedimentoSolicitado, and the amounts have short element names of their own, such as qtdProc
// for QuantidadeProcedimento.
const TXmlBindingDeclaration& TProcedimentoOdonto() {
  static const TXmlBindingDeclaration declaration(
      "TProcedimentoOdonto", BindingFactory<TProcedimentoOdontoBinding>,
      Sequence({ComplexElement("ans:procSolic", TProcedimentoIdentificacao)
                    .Getter("ProcedimentoSolicitado"),
                ComplexElement("ans:denteRegiao", TDenteRegiao).Getter("DenteRegiao"),
                SimpleElement("ans:denteFace").Getter("DenteFace"),
                SimpleElement("ans:qtdProc").Getter("QuantidadeProcedimento"),
                SimpleElement("ans:qtdUS").Getter("QuantidadeUS"),
                SimpleElement("ans:valorProc").Getter("ValorProcedimento"),
                SimpleElement("ans:valorFranquia").Getter("ValorFanquia"),
                SimpleElement("ans:autorizado").Getter("Autorizado"),
                SimpleElement("ans:dataRealizacao").Getter("DataRealizacao")}));
  return declaration;
}

// NumeroGuiaOperadora is this part's own value. The guide has an element of the same name, but
// binds it as DadosAutorizacao.NumeroGuiaOperadora, so the two stay separate.
const TXmlBindingDeclaration& TSituacaoInicialOdonto() {
  static const TXmlBindingDeclaration declaration(
      "TSituacaoInicialOdonto", BindingFactory<TSituacaoInicialOdontoBinding<>>,
      Sequence({SimpleElement("ans:numeroGuiaAnexo").Getter("NumeroGuiaAnexo"),
                SimpleElement("ans:numeroGuiaReferenciada").Getter("NumeroGuiaReferenciada"),
                SimpleElement("ans:numeroGuiaOperadora").Getter("NumeroGuiaOperadora"),
                InlineGroup("ans:ct_situacaoInicial", TCtSituacaoInicialOdonto)}));
  return declaration;
}

// Steps of the initial situation: their values are the situation's.
const TXmlBindingDeclaration& TCtSituacaoInicialOdonto() {
  // Two steps without an object lie between the situation and its teeth:
  // odontoInicial/ct_situacaoInicial/situacaoClinica/dentes is read as SituacaoClinicaDentes of
  // the initial situation. Observacao here is the situation's and not the guide's.
  static const TXmlBindingDeclaration declaration(
      "TCtSituacaoInicialOdonto", nullptr,
      Sequence({InlineGroup("ans:situacaoClinica", TSituacaoClinicaOdonto),
                SimpleElement("ans:doencaPeriodontal").Getter("DoencaoPeriodontal"),
                SimpleElement("ans:alteracaoTecidoMole").Getter("AlteracaoTecidoMole"),
                SimpleElement("ans:observacao").Getter("Observacao")}));
  return declaration;
}

// The null factory goes with the InlineGroup in TCtSituacaoInicialOdonto: the list belongs to the
// object above. dentes is the repeated element, so five teeth are five dentes elements.
const TXmlBindingDeclaration& TSituacaoClinicaOdonto() {
  static const TXmlBindingDeclaration declaration(
      "TSituacaoClinicaOdonto", nullptr,
      Sequence({ComplexElementList("ans:dentes", TSituacaoClinicaDente)
                    .Getter("SituacaoClinicaDentes")}));
  return declaration;
}

// Has a factory, unlike the two steps above it, because each tooth is an entry of its own whose
// two values belong together.
const TXmlBindingDeclaration& TSituacaoClinicaDente() {
  static const TXmlBindingDeclaration declaration(
      "TSituacaoClinicaDente", BindingFactory<TSituacaoClinicaDenteBinding>,
      Sequence({SimpleElement("ans:elementoDentario").Getter("ElementoDentario"),
                SimpleElement("ans:condicaoClinica").Getter("CondicaoClinica")}));
  return declaration;
}

}  // namespace vexa::tiss::binding::v3_00_00
