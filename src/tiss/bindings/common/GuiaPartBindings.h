/*
 * Gives callers typed access to the parts of a TISS guide without tying them to one version's
 * element layout. A getter stores nothing of its own: it passes the binding and a string key to a
 * helper, which returns a node for a single value, an interface pointer for a nested part or a
 * list for repeated parts. Control therefore runs from the interface call, through the key, to the
 * declaration behind the binding. Two classes also keep a pointer field, because their nested part
 * may be served by a placeholder instead of an element. No getter checks, combines or computes
 * values.
 */
#pragma once

#include <memory>
#include <string>

#include "tiss/bindings/common/ModelGetters.h"
#include "tiss/model/GuiaPartInterfaces.h"
#include "xml/XmlBinding.h"

// The implementations of the guide-part interfaces, one per interface, shared by every TISS
// version: each getter asks the version's declaration for the element that serves it
// (ModelGetters.h). The parts whose values a version may keep in the owner's element (the
// dental guide's header, the fees guide's authorisation and beneficiary, the SP/SADT
// executant, a fees-guide professional's code) are templates over their base: over
// TXmlBinding they bind an element, over TInexistentNodeBinding they are the placeholder that
// presents the owner's values, with no element of its own.
namespace vexa::tiss::binding {

using xml::TDate;
using xml::TTime;

// ---- parts that may be placeholders ----

template <class TBase = xml::TXmlBinding>
class TGuiaCabecalhoBinding : public TBase, public virtual IGuiaCabecalho {
 public:
  using TBase::TBase;
  // The key is a string separate from the method name, so renaming the method does not rename the
  // key. The template argument of Value has to agree with the node type that the interface
  // promises.
  xml::Node<std::string> RegistroAns() override { return Value<std::string>(*this, "RegistroAns"); }
  xml::Node<std::string> NumeroGuiaPrestador() override {
    return Value<std::string>(*this, "NumeroGuiaPrestador");
  }
};
using TGuiaCabecalhoPlaceholder = TGuiaCabecalhoBinding<xml::TInexistentNodeBinding>;

// TBase decides only where the values come from; the getters are the same text for both bases. The
// inherited constructors let either base be built with its own arguments. Value gets *this as the
// instantiated type, so the helper can tell an element from a placeholder.
template <class TBase = xml::TXmlBinding>
class TDadosAutorizacaoBinding : public TBase, public virtual IDadosAutorizacao {
 public:
  using TBase::TBase;
  xml::Node<std::string> NumeroGuiaOperadora() override {
    return Value<std::string>(*this, "NumeroGuiaOperadora");
  }
  // The two dates are typed as TDate while the guide number and password stay text, so leading
  // zeros in those are not lost to a numeric conversion.
  xml::Node<TDate> DataAutorizacao() override { return Value<TDate>(*this, "DataAutorizacao"); }
  xml::Node<std::string> Senha() override { return Value<std::string>(*this, "Senha"); }
  xml::Node<TDate> DataValidadeSenha() override { return Value<TDate>(*this, "DataValidadeSenha"); }
};
using TDadosAutorizacaoPlaceholder = TDadosAutorizacaoBinding<xml::TInexistentNodeBinding>;

// Used directly for the plain beneficiary and, with the default base, as the parent of the dental
// one. A getter added here also appears there, so a value that belongs only to the dental guide
// should go in the derived class.
template <class TBase = xml::TXmlBinding>
class TDadosBeneficiarioBinding : public TBase, public virtual IDadosBeneficiario {
 public:
  using TBase::TBase;
  xml::Node<std::string> NumeroCarteira() override {
    return Value<std::string>(*this, "NumeroCarteira");
  }
  xml::Node<std::string> AtendimentoRN() override {
    return Value<std::string>(*this, "AtendimentoRN");
  }
  xml::Node<std::string> NomeBeneficiario() override {
    return Value<std::string>(*this, "NomeBeneficiario");
  }
  xml::Node<std::string> NumeroCNS() override { return Value<std::string>(*this, "NumeroCNS"); }
};
using TDadosBeneficiarioPlaceholder = TDadosBeneficiarioBinding<xml::TInexistentNodeBinding>;

// The operator's code, Cpf and Cnpj are independent nodes. Nothing here picks one or stops several
// from being filled, so a caller that needs exactly one identifier has to look at all three.
template <class TBase = xml::TXmlBinding>
class TContratadoDadosBinding : public TBase, public virtual IContratadoDados {
 public:
  using TBase::TBase;
  xml::Node<std::string> CodigoPrestadorNaOperadora() override {
    return Value<std::string>(*this, "CodigoPrestadorNaOperadora");
  }
  xml::Node<std::string> Cpf() override { return Value<std::string>(*this, "Cpf"); }
  xml::Node<std::string> Cnpj() override { return Value<std::string>(*this, "Cnpj"); }
  xml::Node<std::string> Nome() override { return Value<std::string>(*this, "Nome"); }
};
using TContratadoDadosPlaceholder = TContratadoDadosBinding<xml::TInexistentNodeBinding>;

// Groups the two ways of identifying a team member so that TEquipeBinding can hand them out as one
// object, whether or not the version has a group element for them. As with the contracted party,
// no choice between the two is enforced.
template <class TBase = xml::TXmlBinding>
class TEquipeProfissionalCodigoBinding : public TBase, public virtual IEquipeProfissionalCodigo {
 public:
  using TBase::TBase;
  xml::Node<std::string> CodigoPrestadorNaOperadora() override {
    return Value<std::string>(*this, "CodigoPrestadorNaOperadora");
  }
  xml::Node<std::string> CpfContratado() override {
    return Value<std::string>(*this, "CpfContratado");
  }
};
using TEquipeProfissionalCodigoPlaceholder =
    TEquipeProfissionalCodigoBinding<xml::TInexistentNodeBinding>;

// ---- headers, beneficiary, parties and professionals ----

class TGuiaCabecalhoSpSadtBinding : public TGuiaCabecalhoBinding<>,
                                    public virtual IGuiaCabecalhoSpSadt {
 public:
  // The only getter added to the plain header. The class derives from the element form,
  // TGuiaCabecalhoBinding<>, and inherits no constructors, so it is default-constructed and has no
  // placeholder variant.
  xml::Node<std::string> GuiaPrincipal() override {
    return Value<std::string>(*this, "GuiaPrincipal");
  }
};

// Inherits the general beneficiary getters from the element form and adds the dental ones. The
// interfaces are virtual bases so that an interface reached by two virtual paths is one subobject,
// which lets the getters inherited from the parent class serve both. Dropping virtual on one path
// could leave a second copy with its getters unimplemented.
class TDadosBeneficiarioOdontoBinding : public TDadosBeneficiarioBinding<>,
                                        public virtual IDadosBeneficiarioOdonto {
 public:
  xml::Node<std::string> Plano() override { return Value<std::string>(*this, "Plano"); }
  xml::Node<std::string> NomeEmpresa() override { return Value<std::string>(*this, "NomeEmpresa"); }
  xml::Node<std::string> NumeroTelefone() override {
    return Value<std::string>(*this, "NumeroTelefone");
  }
  xml::Node<std::string> NomeTitular() override { return Value<std::string>(*this, "NomeTitular"); }
};

// Extends the contracted party with CNES, so the identifiers and the name come from the parent
// under the same keys. Here CNES sits in the same part as the identifiers, whereas
// TDadosExecutanteBinding keeps it beside the nested contracted party.
class TContratadoExecutanteBinding : public TContratadoDadosBinding<>,
                                     public virtual IContratadoExecutante {
 public:
  xml::Node<std::string> CNES() override { return Value<std::string>(*this, "CNES"); }
};

// Declares its getters itself instead of extending TContratadoDadosBinding, so it offers no Cpf or
// Cnpj. A change to the code or name getter in that template does not reach this class.
class TContratadoExecutanteHonorariosBinding : public xml::TXmlBinding,
                                               public virtual IContratadoExecutanteHonorarios {
 public:
  xml::Node<std::string> CodigoPrestadorNaOperadora() override {
    return Value<std::string>(*this, "CodigoPrestadorNaOperadora");
  }
  xml::Node<std::string> Nome() override { return Value<std::string>(*this, "Nome"); }
  xml::Node<std::string> CNES() override { return Value<std::string>(*this, "CNES"); }
};

class TDadosSolicitanteBinding : public xml::TXmlBinding, public virtual IDadosSolicitante {
 public:
  // Child is given only the owner and the key, with no placeholder class and no field to keep one
  // in. A version that held these values directly in the owner's element would need
  // ChildOrPlaceholder and a field, as in TDadosExecutanteBinding.
  IContratadoDadosPtr ContratadoSolicitante() override {
    return Child<IContratadoDados>(*this, "ContratadoSolicitante");
  }
  IProfissionalDadosPtr ProfissionalSolicitante() override {
    return Child<IProfissionalDados>(*this, "ProfissionalSolicitante");
  }
};

// ContratadoExecutante is a placeholder over this element (TDadosExecutanteContratadoExecutante,
// of class TContratadoPlaceholder) in the versions whose executant has no contratadoExecutante
// group.
template <class TContratadoPlaceholder = TContratadoDadosPlaceholder>
class TDadosExecutanteBinding : public xml::TXmlBinding, public virtual IDadosExecutante {
 public:
  // The first template argument is the interface the caller sees, the second the class used when
  // the version has no such group. Callers read the contracted party the same way in both cases.
  // TContratadoPlaceholder must implement IContratadoDados, and it is the one thing that varies
  // between instantiations.
  IContratadoDadosPtr ContratadoExecutante() override {
    return ChildOrPlaceholder<IContratadoDados, TContratadoPlaceholder>(
        *this, "ContratadoExecutante", FContratadoExecutante);
  }
  // Read from the executant itself, not through ContratadoExecutante, so it does not depend on
  // whether that part is an element or a placeholder.
  xml::Node<std::string> CNES() override { return Value<std::string>(*this, "CNES"); }

 private:
  // Belongs to this object alone and is typed as the interface, so it fits whatever class
  // TContratadoPlaceholder names. Another child that may be a placeholder needs its own field;
  // sharing this one would mix up two parts.
  IContratadoDadosPtr FContratadoExecutante;
};

// The council, the number within it and the state are three separate text nodes. They are not
// joined or checked against each other here, so code that identifies a professional has to read
// them together.
class TProfissionalDadosBinding : public xml::TXmlBinding, public virtual IProfissionalDados {
 public:
  xml::Node<std::string> Nome() override { return Value<std::string>(*this, "Nome"); }
  xml::Node<std::string> Conselho() override { return Value<std::string>(*this, "Conselho"); }
  xml::Node<std::string> NumeroConselho() override {
    return Value<std::string>(*this, "NumeroConselho");
  }
  xml::Node<std::string> UF() override { return Value<std::string>(*this, "UF"); }
  xml::Node<std::string> CBOS() override { return Value<std::string>(*this, "CBOS"); }
};

// Holds up to three people in one flat part: the requester, the executant and a second executant
// marked by the suffix 2. The sets differ: the professional code and CNES exist for the first
// executant only, while CBOS exists for the requester and the second executant. Code that treats
// the people alike has to allow for these gaps.
template <class TBase = xml::TXmlBinding>
class TDadosProfissionaisResponsaveisBinding : public TBase,
                                               public virtual IDadosProfissionaisResponsaveis {
 public:
  using TBase::TBase;
  xml::Node<std::string> NomeProfissionalSolicitante() override {
    return Value<std::string>(*this, "NomeProfissionalSolicitante");
  }
  xml::Node<std::string> CroSolicitante() override {
    return Value<std::string>(*this, "CroSolicitante");
  }
  xml::Node<std::string> UfSolicitante() override {
    return Value<std::string>(*this, "UfSolicitante");
  }
  xml::Node<std::string> CbosSolicitante() override {
    return Value<std::string>(*this, "CbosSolicitante");
  }
  xml::Node<std::string> CodigoProfissionalExecutante() override {
    return Value<std::string>(*this, "CodigoProfissionalExecutante");
  }
  xml::Node<std::string> NomeProfissionalExecutante() override {
    return Value<std::string>(*this, "NomeProfissionalExecutante");
  }
  xml::Node<std::string> CroExecutante() override {
    return Value<std::string>(*this, "CroExecutante");
  }
  xml::Node<std::string> UfExecutante() override {
    return Value<std::string>(*this, "UfExecutante");
  }
  xml::Node<std::string> CnesExecutante() override {
    return Value<std::string>(*this, "CnesExecutante");
  }
  // The suffix is part of the key, so the second executant is a fixed pair of names and not a list
  // position. A third person would need new getters and new declarations, not a longer list.
  xml::Node<std::string> NomeProfissionalExecutante2() override {
    return Value<std::string>(*this, "NomeProfissionalExecutante2");
  }
  xml::Node<std::string> CroExecutante2() override {
    return Value<std::string>(*this, "CroExecutante2");
  }
  xml::Node<std::string> UfExecutante2() override {
    return Value<std::string>(*this, "UfExecutante2");
  }
  xml::Node<std::string> CbosExecutante2() override {
    return Value<std::string>(*this, "CbosExecutante2");
  }
};
using TDadosProfissionaisResponsaveisPlaceholder =
    TDadosProfissionaisResponsaveisBinding<xml::TInexistentNodeBinding>;

// ---- attendance, request and hospitalisation ----

class TDadosAtendimentoConsultaBinding : public xml::TXmlBinding,
                                         public virtual IDadosAtendimentoConsulta {
 public:
  xml::Node<std::string> CoberturaEspecial() override {
    return Value<std::string>(*this, "CoberturaEspecial");
  }
  xml::Node<std::string> RegimeAtendimento() override {
    return Value<std::string>(*this, "RegimeAtendimento");
  }
  xml::Node<std::string> SaudeOcupacional() override {
    return Value<std::string>(*this, "SaudeOcupacional");
  }
  xml::Node<TDate> DataAtendimento() override { return Value<TDate>(*this, "DataAtendimento"); }
  xml::Node<std::string> TipoConsulta() override {
    return Value<std::string>(*this, "TipoConsulta");
  }
  // TProcedimentoBinding uses the same key for a different interface. The two do not clash because
  // the key is looked up for the owner passed as *this; what must agree is the interface named
  // here and the part declared for this owner.
  IProcedimentoConsultaPtr Procedimento() override {
    return Child<IProcedimentoConsulta>(*this, "Procedimento");
  }
};

// Shares several keys with TDadosAtendimentoConsultaBinding but has no common base with it, so a
// change to a shared getter has to be made in both classes.
class TDadosAtendimentoBinding : public xml::TXmlBinding, public virtual IDadosAtendimento {
 public:
  xml::Node<std::string> TipoAtendimento() override {
    return Value<std::string>(*this, "TipoAtendimento");
  }
  xml::Node<std::string> IndicacaoAcidente() override {
    return Value<std::string>(*this, "IndicacaoAcidente");
  }
  xml::Node<std::string> TipoConsulta() override {
    return Value<std::string>(*this, "TipoConsulta");
  }
  xml::Node<std::string> MotivoEncerramento() override {
    return Value<std::string>(*this, "MotivoEncerramento");
  }
  xml::Node<std::string> RegimeAtendimento() override {
    return Value<std::string>(*this, "RegimeAtendimento");
  }
  xml::Node<std::string> SaudeOcupacional() override {
    return Value<std::string>(*this, "SaudeOcupacional");
  }
};

// CaraterAtendimento is also a getter of TDadosInternacaoBinding. Each asks through its own
// binding, so a caller should read it from the part that its kind of guide uses.
template <class TBase = xml::TXmlBinding>
class TDadosSolicitacaoBinding : public TBase, public virtual IDadosSolicitacao {
 public:
  using TBase::TBase;
  xml::Node<TDate> DataSolicitacao() override { return Value<TDate>(*this, "DataSolicitacao"); }
  xml::Node<std::string> CaraterAtendimento() override {
    return Value<std::string>(*this, "CaraterAtendimento");
  }
  xml::Node<std::string> IndicacaoClinica() override {
    return Value<std::string>(*this, "IndicacaoClinica");
  }
};
using TDadosSolicitacaoPlaceholder = TDadosSolicitacaoBinding<xml::TInexistentNodeBinding>;

// The start and the end of billing are each split into a date node and a time node. Order them by
// date first: billing from 22:00 on one day to 06:00 on the next has a final time smaller than its
// initial time, and yet is a valid span of eight hours.
template <class TBase = xml::TXmlBinding>
class TDadosInternacaoBinding : public TBase, public virtual IDadosInternacao {
 public:
  using TBase::TBase;
  xml::Node<std::string> CaraterAtendimento() override {
    return Value<std::string>(*this, "CaraterAtendimento");
  }
  xml::Node<std::string> TipoFaturamento() override {
    return Value<std::string>(*this, "TipoFaturamento");
  }
  xml::Node<TDate> DataInicioFaturamento() override {
    return Value<TDate>(*this, "DataInicioFaturamento");
  }
  xml::Node<TTime> HoraInicioFaturamento() override {
    return Value<TTime>(*this, "HoraInicioFaturamento");
  }
  xml::Node<TDate> DataFinalFaturamento() override {
    return Value<TDate>(*this, "DataFinalFaturamento");
  }
  xml::Node<TTime> HoraFinalFaturamento() override {
    return Value<TTime>(*this, "HoraFinalFaturamento");
  }
  xml::Node<std::string> TipoInternacao() override {
    return Value<std::string>(*this, "TipoInternacao");
  }
  xml::Node<std::string> RegimeInternacao() override {
    return Value<std::string>(*this, "RegimeInternacao");
  }
  // In the placeholder form the list too is requested through the placeholder, so List has to
  // accept either base, just as Value does.
  TComplexListPtr<IDeclaracao> Declaracoes() override {
    return List<IDeclaracao>(*this, "Declaracoes");
  }
};
using TDadosInternacaoPlaceholder = TDadosInternacaoBinding<xml::TInexistentNodeBinding>;

// One item of the Declaracoes list. All its values are text, including IndicadorDORN, so a caller
// compares it with the code it expects and cannot test it as a bool.
class TDeclaracaoBinding : public xml::TXmlBinding, public virtual IDeclaracao {
 public:
  xml::Node<std::string> DeclaracaoNascido() override {
    return Value<std::string>(*this, "DeclaracaoNascido");
  }
  xml::Node<std::string> DiagnosticoObito() override {
    return Value<std::string>(*this, "DiagnosticoObito");
  }
  xml::Node<std::string> DeclaracaoObito() override {
    return Value<std::string>(*this, "DeclaracaoObito");
  }
  xml::Node<std::string> IndicadorDORN() override {
    return Value<std::string>(*this, "IndicadorDORN");
  }
};

// Carries dates only, with no times. The end date is DataFimFaturamento here but
// DataFinalFaturamento in TDadosInternacaoBinding, so code and keys cannot be copied from one
// class to the other unchanged.
template <class TBase = xml::TXmlBinding>
class TDadosInternacaoHonorariosBinding : public TBase, public virtual IDadosInternacaoHonorarios {
 public:
  using TBase::TBase;
  xml::Node<TDate> DataInicioFaturamento() override {
    return Value<TDate>(*this, "DataInicioFaturamento");
  }
  xml::Node<TDate> DataFimFaturamento() override {
    return Value<TDate>(*this, "DataFimFaturamento");
  }
};
using TDadosInternacaoHonorariosPlaceholder =
    TDadosInternacaoHonorariosBinding<xml::TInexistentNodeBinding>;

class TDadosSaidaInternacaoBinding : public xml::TXmlBinding, public virtual IDadosSaidaInternacao {
 public:
  // The items are bare strings, so SimpleList takes no item interface, unlike List, whose items
  // are parts with getters of their own.
  TSimpleListPtr<std::string> Diagnosticos() override { return SimpleList(*this, "Diagnosticos"); }
  xml::Node<std::string> IndicadorAcidente() override {
    return Value<std::string>(*this, "IndicadorAcidente");
  }
  xml::Node<std::string> MotivoEncerramento() override {
    return Value<std::string>(*this, "MotivoEncerramento");
  }
};

// ---- procedures, team and expenses ----

class TProcedimentoBinding : public xml::TXmlBinding, public virtual IProcedimento {
 public:
  xml::Node<int> SequencialItem() override { return Value<int>(*this, "SequencialItem"); }
  xml::Node<TDate> DataExecucao() override { return Value<TDate>(*this, "DataExecucao"); }
  // These times are text, unlike the TTime nodes of TDadosInternacaoBinding. Arithmetic on them
  // needs a conversion by the caller.
  xml::Node<std::string> HoraInicial() override { return Value<std::string>(*this, "HoraInicial"); }
  xml::Node<std::string> HoraFinal() override { return Value<std::string>(*this, "HoraFinal"); }
  IProcedimentoIdentificacaoPtr Procedimento() override {
    return Child<IProcedimentoIdentificacao>(*this, "Procedimento");
  }
  xml::Node<double> QuantidadeExecutada() override {
    return Value<double>(*this, "QuantidadeExecutada");
  }
  xml::Node<std::string> ViaAcesso() override { return Value<std::string>(*this, "ViaAcesso"); }
  xml::Node<std::string> TecnicaUtilizada() override {
    return Value<std::string>(*this, "TecnicaUtilizada");
  }
  xml::Node<double> ReducaoAcrescimo() override { return Value<double>(*this, "ReducaoAcrescimo"); }
  xml::Node<double> ValorUnitario() override { return Value<double>(*this, "ValorUnitario"); }
  // Read from its own node, not worked out from the quantity, the unit value and ReducaoAcrescimo.
  // With quantity 2, unit value 50.0 and total 100.0, raising the unit value to 60.0 leaves this
  // at 100.0 until the caller writes 120.0. Amounts are doubles, so compare them with a tolerance
  // or after rounding.
  xml::Node<double> ValorTotal() override { return Value<double>(*this, "ValorTotal"); }
  TComplexListPtr<IEquipe> Equipe() override { return List<IEquipe>(*this, "Equipe"); }
};

// Serves as the nested part of both the ordinary procedure and the dental one, so a change here
// affects both.
class TProcedimentoIdentificacaoBinding : public xml::TXmlBinding,
                                          public virtual IProcedimentoIdentificacao {
 public:
  xml::Node<std::string> CodigoTabela() override {
    return Value<std::string>(*this, "CodigoTabela");
  }
  xml::Node<std::string> CodigoProcedimento() override {
    return Value<std::string>(*this, "CodigoProcedimento");
  }
  xml::Node<std::string> DescricaoProcedimento() override {
    return Value<std::string>(*this, "DescricaoProcedimento");
  }
};

// Puts the price beside the table and code and has no description, so it cannot stand in for
// IProcedimentoIdentificacao even though two keys are the same.
class TProcedimentoConsultaBinding : public xml::TXmlBinding, public virtual IProcedimentoConsulta {
 public:
  xml::Node<std::string> CodigoTabela() override {
    return Value<std::string>(*this, "CodigoTabela");
  }
  xml::Node<std::string> CodigoProcedimento() override {
    return Value<std::string>(*this, "CodigoProcedimento");
  }
  xml::Node<double> ValorProcedimento() override {
    return Value<double>(*this, "ValorProcedimento");
  }
};

class TEquipeBinding : public xml::TXmlBinding, public virtual IEquipe {
 public:
  xml::Node<std::string> GrauParticipacao() override {
    return Value<std::string>(*this, "GrauParticipacao");
  }
  // Returns one interface whether the codes have a group element or lie directly in the team
  // member. The placeholder class is fixed here, not a template parameter as in
  // TDadosExecutanteBinding, so the versions share it.
  IEquipeProfissionalCodigoPtr CodigoProfissional() override {
    return ChildOrPlaceholder<IEquipeProfissionalCodigo, TEquipeProfissionalCodigoPlaceholder>(
        *this, "CodigoProfissional", FCodigoProfissional);
  }
  xml::Node<std::string> NomeProfissional() override {
    return Value<std::string>(*this, "NomeProfissional");
  }
  xml::Node<std::string> Conselho() override { return Value<std::string>(*this, "Conselho"); }
  xml::Node<std::string> NumeroConselho() override {
    return Value<std::string>(*this, "NumeroConselho");
  }
  xml::Node<std::string> UF() override { return Value<std::string>(*this, "UF"); }
  xml::Node<std::string> CBOS() override { return Value<std::string>(*this, "CBOS"); }

 private:
  // One per team member. Members of the same procedure must not share it, since a placeholder
  // presents the values of one particular owner.
  IEquipeProfissionalCodigoPtr FCodigoProfissional;
};

class TDespesaBinding : public xml::TXmlBinding, public virtual IDespesa {
 public:
  xml::Node<int> SequencialItem() override { return Value<int>(*this, "SequencialItem"); }
  xml::Node<std::string> CodigoDespesa() override {
    return Value<std::string>(*this, "CodigoDespesa");
  }
  IDespesaExecutadaPtr DespesaExecutada() override {
    return Child<IDespesaExecutada>(*this, "DespesaExecutada");
  }
  // A plain number. Nothing here follows it to another item or checks that such an item exists.
  xml::Node<int> ItemVinculado() override { return Value<int>(*this, "ItemVinculado"); }
};

// Carries the table, code and description directly, with no IProcedimentoIdentificacao child, so
// code written for a procedure's nested identification does not apply to an expense.
class TDespesaExecutadaBinding : public xml::TXmlBinding, public virtual IDespesaExecutada {
 public:
  xml::Node<TDate> DataExecucao() override { return Value<TDate>(*this, "DataExecucao"); }
  xml::Node<std::string> HoraInicial() override { return Value<std::string>(*this, "HoraInicial"); }
  xml::Node<std::string> HoraFinal() override { return Value<std::string>(*this, "HoraFinal"); }
  xml::Node<std::string> CodigoTabela() override {
    return Value<std::string>(*this, "CodigoTabela");
  }
  xml::Node<std::string> CodigoProcedimento() override {
    return Value<std::string>(*this, "CodigoProcedimento");
  }
  xml::Node<double> QuantidadeExecutada() override {
    return Value<double>(*this, "QuantidadeExecutada");
  }
  xml::Node<std::string> UnidadeMedida() override {
    return Value<std::string>(*this, "UnidadeMedida");
  }
  xml::Node<double> ReducaoAcrescimo() override { return Value<double>(*this, "ReducaoAcrescimo"); }
  xml::Node<double> ValorUnitario() override { return Value<double>(*this, "ValorUnitario"); }
  xml::Node<double> ValorTotal() override { return Value<double>(*this, "ValorTotal"); }
  xml::Node<std::string> DescricaoProcedimento() override {
    return Value<std::string>(*this, "DescricaoProcedimento");
  }
  xml::Node<std::string> RegistroANVISA() override {
    return Value<std::string>(*this, "RegistroANVISA");
  }
  xml::Node<std::string> CodigoReferenciaFabricante() override {
    return Value<std::string>(*this, "CodigoReferenciaFabricante");
  }
  xml::Node<std::string> AutorizacaoFuncionamento() override {
    return Value<std::string>(*this, "AutorizacaoFuncionamento");
  }
};

class TValorTotalBinding : public xml::TXmlBinding, public virtual IValorTotal {
 public:
  xml::Node<double> ValorProcedimentos() override {
    return Value<double>(*this, "ValorProcedimentos");
  }
  xml::Node<double> ValorDiarias() override { return Value<double>(*this, "ValorDiarias"); }
  xml::Node<double> ValorTaxasAlugueis() override {
    return Value<double>(*this, "ValorTaxasAlugueis");
  }
  xml::Node<double> ValorMateriais() override { return Value<double>(*this, "ValorMateriais"); }
  xml::Node<double> ValorMedicamentos() override {
    return Value<double>(*this, "ValorMedicamentos");
  }
  xml::Node<double> ValorOPME() override { return Value<double>(*this, "ValorOPME"); }
  xml::Node<double> ValorGasesMedicinais() override {
    return Value<double>(*this, "ValorGasesMedicinais");
  }
  xml::Node<double> ValorTotalGeral() override { return Value<double>(*this, "ValorTotalGeral"); }
};

// ---- dental data ----

class TProcedimentoOdontoBinding : public xml::TXmlBinding, public virtual IProcedimentoOdonto {
 public:
  xml::Node<int> SequencialItem() override { return Value<int>(*this, "SequencialItem"); }
  // The key differs from the Procedimento used by TProcedimentoBinding, although the returned
  // interface is the same.
  IProcedimentoIdentificacaoPtr ProcedimentoSolicitado() override {
    return Child<IProcedimentoIdentificacao>(*this, "ProcedimentoSolicitado");
  }
  IDenteRegiaoPtr DenteRegiao() override { return Child<IDenteRegiao>(*this, "DenteRegiao"); }
  // The face is a value of the procedure itself, while the tooth or region is in the nested
  // DenteRegiao part, so a full location takes both getters.
  xml::Node<std::string> DenteFace() override { return Value<std::string>(*this, "DenteFace"); }
  xml::Node<double> QuantidadeProcedimento() override {
    return Value<double>(*this, "QuantidadeProcedimento");
  }
  xml::Node<double> QuantidadeUS() override { return Value<double>(*this, "QuantidadeUS"); }
  xml::Node<double> ValorProcedimento() override {
    return Value<double>(*this, "ValorProcedimento");
  }
  xml::Node<double> ValorFanquia() override { return Value<double>(*this, "ValorFanquia"); }
  // A bool node, whereas most flags in the medical parts, such as IndicacaoAcidente, are text
  // codes and need a comparison.
  xml::Node<bool> Autorizado() override { return Value<bool>(*this, "Autorizado"); }
  xml::Node<TDate> DataRealizacao() override { return Value<TDate>(*this, "DataRealizacao"); }
};

// The tooth and the region are separate nodes and no getter says which one applies, so the caller
// has to check both.
class TDenteRegiaoBinding : public xml::TXmlBinding, public virtual IDenteRegiao {
 public:
  xml::Node<std::string> CodigoDente() override { return Value<std::string>(*this, "CodigoDente"); }
  xml::Node<std::string> CodigoRegiao() override {
    return Value<std::string>(*this, "CodigoRegiao");
  }
};

// Joins three guide numbers, a list of teeth and general findings in one part. The numbers are
// told apart only by their keys, so take care not to swap them when copying.
template <class TBase = xml::TXmlBinding>
class TSituacaoInicialOdontoBinding : public TBase, public virtual ISituacaoInicialOdonto {
 public:
  using TBase::TBase;
  xml::Node<std::string> NumeroGuiaAnexo() override {
    return Value<std::string>(*this, "NumeroGuiaAnexo");
  }
  xml::Node<std::string> NumeroGuiaReferenciada() override {
    return Value<std::string>(*this, "NumeroGuiaReferenciada");
  }
  xml::Node<std::string> NumeroGuiaOperadora() override {
    return Value<std::string>(*this, "NumeroGuiaOperadora");
  }
  TComplexListPtr<ISituacaoClinicaDente> SituacaoClinicaDentes() override {
    return List<ISituacaoClinicaDente>(*this, "SituacaoClinicaDentes");
  }
  xml::Node<bool> DoencaoPeriodontal() override { return Value<bool>(*this, "DoencaoPeriodontal"); }
  xml::Node<bool> AlteracaoTecidoMole() override {
    return Value<bool>(*this, "AlteracaoTecidoMole");
  }
  xml::Node<std::string> Observacao() override { return Value<std::string>(*this, "Observacao"); }
};
using TSituacaoInicialOdontoPlaceholder =
    TSituacaoInicialOdontoBinding<xml::TInexistentNodeBinding>;

// One tooth and its condition, as an item of SituacaoClinicaDentes. The list is not keyed by
// tooth, so finding one means going through the items and comparing ElementoDentario.
class TSituacaoClinicaDenteBinding : public xml::TXmlBinding, public virtual ISituacaoClinicaDente {
 public:
  xml::Node<std::string> ElementoDentario() override {
    return Value<std::string>(*this, "ElementoDentario");
  }
  xml::Node<std::string> CondicaoClinica() override {
    return Value<std::string>(*this, "CondicaoClinica");
  }
};

}  // namespace vexa::tiss::binding
