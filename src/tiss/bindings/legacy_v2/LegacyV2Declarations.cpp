/*
 * Declares the whole message tree, from the root down to the values of the five guides, as tables
 * that join element names to getter names and binding classes. One class template holds the tree,
 * and its shape argument supplies the prefix, the calendar classes and two switches for parts that
 * differ between versions. Each declaration is a static built at its first call. Children are
 * mostly passed as functions and not called, so building a parent does not build the tree below
 * it. Sequence lists elements in file order, and Choice lists alternatives.
 */
#include "tiss/bindings/legacy_v2/LegacyV2Declarations.h"

#include <string>
#include <utility>
#include <vector>

#include "tiss/bindings/common/DeclarationTerms.h"
#include "tiss/bindings/common/GuiaBindings.h"
#include "tiss/bindings/common/GuiaPartBindings.h"
#include "tiss/bindings/common/MensagemBindings.h"
#include "tiss/bindings/common/ModelGetters.h"
#include "tiss/bindings/legacy_v2/LegacyGuiaBindings.h"

namespace vexa::tiss::binding::legacy_v2 {
namespace {

using namespace declaration_terms;

// The declarations of one shape. A value that the model reads from another binding than the
// one its element belongs to is named "<role>.<getter>" (ModelGetters.h); the groups that no
// model interface presents are inline groups of the binding whose values they hold.
template <class TShape>
struct TDeclarations {
  using D = TXmlBindingDeclaration;

  // The element name with the shape's prefix.
  static std::string N(std::string_view localName) {
    // The prefix is joined to the name as text, so callers pass local names without a colon.
    return std::string(TShape::Prefix) + ":" + std::string(localName);
  }
  // Left without a getter, the element is declared for its position, but no model value is read
  // from it under a name.
  static TBindingContent Simple(std::string_view localName, std::string getter = {}) {
    return TextOnly(localName, xml::TXmlTagNodeBinding, std::move(getter));
  }
  // Elements of the schema's date (st_data), time (st_hora) and date-time (st_dataHora) types.
  static TBindingContent Data(std::string_view localName, std::string getter = {}) {
    // The class comes from the shape, so one declaration serves versions that write dates in
    // different forms.
    return TextOnly(localName, TShape::Data, std::move(getter));
  }
  static TBindingContent Hora(std::string_view localName, std::string getter = {}) {
    return TextOnly(localName, TShape::Hora, std::move(getter));
  }
  // Its class must be able to give a date and a time from one text, because the summary guide
  // reads both from the same element.
  static TBindingContent DataHora(std::string_view localName, std::string getter = {}) {
    return TextOnly(localName, TShape::DataHora, std::move(getter));
  }
  static TBindingContent TextOnly(std::string_view localName, xml::TXmlBindingClass bindingClass,
                                  std::string getter) {
    TBindingContent element = SimpleElement(N(localName), bindingClass);
    // An empty getter means none: the element is returned as it is, so that no getter with an
    // empty name is declared.
    return getter.empty() ? element : std::move(element).Getter(std::move(getter));
  }
  // The getter is required here. A group that no getter reads has to be declared with
  // ComplexElement directly, as TIdentificacaoPrestadorEquipe does.
  static TBindingContent Complex(std::string_view localName, xml::TXmlBindingClass bindingClass,
                                 std::string getter) {
    return ComplexElement(N(localName), bindingClass).Getter(std::move(getter));
  }
  // For an element that may repeat; the getter names the whole list and not one item.
  static TBindingContent ComplexList(std::string_view localName, xml::TXmlBindingClass bindingClass,
                                     std::string getter) {
    return ComplexElementList(N(localName), bindingClass).Getter(std::move(getter));
  }
  // The group is a level of the file but not of the model: its getters belong to the enclosing
  // binding. The declarations used this way therefore have nullptr in the place of a binding
  // factory.
  static TBindingContent Inline(std::string_view localName, xml::TXmlBindingClass bindingClass) {
    return InlineGroup(N(localName), bindingClass);
  }

  // A provider's identification: its CNPJ, its CPF (spelt cpfName) or its code at the operator,
  // each read by the getter of the same role with getterPrefix before it.
  static TBindingContent Identificacao(std::string_view cpfName, const std::string& getterPrefix,
                                       std::string_view cnpj, std::string_view cpf) {
    // The prefix must bring its own dot: "ContratadoExecutante." with "Cnpj" gives
    // ContratadoExecutante.Cnpj, and an empty prefix leaves Cnpj. The getter names are arguments
    // because the message header's provider uses CNPJ and CPF where the contracted parties use
    // Cnpj and Cpf.
    return Choice(
        {Simple("CNPJ", getterPrefix + std::string(cnpj)),
         Simple(cpfName, getterPrefix + std::string(cpf)),
         Simple("codigoPrestadorNaOperadora", getterPrefix + "CodigoPrestadorNaOperadora")});
  }

  // Each call builds a new list, so the two beneficiary declarations that use it share no content
  // object. A change here reaches both of them, but not the dental beneficiary, which lists its
  // own elements.
  static std::vector<TBindingContent> BeneficiarioParts() {
    return {Simple("numeroCarteira", "NumeroCarteira"),
            Simple("nomeBeneficiario", "NomeBeneficiario"), Simple("numeroCNS", "NumeroCNS")};
  }

  // The paying operator of a guide header: its registration directly (2.01.03) or the paying
  // source's group (2.02.x).
  static TBindingContent FontePagadora() {
    // Both branches end in the getter RegistroAns, so the header binding reads the registration
    // alike whether it stands directly in the header or one level down.
    if constexpr (TShape::FontePagadora) {
      return Inline("identificacaoFontePagadora", TIdentificacaoFontePagadora);
    } else {
      return Simple("registroANS", "RegistroAns");
    }
  }

  // The four parts of the consultation, summary, fees and SP/SADT guide headers.
  static TBindingContent CabecalhoParts() {
    // The operator's number is declared under the constant that the consultation guide and the
    // authorisation bindings ask the header for. Both sides must use that constant, or those
    // getters would find no element.
    return Sequence({FontePagadora(), Data("dataEmissaoGuia", "DataEmissaoGuia"),
                     Simple("numeroGuiaPrestador", "NumeroGuiaPrestador"),
                     Simple("numeroGuiaOperadora", std::string(kNumeroGuiaOperadora))});
  }

  // ---- message, header and batch ----

  static const D& TMensagemTiss() {
    // Each shape has its own instance of this static, because it belongs to a member of the class
    // template. The body between header and epilogue is one of the two directions.
    static const D declaration(
        "TMensagemTiss", BindingFactory<TMensagemTissBinding>,
        Sequence({Complex("cabecalho", TCabecalhoMensagemTiss, "Cabecalho"),
                  Choice({Complex("operadoraParaPrestador", TOperadoraParaPrestador,
                                  "OperadoraParaPrestador"),
                          Complex("prestadorParaOperadora", TPrestadorParaOperadora,
                                  "PrestadorParaOperadora")}),
                  Complex("epilogo", TEpilogo, "Epilogo")}));
    return declaration;
  }

  // The business failure and the generating software are complex in the schema; declared only
  // to hold their place.
  static const D& TCabecalhoMensagemTiss() {
    // A lambda builds the list because one part depends on the shape, which a braced list cannot
    // express. It runs once, when the static is initialised.
    static const D declaration = [] {
      std::vector<TBindingContent> parts{
          Complex("identificacaoTransacao", TIdentificacaoTransacao, "IdentificacaoTransacao"),
          Simple("falhaNegocio"), Complex("origem", TIdentificacaoPrestadorOuOperadora, "Origem"),
          Complex("destino", TIdentificacaoPrestadorOuOperadora, "Destino"),
          Simple("versaoPadrao", "Versao")};
      // Appended after the version, so the software group is the header's last element in the
      // shapes that have it.
      if constexpr (TShape::SoftwareGerador)
        parts.push_back(Simple("identificacaoSoftwareGerador"));
      return D("TCabecalhoMensagemTiss", BindingFactory<TCabecalhoMensagemTissBinding>,
               Sequence(std::move(parts)));
    }();
    return declaration;
  }

  // Date and time are two elements here, so each has its own calendar class and writing one does
  // not touch the other.
  static const D& TIdentificacaoTransacao() {
    static const D declaration("TIdentificacaoTransacao",
                               BindingFactory<TIdentificacaoTransacaoBinding>,
                               Sequence({Simple("tipoTransacao", "TipoTransacao"),
                                         Simple("sequencialTransacao", "SequencialTransacao"),
                                         Data("dataRegistroTransacao", "DataRegistroTransacao"),
                                         Hora("horaRegistroTransacao", "HoraRegistroTransacao")}));
    return declaration;
  }

  // The schema names the provider's identification codigoPrestadorNaOperadora, like the code
  // inside it.
  static const D& TIdentificacaoPrestadorOuOperadora() {
    static const D declaration("TIdentificacaoPrestadorOuOperadora",
                               BindingFactory<TIdentificacaoPrestadorOuOperadoraBinding>,
                               Choice({Complex("codigoPrestadorNaOperadora",
                                               TIdentificacaoPrestador, "IdentificacaoPrestador"),
                                       Simple("registroANS", "RegistroANS")}));
    return declaration;
  }

  // The empty prefix makes CNPJ, CPF and CodigoPrestadorNaOperadora values of this binding itself.
  static const D& TIdentificacaoPrestador() {
    static const D declaration("TIdentificacaoPrestador",
                               BindingFactory<TIdentificacaoPrestadorBinding>,
                               Identificacao("CPF", "", "CNPJ", "CPF"));
    return declaration;
  }

  // Declared without content: the direction can be told apart in the message, but no element
  // inside it is mapped to a getter.
  static const D& TOperadoraParaPrestador() {
    static const D declaration("TOperadoraParaPrestador",
                               BindingFactory<TOperadoraParaPrestadorBinding>);
    return declaration;
  }

  // Of the provider's messages only the batch of guides is bound.
  static const D& TPrestadorParaOperadora() {
    static const D declaration("TPrestadorParaOperadora",
                               BindingFactory<TPrestadorParaOperadoraBinding>,
                               Choice({Complex("loteGuias", TLoteGuias, "LoteGuias")}));
    return declaration;
  }

  // The batch number comes first, then the group that TGuiasTiss binds; the guides are reached
  // through GuiasTiss and not from the batch directly.
  static const D& TLoteGuias() {
    static const D declaration(
        "TLoteGuias", BindingFactory<TLoteGuiasBinding>,
        Sequence({Simple("numeroLote", "NumeroLote"), Complex("guias", TGuiasTiss, "GuiasTiss")}));
    return declaration;
  }

  // The guide lists stand one level down, in the billing guides' group.
  static const D& TGuiasTiss() {
    static const D declaration("TGuiasTiss", BindingFactory<TGuiasTissBinding>,
                               Choice({Inline("guiaFaturamento", TGuiaFaturamento)}));
    return declaration;
  }

  // As an alternative of lists, a batch carries guides of one kind, and the list getters of the
  // other kinds find no elements. The getter names are those of TGuiasTissBinding, because this
  // group is inline there.
  static const D& TGuiaFaturamento() {
    static const D declaration(
        "TGuiaFaturamento", nullptr,
        Choice({ComplexList("guiaConsulta", TGuiaConsulta, "GuiasConsulta"),
                ComplexList("guiaSP_SADT", TGuiaSpSadt, "GuiasSpSadt"),
                ComplexList("guiaResumoInternacao", TGuiaResumoInternacao, "GuiasResumoInternacao"),
                ComplexList("guiaHonorarioIndividual", TGuiaHonorarios, "GuiasHonorarios"),
                ComplexList("guiaOdontologia", TGuiaOdonto, "GuiasOdonto")}));
    return declaration;
  }

  // The one value is the same as in the shared epilogue declaration, but the element takes the
  // shape's prefix instead of a fixed one.
  static const D& TEpilogo() {
    static const D declaration("TEpilogo", BindingFactory<TEpilogoBinding>,
                               Sequence({Simple("hash", "Hash")}));
    return declaration;
  }

  // ---- the five guides ----

  static const D& TGuiaConsulta() {
    // The diagnosis group is inline, so its accident indicator is read as a value of the guide
    // itself. The operator's guide number has no element here; the binding class fetches it from
    // Cabecalho.
    static const D declaration(
        "TGuiaConsulta", BindingFactory<TGuiaConsultaV2Binding>,
        Sequence({Complex("identificacaoGuia", TGuiaCabecalho, "Cabecalho"),
                  Complex("beneficiario", TDadosBeneficiario, "DadosBeneficiario"),
                  Complex("dadosContratado", TContratadoExecutante, "ContratadoExecutante"),
                  Complex("profissionalExecutante", TProfissionalDados, "ProfissionalExecutante"),
                  Inline("hipoteseDiagnostica", TDiagnosticoAtendimento),
                  Complex("dadosAtendimento", TDadosAtendimentoConsulta, "DadosAtendimento"),
                  Simple("observacao", "Observacao")}));
    return declaration;
  }

  // The request data and the kind of attendance stand directly in the guide.
  static const D& TGuiaSpSadt() {
    // A dotted getter serves another role than the guide: caraterAtendimento stands in the guide
    // but is read as CaraterAtendimento of DadosSolicitacao. The same holds for tipoAtendimento,
    // which stands outside the group bound as DadosAtendimento, and for the main guide's number,
    // which stands beside the header. The elements dataHoraAtendimento and tipoSaida have no
    // getter and only keep their positions.
    static const D declaration(
        "TGuiaSpSadt", BindingFactory<TGuiaSpSadtBinding>,
        Sequence({Complex("identificacaoGuiaSADTSP", TGuiaCabecalhoSpSadt, "Cabecalho"),
                  Simple("numeroGuiaPrincipal", "Cabecalho.GuiaPrincipal"),
                  Complex("dadosAutorizacao", TDadosAutorizacao, "DadosAutorizacao"),
                  Complex("dadosBeneficiario", TDadosBeneficiario, "DadosBeneficiario"),
                  Complex("dadosSolicitante", TDadosSolicitante, "DadosSolicitante"),
                  Complex("prestadorExecutante", TDadosExecutante, "DadosExecutante"),
                  Simple("indicacaoClinica", "DadosSolicitacao.IndicacaoClinica"),
                  Simple("caraterAtendimento", "DadosSolicitacao.CaraterAtendimento"),
                  DataHora("dataHoraAtendimento"),
                  Complex("diagnosticoAtendimento", TDadosAtendimento, "DadosAtendimento"),
                  Simple("tipoSaida"),
                  Simple("tipoAtendimento", "DadosAtendimento.TipoAtendimento"),
                  Complex("procedimentosRealizados", TProcedimentosExecutados,
                          "ProcedimentosExecutados"),
                  Complex("outrasDespesas", TOutrasDespesas, "OutrasDespesas"),
                  Inline("OPMUtilizada", TOPMUtilizada),
                  Complex("valorTotal", TValorTotal, "ValorTotal"),
                  Simple("observacao", "Observacao")}));
    return declaration;
  }

  // The hospitalisation data stand directly in the guide.
  static const D& TGuiaResumoInternacao() {
    // The names that start with DadosInternacao are read by the adapter that
    // TGuiaResumoInternacaoV2Binding lays over the guide. Its two DataHora elements each serve two
    // getters: dataHoraInternacao gives the start date and, through TDadosInternacaoV2, the start
    // time under the same name. Splitting or renaming them needs a matching change in that class.
    static const D declaration(
        "TGuiaResumoInternacao", BindingFactory<TGuiaResumoInternacaoV2Binding>,
        Sequence(
            {Complex("identificacaoGuiaInternacao", TGuiaCabecalho, "Cabecalho"),
             Simple("numeroGuiaSolicitacao", "NumeroGuiaSolicitacaoInternacao"),
             Complex("dadosBeneficiario", TDadosBeneficiario, "DadosBeneficiario"),
             Complex("identificacaoExecutante", TDadosExecutante, "DadosExecutante"),
             Complex("dadosAutorizacao", TDadosAutorizacao, "DadosAutorizacao"),
             Simple("caraterInternacao", "DadosInternacao.CaraterAtendimento"),
             Simple("acomodacao"),
             DataHora("dataHoraInternacao", "DadosInternacao.DataInicioFaturamento"),
             DataHora("dataHoraSaidaInternacao", "DadosInternacao.DataFinalFaturamento"),
             Simple("tipoInternacao", "DadosInternacao.TipoInternacao"),
             Simple("regimeInternacao", "DadosInternacao.RegimeInternacao"),
             Complex("diagnosticosSaidaInternacao", TDadosSaidaInternacao, "DadosSaidaInternacao"),
             Complex("procedimentosRealizados", TProcedimentosExecutados,
                     "ProcedimentosExecutados"),
             Inline("OPMUtilizadas", TOPMUtilizada),
             Complex("outrasDespesas", TOutrasDespesas, "OutrasDespesas"),
             Simple("tipoFaturamento", "DadosInternacao.TipoFaturamento"),
             Complex("valorTotal", TValorTotal, "ValorTotal"),
             Simple("observacao", "Observacao")}));
    return declaration;
  }

  // The same contracted-party class binds the place of service and the executing provider.
  static const D& TGuiaHonorarios() {
    // The element numeroGuiaPrincipal is read here as GuiaSolicitacaoInternacao, while the SP/SADT
    // guide reads an element of that name as its header's GuiaPrincipal. The fees total is not
    // declared at this level; the binding class takes it from the group under
    // ProcedimentosRealizados.
    static const D declaration(
        "TGuiaHonorarios", BindingFactory<TGuiaHonorariosV2Binding>,
        Sequence({Complex("identificacaoGuiaHonorarioIndividual", TGuiaCabecalho, "Cabecalho"),
                  Simple("numeroGuiaPrincipal", "GuiaSolicitacaoInternacao"),
                  Complex("dadosBeneficiario", TDadosBeneficiarioHonorarios, "DadosBeneficiario"),
                  Complex("contratado", TContratadoExecutante, "LocalContratado"),
                  Complex("contratadoExecutante", TContratadoExecutanteHonorarios,
                          "ContratadoExecutante"),
                  Complex("procedimentosExamesRealizados", TProcedimentosRealizados,
                          "ProcedimentosRealizados"),
                  Simple("observacao", "Observacao")}));
    return declaration;
  }

  static const D& TGuiaOdonto() {
    // Procedures and attendance are inline groups, so the procedure list, its totals and the end
    // date of the treatment are values of the guide. The main guide's number and the authorisation
    // come from the header instead.
    static const D declaration(
        "TGuiaOdonto", BindingFactory<TGuiaOdontoV2Binding>,
        Sequence({Complex("cabecalhoGuia", TGuiaCabecalhoOdonto, "Cabecalho"),
                  Complex("dadosBeneficiario", TDadosBeneficiarioOdonto, "DadosBeneficiario"),
                  Inline("procedimentosExecutados", TProcedimentosExecutadosOdonto),
                  Inline("dadosAtendimento", TDadosAtendimentoOdonto),
                  Simple("tipoFaturamento", "TipoFaturamento"),
                  Simple("observacao", "Observacao")}));
    return declaration;
  }

  // ---- guide headers and authorisation ----

  static const D& TGuiaCabecalho() {
    // Serves the consultation, summary and fees guides, whose headers differ only in the name of
    // the element that holds them.
    static const D declaration("TGuiaCabecalho", BindingFactory<TGuiaCabecalhoBinding<>>,
                               CabecalhoParts());
    return declaration;
  }

  // The same parts as TGuiaCabecalho under another binding class, the one that goes with the
  // getter Cabecalho.GuiaPrincipal of the SP/SADT guide.
  static const D& TGuiaCabecalhoSpSadt() {
    static const D declaration("TGuiaCabecalhoSpSadt", BindingFactory<TGuiaCabecalhoSpSadtBinding>,
                               CabecalhoParts());
    return declaration;
  }

  // The dental header holds the guide's authorisation.
  static const D& TGuiaCabecalhoOdonto() {
    // Written out instead of taken from CabecalhoParts, because the issue date follows the guide
    // numbers here and has no getter. The nested sequence holds the authorisation's date, password
    // and validity. Their prefix DadosAutorizacao is the one that the placeholder made by
    // AutorizacaoOverHeader uses to find them.
    static const D declaration(
        "TGuiaCabecalhoOdonto", BindingFactory<TGuiaCabecalhoBinding<>>,
        Sequence({FontePagadora(), Simple("numeroGuiaPrestador", "NumeroGuiaPrestador"),
                  Simple("numeroGuiaOperadora", std::string(kNumeroGuiaOperadora)),
                  Data("dataEmissaoGuia"), Simple("numeroGuiaPrincipal", "NumeroGuiaPrincipal"),
                  Sequence({Data("dataAutorizacao", "DadosAutorizacao.DataAutorizacao"),
                            Simple("senhaAutorizacao", "DadosAutorizacao.Senha"),
                            Data("validadeSenha", "DadosAutorizacao.DataValidadeSenha")})}));
    return declaration;
  }

  // A paying source given by its CNPJ is accepted as the other alternative, but has no getter;
  // RegistroAns then finds no element.
  static const D& TIdentificacaoFontePagadora() {
    static const D declaration(
        "TIdentificacaoFontePagadora", nullptr,
        Choice({Simple("registroANS", "RegistroAns"), Simple("cnpjFontePagadora")}));
    return declaration;
  }

  // The operator's guide number is missing from this group on purpose of its layout:
  // TDadosAutorizacaoV2Binding climbs to the guide and reads it from the header.
  static const D& TDadosAutorizacao() {
    static const D declaration(
        "TDadosAutorizacao", BindingFactory<TDadosAutorizacaoV2Binding>,
        Sequence({Data("dataAutorizacao", "DataAutorizacao"), Simple("senhaAutorizacao", "Senha"),
                  Data("validadeSenha", "DataValidadeSenha")}));
    return declaration;
  }

  // ---- beneficiary ----

  static const D& TDadosBeneficiario() {
    // Shared by the consultation, SP/SADT and summary guides.
    static const D declaration("TDadosBeneficiario", BindingFactory<TDadosBeneficiarioBinding<>>,
                               Sequence(BeneficiarioParts()));
    return declaration;
  }

  // Holds the same elements as TDadosBeneficiario but is a declaration of its own, so a change to
  // one guide's beneficiary can be made without touching the other.
  static const D& TDadosBeneficiarioHonorarios() {
    static const D declaration("TDadosBeneficiarioHonorarios",
                               BindingFactory<TDadosBeneficiarioBinding<>>,
                               Sequence(BeneficiarioParts()));
    return declaration;
  }

  // Has a list of its own because plan, card validity, company, telephone and holder are mixed in
  // among the common three. The card's validity keeps its position without a getter.
  static const D& TDadosBeneficiarioOdonto() {
    static const D declaration(
        "TDadosBeneficiarioOdonto", BindingFactory<TDadosBeneficiarioOdontoBinding>,
        Sequence({Simple("numeroCarteira", "NumeroCarteira"),
                  Simple("nomeBeneficiario", "NomeBeneficiario"), Simple("nomePlano", "Plano"),
                  Data("validadeCarteira"), Simple("numeroCNS", "NumeroCNS"),
                  Simple("nomeEmpresa", "NomeEmpresa"), Simple("numeroTelefone", "NumeroTelefone"),
                  Simple("nomeTitular", "NomeTitular")}));
    return declaration;
  }

  // ---- attendance ----

  static const D& TDadosAtendimentoConsulta() {
    // The date is a pure date element, and the procedure is a group with a short declaration of
    // its own, not the one that the other guides use.
    static const D declaration(
        "TDadosAtendimentoConsulta", BindingFactory<TDadosAtendimentoConsultaBinding>,
        Sequence({Data("dataAtendimento", "DataAtendimento"),
                  Complex("procedimento", TProcedimentoConsulta, "Procedimento"),
                  Simple("tipoConsulta", "TipoConsulta")}));
    return declaration;
  }

  // The consultation's procedure has no value in this version.
  static const D& TProcedimentoConsulta() {
    // The table comes before the code, and both names differ from those in
    // TProcedimentoIdentificacao, so the two declarations are not interchangeable.
    static const D declaration("TProcedimentoConsulta",
                               BindingFactory<TProcedimentoConsultaBinding>,
                               Sequence({Simple("codigoTabela", "CodigoTabela"),
                                         Simple("codigoProcedimento", "CodigoProcedimento")}));
    return declaration;
  }

  // Used in two ways: inline in the consultation guide, where the indicator becomes the guide's
  // value, and as the source of the content of TDadosAtendimento.
  static const D& TDiagnosticoAtendimento() {
    static const D declaration("TDiagnosticoAtendimento", nullptr,
                               Sequence({Simple("indicadorAcidente", "IndicacaoAcidente")}));
    return declaration;
  }

  static const D& TDadosAtendimento() {
    // Takes the element list of the inline declaration, so both stay equal. The call builds that
    // declaration first, and the dereference relies on its having content.
    static const D declaration("TDadosAtendimento", BindingFactory<TDadosAtendimentoBinding>,
                               *TDiagnosticoAtendimento().ContentList());
    return declaration;
  }

  // ---- contracted parties and professionals ----

  static const D& TContratadoExecutante() {
    // The identification level is inline, so Cnpj, Cpf and the provider code are read from the
    // party itself, beside its name and CNES.
    static const D declaration(
        "TContratadoExecutante", BindingFactory<TContratadoExecutanteBinding>,
        Sequence({Inline("identificacao", TIdentificacaoContratado),
                  Simple("nomeContratado", "Nome"), Simple("numeroCNES", "CNES")}));
    return declaration;
  }

  // The executing provider of the fees guide: the same elements, read as the fees guide's
  // executant.
  static const D& TContratadoExecutanteHonorarios() {
    // Any element added to TContratadoExecutante appears here too, so its getter name must also
    // suit the fees guide's binding class.
    static const D declaration("TContratadoExecutanteHonorarios",
                               BindingFactory<TContratadoExecutanteHonorariosBinding>,
                               *TContratadoExecutante().ContentList());
    return declaration;
  }

  // With no prefix, the getters belong to whichever binding holds the group inline.
  static const D& TIdentificacaoContratado() {
    static const D declaration("TIdentificacaoContratado", nullptr,
                               Identificacao("CPF", "", "Cnpj", "Cpf"));
    return declaration;
  }

  // The executant's party has no group of its own: its values stand in the executant's
  // element.
  static const D& TDadosExecutante() {
    // The name carries the prefix of the party, but numeroCNES does not, because CNES is read from
    // the executant itself. Both are children of one element: TDadosExecutanteContratadoExecutante
    // returns its parent's node as its own, and the prefix tells which of the two bindings a value
    // serves.
    static const D declaration(
        "TDadosExecutante",
        BindingFactory<TDadosExecutanteBinding<TDadosExecutanteContratadoExecutante>>,
        Sequence({Inline("identificacao", TIdentificacaoExecutante),
                  Simple("nomeContratado", "ContratadoExecutante.Nome"),
                  Simple("numeroCNES", "CNES")}));
    return declaration;
  }

  // Gives ContratadoExecutante.Cnpj, ContratadoExecutante.Cpf and
  // ContratadoExecutante.CodigoPrestadorNaOperadora. This is the difference from
  // TIdentificacaoContratado, whose elements are the same.
  static const D& TIdentificacaoExecutante() {
    static const D declaration("TIdentificacaoExecutante", nullptr,
                               Identificacao("CPF", "ContratadoExecutante.", "Cnpj", "Cpf"));
    return declaration;
  }

  // Party and professional are real groups with bindings of their own, so none of their getters
  // needs a prefix here.
  static const D& TDadosSolicitante() {
    static const D declaration(
        "TDadosSolicitante", BindingFactory<TDadosSolicitanteBinding>,
        Sequence({Complex("contratado", TDadosContratado, "ContratadoSolicitante"),
                  Complex("profissional", TProfissionalDados, "ProfissionalSolicitante")}));
    return declaration;
  }

  // The CNES has no getter in the requester's party, unlike in TContratadoExecutante, and only
  // keeps its position.
  static const D& TDadosContratado() {
    static const D declaration(
        "TDadosContratado", BindingFactory<TContratadoDadosBinding<>>,
        Sequence({Inline("identificacao", TIdentificacaoPrestadorSolicitante),
                  Simple("nomeContratado", "Nome"), Simple("numeroCNES")}));
    return declaration;
  }

  // The individual's tax number is spelt cpf here.
  static const D& TIdentificacaoPrestadorSolicitante() {
    // XML names are case-sensitive, so cpf and CPF are different elements; the getter stays Cpf
    // and the model sees no difference.
    static const D declaration("TIdentificacaoPrestadorSolicitante", nullptr,
                               Identificacao("cpf", "", "Cnpj", "Cpf"));
    return declaration;
  }

  // Used for the consultation's executant and for the SP/SADT requester. The council group is
  // inline, so its acronym, number and state are read as the professional's own values.
  static const D& TProfissionalDados() {
    static const D declaration(
        "TProfissionalDados", BindingFactory<TProfissionalDadosBinding>,
        Sequence({Simple("nomeProfissional", "Nome"),
                  Inline("conselhoProfissional", TConselhoProfissional), Simple("cbos", "CBOS")}));
    return declaration;
  }

  // Inline in a professional and in a team member, but used as an ordinary group in
  // TIdentificacaoPrestadorEquipe. A changed getter name here must suit both bindings that hold it
  // inline.
  static const D& TConselhoProfissional() {
    static const D declaration(
        "TConselhoProfissional", nullptr,
        Sequence({Simple("siglaConselho", "Conselho"), Simple("numeroConselho", "NumeroConselho"),
                  Simple("ufConselho", "UF")}));
    return declaration;
  }

  // ---- procedures and teams ----

  static const D& TProcedimentosExecutados() {
    // Only a wrapper around the list: the element named in the plural is the one that repeats,
    // once for each procedure.
    static const D declaration(
        "TProcedimentosExecutados", BindingFactory<TProcedimentosExecutadosBinding>,
        Sequence({ComplexList("procedimentos", TProcedimento, "Procedimentos")}));
    return declaration;
  }

  // Uses the same binding class as TProcedimentosExecutados, so both groups offer Procedimentos.
  // The total is an addition whose getter name must equal the one that ValorTotalHonorarios asks
  // for.
  static const D& TProcedimentosRealizados() {
    static const D declaration(
        "TProcedimentosRealizados", BindingFactory<TProcedimentosExecutadosBinding>,
        Sequence({ComplexList("procedimentoRealizado", TProcedimentoRealizado, "Procedimentos"),
                  Simple("totalGeralHonorario", "TotalGeralHonorario")}));
    return declaration;
  }

  // The tail common to both kinds of procedure, from quantity to total. The element valor is the
  // price of one unit, read as ValorUnitario, and valorTotal is the amount of the line.
  static std::vector<TBindingContent> ProcedimentoValores() {
    return {Simple("quantidadeRealizada", "QuantidadeExecutada"),
            Simple("viaAcesso", "ViaAcesso"),
            Simple("tecnicaUtilizada", "TecnicaUtilizada"),
            Simple("reducaoAcrescimo", "ReducaoAcrescimo"),
            Simple("valor", "ValorUnitario"),
            Simple("valorTotal", "ValorTotal")};
  }

  // A single content and not a list, so that SequenceOf can place it before or after the times.
  static TBindingContent ProcedimentoIdentificado() {
    return Complex("procedimento", TProcedimentoIdentificacao, "Procedimento");
  }

  // Date and the two times are separate elements, each optional to the reader on its own getter.
  static std::vector<TBindingContent> ProcedimentoHorario() {
    return {Data("data", "DataExecucao"), Hora("horaInicio", "HoraInicial"),
            Hora("horaFim", "HoraFinal")};
  }

  // Joins single contents and lists of contents into one flat sequence, which a braced list cannot
  // do. The fold over the comma operator runs from left to right, so the order of the arguments is
  // the order of the elements. For TProcedimentoRealizado it appends 3 times, 1 identification and
  // 6 values, giving 10 entries.
  template <class... TParts>
  static TBindingContent SequenceOf(TParts... parts) {
    std::vector<TBindingContent> items;
    (Append(items, std::move(parts)), ...);
    return Sequence(std::move(items));
  }
  // Overload resolution picks this form for one content and the next one for a list.
  static void Append(std::vector<TBindingContent>& items, TBindingContent part) {
    items.push_back(std::move(part));
  }
  // Adds the parts one by one, so they become direct members of the sequence and not a nested
  // group.
  static void Append(std::vector<TBindingContent>& items, std::vector<TBindingContent> parts) {
    for (auto& part : parts) items.push_back(std::move(part));
  }

  // A procedure of the SP/SADT guide and of the summary: its team first.
  static const D& TProcedimento() {
    // Eleven entries: the inline team, the identification, three for date and times, and six
    // values.
    static const D declaration("TProcedimento", BindingFactory<TProcedimentoBinding>,
                               SequenceOf(Inline("equipe", TEquipe), ProcedimentoIdentificado(),
                                          ProcedimentoHorario(), ProcedimentoValores()));
    return declaration;
  }

  // A procedure of the fees guide: no team, and the procedure after its times.
  static const D& TProcedimentoRealizado() {
    // The order of the arguments is what sets this declaration apart: changing it changes where
    // the elements stand in the file.
    static const D declaration(
        "TProcedimentoRealizado", BindingFactory<TProcedimentoBinding>,
        SequenceOf(ProcedimentoHorario(), ProcedimentoIdentificado(), ProcedimentoValores()));
    return declaration;
  }

  // Shared by the procedures of the SP/SADT, summary, fees and dental guides, so a change here
  // reaches all four. The code comes before the table, the reverse of the consultation's
  // procedure.
  static const D& TProcedimentoIdentificacao() {
    static const D declaration(
        "TProcedimentoIdentificacao", BindingFactory<TProcedimentoIdentificacaoBinding>,
        Sequence({Simple("codigo", "CodigoProcedimento"), Simple("tipoTabela", "CodigoTabela"),
                  Simple("descricao", "DescricaoProcedimento")}));
    return declaration;
  }

  // Inline, so the repeated membroEquipe elements are read as the list Equipe of the procedure,
  // with no object for the level between.
  static const D& TEquipe() {
    static const D declaration("TEquipe", nullptr,
                               Sequence({ComplexList("membroEquipe", TMembroEquipe, "Equipe")}));
    return declaration;
  }

  // The element cpf beside the professional's data has no getter; the CPF that the model reads is
  // the one inside codigoProfissional, under CpfContratado. Name, council and CBOS come through
  // the inline group.
  static const D& TMembroEquipe() {
    static const D declaration(
        "TMembroEquipe", BindingFactory<TEquipeBinding>,
        Sequence(
            {Complex("codigoProfissional", TIdentificacaoPrestadorEquipe, "CodigoProfissional"),
             Inline("identificacaoProfissional", TProfissionalExecutanteEquipe), Simple("cpf"),
             Simple("posicaoProfissional", "GrauParticipacao")}));
    return declaration;
  }

  // The council is the third alternative of the code; no getter reads it.
  static const D& TIdentificacaoPrestadorEquipe() {
    // The council is declared with ComplexElement because Complex would demand a getter. When a
    // file identifies the member by council, CpfContratado and CodigoPrestadorNaOperadora find no
    // element.
    static const D declaration(
        "TIdentificacaoPrestadorEquipe", BindingFactory<TEquipeProfissionalCodigoBinding<>>,
        Choice({Simple("cpf", "CpfContratado"),
                Simple("codigoPrestadorNaOperadora", "CodigoPrestadorNaOperadora"),
                ComplexElement(N("conselhoProfissional"), TConselhoProfissional)}));
    return declaration;
  }

  // An inline group inside another: the council's three values pass through both levels and are
  // read from the team member. The occupation code is spelt codigoCBOS here and cbos in
  // TProfissionalDados, with the same getter.
  static const D& TProfissionalExecutanteEquipe() {
    static const D declaration("TProfissionalExecutanteEquipe", nullptr,
                               Sequence({Simple("nomeExecutante", "NomeProfissional"),
                                         Inline("conselhoProfissional", TConselhoProfissional),
                                         Simple("codigoCBOS", "CBOS")}));
    return declaration;
  }

  // ---- other expenses and totals ----

  static const D& TOutrasDespesas() {
    // The group holds nothing but its repeated items, and both guides that have other expenses,
    // SP/SADT and summary, share it.
    static const D declaration("TOutrasDespesas", BindingFactory<TOutrasDespesasBinding>,
                               Sequence({ComplexList("despesa", TDespesa, "Despesas")}));
    return declaration;
  }

  // The expense's date, times, quantity and values stand in the expense, beside its code.
  static const D& TDespesa() {
    // The getter DespesaExecutada is bound over identificadorDespesa, but most of its values stand
    // outside that element. The prefix sends them back to it: quantidade is read as
    // QuantidadeExecutada of DespesaExecutada. Only the kind of expense, read as CodigoDespesa,
    // belongs to the expense itself.
    static const D declaration(
        "TDespesa", BindingFactory<TDespesaBinding>,
        Sequence({Complex("identificadorDespesa", TDespesaExecutada, "DespesaExecutada"),
                  Simple("tipoDespesa", "CodigoDespesa"),
                  Data("dataRealizacao", "DespesaExecutada.DataExecucao"),
                  Hora("horaInicial", "DespesaExecutada.HoraInicial"),
                  Hora("horaFinal", "DespesaExecutada.HoraFinal"),
                  Simple("reducaoAcrescimo", "DespesaExecutada.ReducaoAcrescimo"),
                  Simple("quantidade", "DespesaExecutada.QuantidadeExecutada"),
                  Simple("valorUnitario", "DespesaExecutada.ValorUnitario"),
                  Simple("valorTotal", "DespesaExecutada.ValorTotal")}));
    return declaration;
  }

  // Lists just what identificadorDespesa contains. Dates, quantity and amounts of the same binding
  // are declared in TDespesa, so a new value must go where its element stands.
  static const D& TDespesaExecutada() {
    static const D declaration(
        "TDespesaExecutada", BindingFactory<TDespesaExecutadaBinding>,
        Sequence({Simple("codigo", "CodigoProcedimento"), Simple("tipoTabela", "CodigoTabela"),
                  Simple("descricao", "DescricaoProcedimento")}));
    return declaration;
  }

  // The OPM total is not among these elements, because it stands in a group of the guide; see
  // TOPMUtilizada.
  static const D& TValorTotal() {
    static const D declaration(
        "TValorTotal", BindingFactory<TValorTotalBinding>,
        Sequence(
            {Simple("servicosExecutados", "ValorProcedimentos"), Simple("diarias", "ValorDiarias"),
             Simple("taxas", "ValorTaxasAlugueis"), Simple("materiais", "ValorMateriais"),
             Simple("medicamentos", "ValorMedicamentos"), Simple("gases", "ValorGasesMedicinais"),
             Simple("totalGeral", "ValorTotalGeral")}));
    return declaration;
  }

  // The guide's OPM group holds the OPM total of its value group.
  static const D& TOPMUtilizada() {
    // Being inline, the group puts its getter at the guide's level, where the prefix ValorTotal
    // leads it to the value group's ValorOPME. Both spellings of the group, OPMUtilizada and
    // OPMUtilizadas, use this declaration.
    static const D declaration("TOPMUtilizada", nullptr,
                               Sequence({Simple("valorTotalOPM", "ValorTotal.ValorOPME")}));
    return declaration;
  }

  // ---- hospitalisation ----

  static const D& TDadosSaidaInternacao() {
    // The element indicadorAcidente is read as IndicadorAcidente here, but as IndicacaoAcidente in
    // TDiagnosticoAtendimento; the two getter names belong to different binding classes.
    static const D declaration("TDadosSaidaInternacao",
                               BindingFactory<TDadosSaidaInternacaoBinding>,
                               Sequence({Simple("indicadorAcidente", "IndicadorAcidente"),
                                         Simple("motivoSaidaInternacao", "MotivoEncerramento")}));
    return declaration;
  }

  // ---- dental parts ----

  static const D& TProcedimentosExecutadosOdonto() {
    // The totals follow the list inside the same group, and because it is inline they are read
    // from the guide. Here valorTotal is ValorTotalProc, the sum for the guide, and not the total
    // of one procedure.
    static const D declaration(
        "TProcedimentosExecutadosOdonto", nullptr,
        Sequence(
            {ComplexList("procedimentoExecutado", TProcedimentoOdonto, "ProcedimentosExecutados"),
             Simple("quantidadeTotalUS", "QuantidadeTotalUS"),
             Simple("valorTotal", "ValorTotalProc"),
             Simple("totalFranquiaCoparticipacao", "ValorTotalFranquia")}));
    return declaration;
  }

  // The identification reuses TProcedimentoIdentificacao under the getter ProcedimentoSolicitado.
  // Tooth or region is a group of its own, while the face is a plain value of the procedure. The
  // performance date comes last, unlike in the medical procedures.
  static const D& TProcedimentoOdonto() {
    static const D declaration(
        "TProcedimentoOdonto", BindingFactory<TProcedimentoOdontoBinding>,
        Sequence(
            {Complex("procedimentoOdonto", TProcedimentoIdentificacao, "ProcedimentoSolicitado"),
             Complex("denteRegiao", TDenteRegiao, "DenteRegiao"), Simple("face", "DenteFace"),
             Simple("quantidade", "QuantidadeProcedimento"), Simple("quantidadeUS", "QuantidadeUS"),
             Simple("valor", "ValorProcedimento"), Simple("franquiaCoparticipacao", "ValorFanquia"),
             Data("dataRealizacao", "DataRealizacao")}));
    return declaration;
  }

  // The elements are named dente and regiao where the shared declaration has codDente and
  // codRegiao. The getters and the binding class are the same, so the model reads both forms
  // alike.
  static const D& TDenteRegiao() {
    static const D declaration(
        "TDenteRegiao", BindingFactory<TDenteRegiaoBinding>,
        Choice({Simple("dente", "CodigoDente"), Simple("regiao", "CodigoRegiao")}));
    return declaration;
  }

  // Inline in the dental guide, so both values are the guide's own; TipoAtendimento needs no
  // prefix here, unlike in the SP/SADT guide.
  static const D& TDadosAtendimentoOdonto() {
    static const D declaration("TDadosAtendimentoOdonto", nullptr,
                               Sequence({Data("dataTerminoTratamento", "DataTerminoTratamento"),
                                         Simple("tipoAtendimento", "TipoAtendimento")}));
    return declaration;
  }
};

}  // namespace

// The one entry point from outside; the rest of the tree is reached from the root that it returns.
// A shape has to supply Prefix, Data, Hora, DataHora, FontePagadora and SoftwareGerador.
template <class TShape>
const xml::TXmlBindingDeclaration& TMensagemTiss() {
  return TDeclarations<TShape>::TMensagemTiss();
}

// The template's body is visible in this source alone, so every shape used elsewhere must be
// instantiated here. A new shape without its line compiles in its users but fails to link.
template const xml::TXmlBindingDeclaration& TMensagemTiss<TShapeV2_01_03>();
template const xml::TXmlBindingDeclaration& TMensagemTiss<TShapeV2_02_01>();
template const xml::TXmlBindingDeclaration& TMensagemTiss<TShapeV2_02_0x>();

}  // namespace vexa::tiss::binding::legacy_v2
