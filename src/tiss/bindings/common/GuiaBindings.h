/*
 * Reads the five kinds of guide, and the two list parts they use, from bound XML elements. A
 * getter passes the object and its own name as a string to Child, Value, List or
 * ChildOrPlaceholder, and the version's declaration ties that name to an element. NumeroGuia and
 * ValorTotalGuia are built on these getters, so they hold for the versions without knowing their
 * element names. Where a part may lack an element of its own, the getter goes through
 * ChildOrPlaceholder and the class has a field for it.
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

// The consultation guide. It has no placeholder fields: its parts are all read with Child, so they
// need an element of their own in the version's declaration.
class TGuiaConsultaBinding : public TGuiaTissBase, public virtual IGuiaConsulta {
 public:
  // The kind is fixed by the class and not read from the XML, so it is known whatever the element
  // contains.
  TEnumTipoGuia TipoGuia() override { return tgConsulta; }
  // Comes from the header's NumeroGuiaPrestador, not from NumeroGuiaOperadora below.
  std::string NumeroGuia() override;
  // The value of the attendance's procedure.
  double ValorTotalGuia() override;

  // The string must match the getter name in the declarations. The compiler does not check it, so
  // renaming the method means changing the string and the declarations too.
  IGuiaCabecalhoPtr Cabecalho() override { return Child<IGuiaCabecalho>(*this, "Cabecalho"); }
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
  // The getter returns a node, not a bare string, so a caller can test HasNode before reading the
  // value.
  xml::Node<std::string> IndicacaoAcidente() override {
    return Value<std::string>(*this, "IndicacaoAcidente");
  }
  // ValorTotalGuia reads its amount through this part, from the value of its procedure.
  IDadosAtendimentoConsultaPtr DadosAtendimento() override {
    return Child<IDadosAtendimentoConsulta>(*this, "DadosAtendimento");
  }
  xml::Node<std::string> Observacao() override { return Value<std::string>(*this, "Observacao"); }
};

// DadosSolicitacao is a placeholder over the guide (TDadosSolicitacao) in the versions that keep
// the request data in the guide element itself.
class TGuiaSpSadtBinding : public TGuiaTissBase, public virtual IGuiaSpSadt {
 public:
  // As in the other guides, a constant of the class.
  TEnumTipoGuia TipoGuia() override { return tgSPSADT; }
  std::string NumeroGuia() override;
  // The guide's general total.
  double ValorTotalGuia() override;

  // This guide's header has an interface of its own, which also serves as an IGuiaCabecalho:
  // NumeroGuia passes it to the helper shared by all guides.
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
  // Callers use the same getter in both layouts and need not know whether the request data has an
  // element of its own.
  IDadosSolicitacaoPtr DadosSolicitacao() override {
    return ChildOrPlaceholder<IDadosSolicitacao, TDadosSolicitacaoPlaceholder>(
        *this, "DadosSolicitacao", FDadosSolicitacao);
  }
  IDadosExecutantePtr DadosExecutante() override {
    return Child<IDadosExecutante>(*this, "DadosExecutante");
  }
  IDadosAtendimentoPtr DadosAtendimento() override {
    return Child<IDadosAtendimento>(*this, "DadosAtendimento");
  }
  // Returns the part that wraps the list; the procedures themselves come from its Procedimentos
  // getter.
  IProcedimentosExecutadosPtr ProcedimentosExecutados() override {
    return Child<IProcedimentosExecutados>(*this, "ProcedimentosExecutados");
  }
  IOutrasDespesasPtr OutrasDespesas() override {
    return Child<IOutrasDespesas>(*this, "OutrasDespesas");
  }
  xml::Node<std::string> Observacao() override { return Value<std::string>(*this, "Observacao"); }
  // ValorTotalGuia takes ValorTotalGeral from this part.
  IValorTotalPtr ValorTotal() override { return Child<IValorTotal>(*this, "ValorTotal"); }

 private:
  // Used by the DadosSolicitacao getter alone, which hands it to ChildOrPlaceholder. Read the part
  // through the getter, not through this field.
  IDadosSolicitacaoPtr FDadosSolicitacao;
};

// DadosInternacao is a placeholder over the guide (TDadosInternacao) in the versions that keep
// the hospitalisation data in the guide element itself.
class TGuiaResumoInternacaoBinding : public TGuiaTissBase, public virtual IGuiaResumoInternacao {
 public:
  // A constant of the class, like the other guide kinds.
  TEnumTipoGuia TipoGuia() override { return tgResumoInternacao; }
  std::string NumeroGuia() override;
  // The guide's general total.
  double ValorTotalGuia() override;

  IGuiaCabecalhoPtr Cabecalho() override { return Child<IGuiaCabecalho>(*this, "Cabecalho"); }
  // A plain value of the guide element, separate from the guide's own number, which NumeroGuia
  // takes from the header.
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
  // The only part of this guide that may be a placeholder; the discharge data below is read with
  // Child and has no such substitute.
  IDadosInternacaoPtr DadosInternacao() override {
    return ChildOrPlaceholder<IDadosInternacao, TDadosInternacaoPlaceholder>(
        *this, "DadosInternacao", FDadosInternacao);
  }
  IDadosSaidaInternacaoPtr DadosSaidaInternacao() override {
    return Child<IDadosSaidaInternacao>(*this, "DadosSaidaInternacao");
  }
  IProcedimentosExecutadosPtr ProcedimentosExecutados() override {
    return Child<IProcedimentosExecutados>(*this, "ProcedimentosExecutados");
  }
  IOutrasDespesasPtr OutrasDespesas() override {
    return Child<IOutrasDespesas>(*this, "OutrasDespesas");
  }
  // Same interface as in the SP/SADT guide, so both totals are read in the same way.
  IValorTotalPtr ValorTotal() override { return Child<IValorTotal>(*this, "ValorTotal"); }
  xml::Node<std::string> Observacao() override { return Value<std::string>(*this, "Observacao"); }

 private:
  // Belongs to the DadosInternacao getter, which passes it to ChildOrPlaceholder.
  IDadosInternacaoPtr FDadosInternacao;
};

// In the versions that keep the authorisation and the beneficiary in the guide element itself,
// DadosAutorizacao and DadosBeneficiario are placeholders over the guide
// (TDadosAutorizacaoHonorarios, TDadosBeneficiarioHonorarios); DadosInternacao is one in the
// versions without hospitalisation dates.
class TGuiaHonorariosBinding : public TGuiaTissBase, public virtual IGuiaHonorarios {
 public:
  TEnumTipoGuia TipoGuia() override { return tgHonorarios; }
  std::string NumeroGuia() override;
  // The total of the fees.
  double ValorTotalGuia() override;

  IGuiaCabecalhoPtr Cabecalho() override { return Child<IGuiaCabecalho>(*this, "Cabecalho"); }
  // The type argument decides how the element's text is read, here as an xml::TDate. It must agree
  // with the getter's return type.
  xml::Node<xml::TDate> DataEmissaoGuia() override {
    return Value<xml::TDate>(*this, "DataEmissaoGuia");
  }
  xml::Node<std::string> GuiaSolicitacaoInternacao() override {
    return Value<std::string>(*this, "GuiaSolicitacaoInternacao");
  }
  // Uses the same placeholder class as the dental guide, while the SP/SADT and hospitalisation
  // guides read this part with Child.
  IDadosAutorizacaoPtr DadosAutorizacao() override {
    return ChildOrPlaceholder<IDadosAutorizacao, TDadosAutorizacaoPlaceholder>(
        *this, "DadosAutorizacao", FDadosAutorizacao);
  }
  IDadosBeneficiarioPtr DadosBeneficiario() override {
    return ChildOrPlaceholder<IDadosBeneficiario, TDadosBeneficiarioPlaceholder>(
        *this, "DadosBeneficiario", FDadosBeneficiario);
  }
  // LocalContratado has the interface that the consultation guide uses for its
  // ContratadoExecutante; the ContratadoExecutante of this guide has a different one.
  IContratadoExecutantePtr LocalContratado() override {
    return Child<IContratadoExecutante>(*this, "LocalContratado");
  }
  IContratadoExecutanteHonorariosPtr ContratadoExecutante() override {
    return Child<IContratadoExecutanteHonorarios>(*this, "ContratadoExecutante");
  }
  // The interface is IDadosInternacaoHonorarios, not the IDadosInternacao of the hospitalisation
  // guide, so the two placeholders cannot be exchanged.
  IDadosInternacaoHonorariosPtr DadosInternacao() override {
    return ChildOrPlaceholder<IDadosInternacaoHonorarios, TDadosInternacaoHonorariosPlaceholder>(
        *this, "DadosInternacao", FDadosInternacao);
  }
  // Same wrapper interface as ProcedimentosExecutados in other guides, but under another getter
  // name, which the declarations have to use for this guide.
  IProcedimentosExecutadosPtr ProcedimentosRealizados() override {
    return Child<IProcedimentosExecutados>(*this, "ProcedimentosRealizados");
  }
  xml::Node<std::string> Observacao() override { return Value<std::string>(*this, "Observacao"); }
  // The source of ValorTotalGuia: a value directly on the guide, not inside a ValorTotal part.
  xml::Node<double> ValorTotalHonorarios() override {
    return Value<double>(*this, "ValorTotalHonorarios");
  }

 private:
  // One field for each getter that may need a placeholder. They must stay separate, since the
  // placeholders stand for different parts.
  IDadosAutorizacaoPtr FDadosAutorizacao;
  IDadosBeneficiarioPtr FDadosBeneficiario;
  IDadosInternacaoHonorariosPtr FDadosInternacao;
};

// Cabecalho and DadosAutorizacao are placeholders over the guide (TGuiaCabecalhoOdonto,
// TDadosAutorizacaoOdonto) in the versions that keep those values in the guide element itself;
// ProfissionaisResponsaveis and SituacaoInicial are ones in the versions without them.
class TGuiaOdontoBinding : public TGuiaTissBase, public virtual IGuiaOdonto {
 public:
  TEnumTipoGuia TipoGuia() override { return tgOdonto; }
  std::string NumeroGuia() override;
  // The total of the procedures.
  double ValorTotalGuia() override;

  // NumeroGuia goes through this getter, so it works the same whether the header is an element or
  // a placeholder over the guide.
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
  IDadosBeneficiarioOdontoPtr DadosBeneficiario() override {
    return Child<IDadosBeneficiarioOdonto>(*this, "DadosBeneficiario");
  }
  // Goes through ChildOrPlaceholder, so a caller reads this part alike in versions with and
  // without it.
  IDadosProfissionaisResponsaveisPtr ProfissionaisResponsaveis() override {
    return ChildOrPlaceholder<IDadosProfissionaisResponsaveis,
                              TDadosProfissionaisResponsaveisPlaceholder>(
        *this, "ProfissionaisResponsaveis", FProfissionaisResponsaveis);
  }
  // Unlike the other guides, this one gives the list directly, without a
  // TProcedimentosExecutadosBinding around it.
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
  xml::Node<double> QuantidadeTotalUS() override {
    return Value<double>(*this, "QuantidadeTotalUS");
  }
  // ValorTotalGuia returns this value alone; ValorTotalFranquia is neither added to it nor taken
  // off.
  xml::Node<double> ValorTotalProc() override { return Value<double>(*this, "ValorTotalProc"); }
  xml::Node<double> ValorTotalFranquia() override {
    return Value<double>(*this, "ValorTotalFranquia");
  }
  xml::Node<std::string> Observacao() override { return Value<std::string>(*this, "Observacao"); }
  ISituacaoInicialOdontoPtr SituacaoInicial() override {
    return ChildOrPlaceholder<ISituacaoInicialOdonto, TSituacaoInicialOdontoPlaceholder>(
        *this, "SituacaoInicial", FSituacaoInicial);
  }

 private:
  // Fields for the four ChildOrPlaceholder getters above, one apiece. A further part that some
  // version lacks needs both such a getter and a field here.
  IGuiaCabecalhoPtr FCabecalho;
  IDadosAutorizacaoPtr FDadosAutorizacao;
  IDadosProfissionaisResponsaveisPtr FProfissionaisResponsaveis;
  ISituacaoInicialOdontoPtr FSituacaoInicial;
};

// The wrapper around the procedures, reached from the SP/SADT, hospitalisation and fees guides. It
// adds only the list getter to its base.
class TProcedimentosExecutadosBinding : public TProcedimentosExecutadosBase {
 public:
  TComplexListPtr<IProcedimento> Procedimentos() override {
    return List<IProcedimento>(*this, "Procedimentos");
  }
};

// The counterpart for other expenses, reached through OutrasDespesas of the SP/SADT and
// hospitalisation guides. Its list is bound under the name Despesas.
class TOutrasDespesasBinding : public TOutrasDespesasBase {
 public:
  TComplexListPtr<IDespesa> Despesas() override { return List<IDespesa>(*this, "Despesas"); }
};

}  // namespace vexa::tiss::binding
