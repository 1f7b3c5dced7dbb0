/*
 * Presents the guide elements of an XML document through the model's typed guide interfaces. A
 * getter hands itself and a fixed name to a helper: Value for a simple element, Child for a
 * complex one, List for a repeated one, and ChildOrPlaceholder for a group that some versions do
 * not wrap in an element. The version's declaration repeats that name in its Getter term, which is
 * how a call finds its element. The names are plain strings, so a spelling that differs between
 * the two sides still compiles.
 */
#pragma once

#include <string>

#include "tiss/bindings/common/GuiaPartBindings.h"
#include "tiss/bindings/common/ModelGetters.h"
#include "tiss/model/TissBindingBase.h"

// The implementations of the five guides and of the lists of procedures and other expenses,
// shared by every TISS version; each version's declarations say which element serves each
// getter. The guide number and total are the only logic of their own.
namespace vexa::tiss::binding {

// The one guide here without a procedures getter. Its procedure belongs to the attendance data, so
// the guide total is taken from there and not from a total element.
class TGuiaConsultaBinding : public TGuiaTissBase, public virtual IGuiaConsulta {
 public:
  TEnumTipoGuia TipoGuia() override { return tgConsulta; }
  std::string NumeroGuia() override;
  // The value of the attendance's procedure.
  double ValorTotalGuia() override;

  // The name is looked up on this guide, so "Cabecalho" may serve a different element in each
  // guide class that uses it.
  IGuiaCabecalhoPtr Cabecalho() override { return Child<IGuiaCabecalho>(*this, "Cabecalho"); }
  // Returns a node and not a bare string, because the element can be missing: where a version does
  // not declare it, the value has no node and cannot be written.
  xml::Node<std::string> NumeroGuiaOperadora() override {
    return Value<std::string>(*this, "NumeroGuiaOperadora");
  }
  IDadosBeneficiarioPtr DadosBeneficiario() override {
    return Child<IDadosBeneficiario>(*this, "DadosBeneficiario");
  }
  IContratadoExecutantePtr ContratadoExecutante() override {
    return Child<IContratadoExecutante>(*this, "ContratadoExecutante");
  }
  IProfissionalDadosPtr ProfissionalExecutante() override {
    return Child<IProfissionalDados>(*this, "ProfissionalExecutante");
  }
  xml::Node<std::string> IndicacaoAcidente() override {
    return Value<std::string>(*this, "IndicacaoAcidente");
  }
  IDadosAtendimentoConsultaPtr DadosAtendimento() override {
    return Child<IDadosAtendimentoConsulta>(*this, "DadosAtendimento");
  }
  xml::Node<std::string> Observacao() override { return Value<std::string>(*this, "Observacao"); }
};

class TGuiaSpSadtBinding : public TGuiaTissBase, public virtual IGuiaSpSadt {
 public:
  // A constant of the class, so the kind of guide is known without reading the document.
  TEnumTipoGuia TipoGuia() override { return tgSPSADT; }
  std::string NumeroGuia() override;
  // The guide's general total.
  double ValorTotalGuia() override;

  // This header has its own interface, IGuiaCabecalhoSpSadt, while the other four guides return
  // IGuiaCabecalho. Code that handles the headers of all guides alike has to allow for that.
  IGuiaCabecalhoSpSadtPtr Cabecalho() override {
    return Child<IGuiaCabecalhoSpSadt>(*this, "Cabecalho");
  }
  IDadosAutorizacaoPtr DadosAutorizacao() override {
    return Child<IDadosAutorizacao>(*this, "DadosAutorizacao");
  }
  IDadosBeneficiarioPtr DadosBeneficiario() override {
    return Child<IDadosBeneficiario>(*this, "DadosBeneficiario");
  }
  IDadosSolicitantePtr DadosSolicitante() override {
    return Child<IDadosSolicitante>(*this, "DadosSolicitante");
  }
  IDadosSolicitacaoPtr DadosSolicitacao() override {
    return Child<IDadosSolicitacao>(*this, "DadosSolicitacao");
  }
  IDadosExecutantePtr DadosExecutante() override {
    return Child<IDadosExecutante>(*this, "DadosExecutante");
  }
  IDadosAtendimentoPtr DadosAtendimento() override {
    return Child<IDadosAtendimento>(*this, "DadosAtendimento");
  }
  // Gives one child object that holds the list, not the list itself. A caller goes through
  // ProcedimentosExecutados and then Procedimentos, served by TProcedimentosExecutadosBinding
  // below, to reach a single procedure.
  IProcedimentosExecutadosPtr ProcedimentosExecutados() override {
    return Child<IProcedimentosExecutados>(*this, "ProcedimentosExecutados");
  }
  IOutrasDespesasPtr OutrasDespesas() override {
    return Child<IOutrasDespesas>(*this, "OutrasDespesas");
  }
  xml::Node<std::string> Observacao() override { return Value<std::string>(*this, "Observacao"); }
  // A complex child with values of its own. ValorTotalGuia is the call that gives the total as a
  // plain number.
  IValorTotalPtr ValorTotal() override { return Child<IValorTotal>(*this, "ValorTotal"); }
};

class TGuiaResumoInternacaoBinding : public TGuiaTissBase, public virtual IGuiaResumoInternacao {
 public:
  TEnumTipoGuia TipoGuia() override { return tgResumoInternacao; }
  std::string NumeroGuia() override;
  // The guide's general total.
  double ValorTotalGuia() override;

  IGuiaCabecalhoPtr Cabecalho() override { return Child<IGuiaCabecalho>(*this, "Cabecalho"); }
  // The fees guide has a similar getter under the shorter name GuiaSolicitacaoInternacao. The two
  // keys are not interchangeable, since each must match the declarations of its own guide.
  xml::Node<std::string> NumeroGuiaSolicitacaoInternacao() override {
    return Value<std::string>(*this, "NumeroGuiaSolicitacaoInternacao");
  }
  IDadosAutorizacaoPtr DadosAutorizacao() override {
    return Child<IDadosAutorizacao>(*this, "DadosAutorizacao");
  }
  IDadosBeneficiarioPtr DadosBeneficiario() override {
    return Child<IDadosBeneficiario>(*this, "DadosBeneficiario");
  }
  IDadosExecutantePtr DadosExecutante() override {
    return Child<IDadosExecutante>(*this, "DadosExecutante");
  }
  IDadosInternacaoPtr DadosInternacao() override {
    return Child<IDadosInternacao>(*this, "DadosInternacao");
  }
  IDadosSaidaInternacaoPtr DadosSaidaInternacao() override {
    return Child<IDadosSaidaInternacao>(*this, "DadosSaidaInternacao");
  }
  // Same interfaces and same two-step path to the single items as in the SP/SADT guide, so code
  // that walks procedures or expenses can serve both.
  IProcedimentosExecutadosPtr ProcedimentosExecutados() override {
    return Child<IProcedimentosExecutados>(*this, "ProcedimentosExecutados");
  }
  IOutrasDespesasPtr OutrasDespesas() override {
    return Child<IOutrasDespesas>(*this, "OutrasDespesas");
  }
  IValorTotalPtr ValorTotal() override { return Child<IValorTotal>(*this, "ValorTotal"); }
  xml::Node<std::string> Observacao() override { return Value<std::string>(*this, "Observacao"); }
};

// In the versions that keep the authorisation and the beneficiary in the guide element itself,
// DadosAutorizacao and DadosBeneficiario are placeholders over the guide
// (TDadosAutorizacaoHonorarios, TDadosBeneficiarioHonorarios).
class TGuiaHonorariosBinding : public TGuiaTissBase, public virtual IGuiaHonorarios {
 public:
  TEnumTipoGuia TipoGuia() override { return tgHonorarios; }
  std::string NumeroGuia() override;
  // The total of the fees.
  double ValorTotalGuia() override;

  IGuiaCabecalhoPtr Cabecalho() override { return Child<IGuiaCabecalho>(*this, "Cabecalho"); }
  xml::Node<xml::TDate> DataEmissaoGuia() override {
    return Value<xml::TDate>(*this, "DataEmissaoGuia");
  }
  xml::Node<std::string> GuiaSolicitacaoInternacao() override {
    return Value<std::string>(*this, "GuiaSolicitacaoInternacao");
  }
  // Callers see the same interface whether the version has an authorisation element or keeps its
  // values directly in the guide. In the second case the placeholder stands for the missing level,
  // and the declaration names its values with a dotted path, in the way "DadosSemCartao.Sexo" does
  // for the monitoring files.
  IDadosAutorizacaoPtr DadosAutorizacao() override {
    return ChildOrPlaceholder<IDadosAutorizacao, TDadosAutorizacaoPlaceholder>(
        *this, "DadosAutorizacao", FDadosAutorizacao);
  }
  IDadosBeneficiarioPtr DadosBeneficiario() override {
    return ChildOrPlaceholder<IDadosBeneficiario, TDadosBeneficiarioPlaceholder>(
        *this, "DadosBeneficiario", FDadosBeneficiario);
  }
  // Two providers with different interfaces: LocalContratado uses the general
  // IContratadoExecutante, while ContratadoExecutante below uses the one made for fees. In the
  // consultation guide the name ContratadoExecutante goes with the general interface.
  IContratadoExecutantePtr LocalContratado() override {
    return Child<IContratadoExecutante>(*this, "LocalContratado");
  }
  IContratadoExecutanteHonorariosPtr ContratadoExecutante() override {
    return Child<IContratadoExecutanteHonorarios>(*this, "ContratadoExecutante");
  }
  IDadosInternacaoHonorariosPtr DadosInternacao() override {
    return Child<IDadosInternacaoHonorarios>(*this, "DadosInternacao");
  }
  // Reuses the interface of the other guides' ProcedimentosExecutados under a different key, so a
  // declaration for this guide has to say "ProcedimentosRealizados".
  IProcedimentosExecutadosPtr ProcedimentosRealizados() override {
    return Child<IProcedimentosExecutados>(*this, "ProcedimentosRealizados");
  }
  xml::Node<std::string> Observacao() override { return Value<std::string>(*this, "Observacao"); }
  // The total is a simple number in this guide, not a complex group as in the SP/SADT and hospital
  // summary guides.
  xml::Node<double> ValorTotalHonorarios() override {
    return Value<double>(*this, "ValorTotalHonorarios");
  }

 private:
  // One slot for each group that may need a placeholder, handed to ChildOrPlaceholder by the
  // getter of the same name. They are kept apart because the two groups have different interfaces.
  IDadosAutorizacaoPtr FDadosAutorizacao;
  IDadosBeneficiarioPtr FDadosBeneficiario;
};

// Cabecalho and DadosAutorizacao are placeholders over the guide (TGuiaCabecalhoOdonto,
// TDadosAutorizacaoOdonto) in the versions that keep those values in the guide element itself.
class TGuiaOdontoBinding : public TGuiaTissBase, public virtual IGuiaOdonto {
 public:
  TEnumTipoGuia TipoGuia() override { return tgOdonto; }
  std::string NumeroGuia() override;
  // The total of the procedures.
  double ValorTotalGuia() override;

  // The only header here that may be a placeholder; the other guides take theirs with Child and so
  // need a real header element.
  IGuiaCabecalhoPtr Cabecalho() override {
    return ChildOrPlaceholder<IGuiaCabecalho, TGuiaCabecalhoPlaceholder>(*this, "Cabecalho",
                                                                         FCabecalho);
  }
  xml::Node<std::string> NumeroGuiaPrincipal() override {
    return Value<std::string>(*this, "NumeroGuiaPrincipal");
  }
  IDadosAutorizacaoPtr DadosAutorizacao() override {
    return ChildOrPlaceholder<IDadosAutorizacao, TDadosAutorizacaoPlaceholder>(
        *this, "DadosAutorizacao", FDadosAutorizacao);
  }
  // The beneficiary has an interface of its own in this guide and is taken with Child, so there is
  // no placeholder for it, unlike in the fees guide.
  IDadosBeneficiarioOdontoPtr DadosBeneficiario() override {
    return Child<IDadosBeneficiarioOdonto>(*this, "DadosBeneficiario");
  }
  IDadosProfissionaisResponsaveisPtr ProfissionaisResponsaveis() override {
    return Child<IDadosProfissionaisResponsaveis>(*this, "ProfissionaisResponsaveis");
  }
  // The procedures repeat directly under the guide, with no wrapping object, so this returns the
  // list in one step where the other guides need two.
  TComplexListPtr<IProcedimentoOdonto> ProcedimentosExecutados() override {
    return List<IProcedimentoOdonto>(*this, "ProcedimentosExecutados");
  }
  xml::Node<xml::TDate> DataTerminoTratamento() override {
    return Value<xml::TDate>(*this, "DataTerminoTratamento");
  }
  xml::Node<std::string> TipoAtendimento() override {
    return Value<std::string>(*this, "TipoAtendimento");
  }
  xml::Node<std::string> TipoFaturamento() override {
    return Value<std::string>(*this, "TipoFaturamento");
  }
  // This quantity and the two values after it are read from separate elements. None is computed
  // from the others or checked against the procedures here.
  xml::Node<double> QuantidadeTotalUS() override {
    return Value<double>(*this, "QuantidadeTotalUS");
  }
  xml::Node<double> ValorTotalProc() override { return Value<double>(*this, "ValorTotalProc"); }
  xml::Node<double> ValorTotalFranquia() override {
    return Value<double>(*this, "ValorTotalFranquia");
  }
  xml::Node<std::string> Observacao() override { return Value<std::string>(*this, "Observacao"); }
  ISituacaoInicialOdontoPtr SituacaoInicial() override {
    return Child<ISituacaoInicialOdonto>(*this, "SituacaoInicial");
  }

 private:
  // Slots for the two placeholders, in the same pattern as the fees guide. A further group that
  // may lack its element would need a slot of its own.
  IGuiaCabecalhoPtr FCabecalho;
  IDadosAutorizacaoPtr FDadosAutorizacao;
};

// The inner step for the guides that wrap their procedures: its list getter is keyed by
// "Procedimentos", which is looked up on this object and not on the guide.
class TProcedimentosExecutadosBinding : public TProcedimentosExecutadosBase {
 public:
  TComplexListPtr<IProcedimento> Procedimentos() override {
    return List<IProcedimento>(*this, "Procedimentos");
  }
};

// The same wrapper pattern for expenses, with its items under "Despesas".
class TOutrasDespesasBinding : public TOutrasDespesasBase {
 public:
  TComplexListPtr<IDespesa> Despesas() override { return List<IDespesa>(*this, "Despesas"); }
};

}  // namespace vexa::tiss::binding
