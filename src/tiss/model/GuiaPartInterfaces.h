/*
 * Declares what a consumer can read below the level of a guide. Single values come as typed
 * xml::Node objects, nested elements as shared pointers to further interfaces, and repeated
 * elements as list pointers, so a reader walks from a guide down to a value by chaining getters.
 * Similar parts are not always related by inheritance: several repeat the same getters under
 * separate interfaces, and code written for one does not accept the other. Totals returned as
 * plain double are computed over a list, while those returned as Node<double> belong to an
 * element.
 */
#pragma once

#include <string>

#include "tiss/model/ModelInterfacesFwd.h"
#include "xml/XmlBindingInterface.h"
#include "xml/XmlNodeValue.h"
#include "xml/XmlValueTypes.h"

// The version-independent interfaces of the parts of the five guides. Every TISS version
// implements them with its own binding classes, so a consumer never sees which version it
// reads. A getter never returns nothing: an absent element gives a binding that reports no
// node, an element the version lacks a null object.
//
// Interfaces derive virtually from IXmlBinding and from each other, so that one binding class
// can implement an interface and its parent through the same object.
namespace vexa::tiss::binding {

// ---- guide headers and authorisation ----

class IGuiaCabecalho : public virtual xml::IXmlBinding {
 public:
  // Spelled RegistroAns here, but RegistroANS in the message header's
  // IIdentificacaoPrestadorOuOperadora.
  virtual xml::Node<std::string> RegistroAns() = 0;
  virtual xml::Node<std::string> NumeroGuiaPrestador() = 0;
};

// Returned by IGuiaSpSadt::Cabecalho in place of the plain header. Code that needs only the two
// inherited values can take either one as IGuiaCabecalho; because the base is virtual, going back
// down needs a dynamic cast.
class IGuiaCabecalhoSpSadt : public virtual IGuiaCabecalho {
 public:
  // The dental guide has a similar value, NumeroGuiaPrincipal, on the guide itself and not in its
  // header.
  virtual xml::Node<std::string> GuiaPrincipal() = 0;
};

// Shared by four of the five guides. IGuiaConsulta has no such part and offers NumeroGuiaOperadora
// directly, so generic code cannot expect a password or authorisation date from every guide.
class IDadosAutorizacao : public virtual xml::IXmlBinding {
 public:
  virtual xml::Node<std::string> NumeroGuiaOperadora() = 0;
  virtual xml::Node<xml::TDate> DataAutorizacao() = 0;
  virtual xml::Node<std::string> Senha() = 0;
  virtual xml::Node<xml::TDate> DataValidadeSenha() = 0;
};

// ---- beneficiary ----

class IDadosBeneficiario : public virtual xml::IXmlBinding {
 public:
  // Text, not a number, so leading zeros and the length stay as written.
  virtual xml::Node<std::string> NumeroCarteira() = 0;
  // Handed out as text, unlike the dental flags such as Autorizado, which are typed bool: the
  // caller compares the schema's code itself.
  virtual xml::Node<std::string> AtendimentoRN() = 0;
  virtual xml::Node<std::string> NomeBeneficiario() = 0;
  virtual xml::Node<std::string> NumeroCNS() = 0;
};

// The four inherited operations are answered by the same implementation whichever interface
// the caller holds.
class IDadosBeneficiarioOdonto : public virtual IDadosBeneficiario {
 public:
  // The four values from here on exist for dental guides only; code that holds an
  // IDadosBeneficiario has to cast before it can ask for them.
  virtual xml::Node<std::string> Plano() = 0;
  virtual xml::Node<std::string> NomeEmpresa() = 0;
  virtual xml::Node<std::string> NumeroTelefone() = 0;
  virtual xml::Node<std::string> NomeTitular() = 0;
};

// ---- requester, contracted parties and professionals ----

class IDadosSolicitante : public virtual xml::IXmlBinding {
 public:
  // The plain contracted party, without a CNES; the professional who made the request is a
  // separate part beside it.
  virtual IContratadoDadosPtr ContratadoSolicitante() = 0;
  virtual IProfissionalDadosPtr ProfissionalSolicitante() = 0;
};

// The schema allows one of the three identifications.
class IContratadoDados : public virtual xml::IXmlBinding {
 public:
  // A reader that needs an identification has to try these three in turn, since only one is
  // expected to be filled. Nome is not one of the alternatives.
  virtual xml::Node<std::string> CodigoPrestadorNaOperadora() = 0;
  virtual xml::Node<std::string> Cpf() = 0;
  virtual xml::Node<std::string> Cnpj() = 0;
  virtual xml::Node<std::string> Nome() = 0;
};

// Adds the CNES to the contracted party itself. The consultation guide uses it for its executing
// party and the fees guide for LocalContratado.
class IContratadoExecutante : public virtual IContratadoDados {
 public:
  virtual xml::Node<std::string> CNES() = 0;
};

// Not derived from IContratadoDados although two getters have the same names: it offers no CPF or
// CNPJ, so the operator's provider code is the only identification here.
class IContratadoExecutanteHonorarios : public virtual xml::IXmlBinding {
 public:
  virtual xml::Node<std::string> CodigoPrestadorNaOperadora() = 0;
  virtual xml::Node<std::string> Nome() = 0;
  virtual xml::Node<std::string> CNES() = 0;
};

// Used by the SP/SADT and hospitalisation summary guides. The CNES stands beside the contracted
// party here, not inside it as in IContratadoExecutante, so code that looks for a CNES must handle
// both places.
class IDadosExecutante : public virtual xml::IXmlBinding {
 public:
  virtual IContratadoDadosPtr ContratadoExecutante() = 0;
  virtual xml::Node<std::string> CNES() = 0;
};

// One shape for two roles: the executing professional of a consultation and the requesting
// professional in IDadosSolicitante.
class IProfissionalDados : public virtual xml::IXmlBinding {
 public:
  virtual xml::Node<std::string> Nome() = 0;
  virtual xml::Node<std::string> Conselho() = 0;
  virtual xml::Node<std::string> NumeroConselho() = 0;
  virtual xml::Node<std::string> UF() = 0;
  virtual xml::Node<std::string> CBOS() = 0;
};

// Three dental professionals flattened into one part: the requester, the executing one and a
// second executing one. Their value sets differ: the first executing professional has a provider
// code and a CNES but no CBOS, the second a CBOS but neither of the other two.
class IDadosProfissionaisResponsaveis : public virtual xml::IXmlBinding {
 public:
  virtual xml::Node<std::string> NomeProfissionalSolicitante() = 0;
  virtual xml::Node<std::string> CroSolicitante() = 0;
  virtual xml::Node<std::string> UfSolicitante() = 0;
  virtual xml::Node<std::string> CbosSolicitante() = 0;
  virtual xml::Node<std::string> CodigoProfissionalExecutante() = 0;
  virtual xml::Node<std::string> NomeProfissionalExecutante() = 0;
  virtual xml::Node<std::string> CroExecutante() = 0;
  virtual xml::Node<std::string> UfExecutante() = 0;
  virtual xml::Node<std::string> CnesExecutante() = 0;
  virtual xml::Node<std::string> NomeProfissionalExecutante2() = 0;
  virtual xml::Node<std::string> CroExecutante2() = 0;
  virtual xml::Node<std::string> UfExecutante2() = 0;
  virtual xml::Node<std::string> CbosExecutante2() = 0;
};

// ---- attendance, request and hospitalisation ----

class IDadosAtendimentoConsulta : public virtual xml::IXmlBinding {
 public:
  virtual xml::Node<std::string> CoberturaEspecial() = 0;
  virtual xml::Node<std::string> RegimeAtendimento() = 0;
  virtual xml::Node<std::string> SaudeOcupacional() = 0;
  virtual xml::Node<xml::TDate> DataAtendimento() = 0;
  virtual xml::Node<std::string> TipoConsulta() = 0;
  // A single procedure with its value, not a list: a consultation guide carries exactly one
  // procedure part.
  virtual IProcedimentoConsultaPtr Procedimento() = 0;
};

// The SP/SADT counterpart of IDadosAtendimentoConsulta. It has no date, procedure or special
// coverage, but it does hold IndicacaoAcidente, which the consultation guide keeps on the guide
// itself.
class IDadosAtendimento : public virtual xml::IXmlBinding {
 public:
  virtual xml::Node<std::string> TipoAtendimento() = 0;
  virtual xml::Node<std::string> IndicacaoAcidente() = 0;
  virtual xml::Node<std::string> TipoConsulta() = 0;
  virtual xml::Node<std::string> MotivoEncerramento() = 0;
  virtual xml::Node<std::string> RegimeAtendimento() = 0;
  virtual xml::Node<std::string> SaudeOcupacional() = 0;
};

// Describes the request only; who made it comes from IDadosSolicitante, a sibling part of the
// SP/SADT guide.
class IDadosSolicitacao : public virtual xml::IXmlBinding {
 public:
  virtual xml::Node<xml::TDate> DataSolicitacao() = 0;
  virtual xml::Node<std::string> CaraterAtendimento() = 0;
  virtual xml::Node<std::string> IndicacaoClinica() = 0;
};

// The billing period is split into four nodes, a date and a time for each end. To order or
// subtract the two ends, combine each date with its time first: on the same day only the times
// differ.
class IDadosInternacao : public virtual xml::IXmlBinding {
 public:
  virtual xml::Node<std::string> CaraterAtendimento() = 0;
  virtual xml::Node<std::string> TipoFaturamento() = 0;
  virtual xml::Node<xml::TDate> DataInicioFaturamento() = 0;
  virtual xml::Node<xml::TTime> HoraInicioFaturamento() = 0;
  virtual xml::Node<xml::TDate> DataFinalFaturamento() = 0;
  virtual xml::Node<xml::TTime> HoraFinalFaturamento() = 0;
  virtual xml::Node<std::string> TipoInternacao() = 0;
  virtual xml::Node<std::string> RegimeInternacao() = 0;
  // Repeats, so one hospitalisation can carry several declarations; read the list even when a
  // single entry is expected.
  virtual TComplexListPtr<IDeclaracao> Declaracoes() = 0;
};

class IDeclaracao : public virtual xml::IXmlBinding {
 public:
  virtual xml::Node<std::string> DeclaracaoNascido() = 0;
  virtual xml::Node<std::string> DiagnosticoObito() = 0;
  virtual xml::Node<std::string> DeclaracaoObito() = 0;
  virtual xml::Node<std::string> IndicadorDORN() = 0;
};

// The fees guide's shorter billing period, dates without times. Its end is called
// DataFimFaturamento, where IDadosInternacao says DataFinalFaturamento, so the two cannot be read
// through one interface or template by name.
class IDadosInternacaoHonorarios : public virtual xml::IXmlBinding {
 public:
  virtual xml::Node<xml::TDate> DataInicioFaturamento() = 0;
  virtual xml::Node<xml::TDate> DataFimFaturamento() = 0;
};

class IDadosSaidaInternacao : public virtual xml::IXmlBinding {
 public:
  // A simple list: its entries are plain text values, not bindings with getters of their own.
  virtual TSimpleListPtr<std::string> Diagnosticos() = 0;
  virtual xml::Node<std::string> IndicadorAcidente() = 0;
  virtual xml::Node<std::string> MotivoEncerramento() = 0;
};

// ---- procedures, team and expenses ----

class IProcedimentosExecutados : public virtual xml::IXmlBinding {
 public:
  // The list behind GetProcedimento, Count and TotalProcedimentos.
  virtual TComplexListPtr<IProcedimento> Procedimentos() = 0;
  // Zero-based; std::out_of_range outside the list.
  virtual IProcedimentoPtr GetProcedimento(int index) = 0;
  // Bounds GetProcedimento: with a count of 3 the valid indexes are 0 to 2, and with 0 there is
  // none.
  virtual int Count() = 0;
  // The sum of the procedures' totals, rounded to cents.
  virtual double TotalProcedimentos() = 0;
};

// One executed procedure of an SP/SADT, hospitalisation summary or fees guide. Dental guides use
// IProcedimentoOdonto, which is not related to it.
class IProcedimento : public virtual xml::IXmlBinding {
 public:
  virtual xml::Node<int> SequencialItem() = 0;
  virtual xml::Node<xml::TDate> DataExecucao() = 0;
  // Start and end times are text here, while IDadosInternacao types its times as xml::TTime; they
  // need parsing before any arithmetic.
  virtual xml::Node<std::string> HoraInicial() = 0;
  virtual xml::Node<std::string> HoraFinal() = 0;
  virtual IProcedimentoIdentificacaoPtr Procedimento() = 0;
  // A double, so fractional quantities can be represented.
  virtual xml::Node<double> QuantidadeExecutada() = 0;
  virtual xml::Node<std::string> ViaAcesso() = 0;
  virtual xml::Node<std::string> TecnicaUtilizada() = 0;
  virtual xml::Node<double> ReducaoAcrescimo() = 0;
  virtual xml::Node<double> ValorUnitario() = 0;
  // A node of its own beside quantity, factor and unit value. TotalProcedimentos adds up these
  // totals and does not multiply the other three.
  virtual xml::Node<double> ValorTotal() = 0;
  virtual TComplexListPtr<IEquipe> Equipe() = 0;
};

// Shared by IProcedimento and, as ProcedimentoSolicitado, by the dental procedure.
class IProcedimentoIdentificacao : public virtual xml::IXmlBinding {
 public:
  virtual xml::Node<std::string> CodigoTabela() = 0;
  virtual xml::Node<std::string> CodigoProcedimento() = 0;
  virtual xml::Node<std::string> DescricaoProcedimento() = 0;
};

// Carries a value where IProcedimentoIdentificacao carries a description. The two are unrelated
// types, although the table and code getters match.
class IProcedimentoConsulta : public virtual xml::IXmlBinding {
 public:
  virtual xml::Node<std::string> CodigoTabela() = 0;
  virtual xml::Node<std::string> CodigoProcedimento() = 0;
  virtual xml::Node<double> ValorProcedimento() = 0;
};

// One team member of a procedure. It resembles IProfissionalDados, but its name getter is
// NomeProfissional and it adds the degree of participation and an identifying code.
class IEquipe : public virtual xml::IXmlBinding {
 public:
  virtual xml::Node<std::string> GrauParticipacao() = 0;
  virtual IEquipeProfissionalCodigoPtr CodigoProfissional() = 0;
  virtual xml::Node<std::string> NomeProfissional() = 0;
  virtual xml::Node<std::string> Conselho() = 0;
  virtual xml::Node<std::string> NumeroConselho() = 0;
  virtual xml::Node<std::string> UF() = 0;
  virtual xml::Node<std::string> CBOS() = 0;
};

// Narrower than IContratadoDados: a provider code or a CPF, with no CNPJ, and the CPF getter is
// called CpfContratado.
class IEquipeProfissionalCodigo : public virtual xml::IXmlBinding {
 public:
  virtual xml::Node<std::string> CodigoPrestadorNaOperadora() = 0;
  virtual xml::Node<std::string> CpfContratado() = 0;
};

class IOutrasDespesas : public virtual xml::IXmlBinding {
 public:
  virtual TComplexListPtr<IDespesa> Despesas() = 0;
  // Zero-based; std::out_of_range outside the list.
  virtual IDespesaPtr GetDespesa(int index) = 0;
  // Bounds GetDespesa in the same way: the last valid index is one less than this.
  virtual int Count() = 0;
  // Totals of the expenses by kind, each code's sum rounded to cents.
  virtual double TotalDiarias() = 0;
  // This and the other totals by kind have counterparts among the nodes of IValorTotal, which
  // makes it possible to compare the listed expenses with the totals the guide states.
  virtual double TotalTaxasAlugueis() = 0;
  virtual double TotalMateriais() = 0;
  virtual double TotalMedicamentos() = 0;
  virtual double TotalOPME() = 0;
  virtual double TotalGasesMedicinais() = 0;
};

// Split over two levels: the expense code is here, but quantity and values are in
// DespesaExecutada. Summing by kind therefore needs both.
class IDespesa : public virtual xml::IXmlBinding {
 public:
  virtual xml::Node<int> SequencialItem() = 0;
  virtual xml::Node<std::string> CodigoDespesa() = 0;
  virtual IDespesaExecutadaPtr DespesaExecutada() = 0;
  virtual xml::Node<int> ItemVinculado() = 0;
};

class IDespesaExecutada : public virtual xml::IXmlBinding {
 public:
  // Date typed, times as text, the same mix as in IProcedimento.
  virtual xml::Node<xml::TDate> DataExecucao() = 0;
  virtual xml::Node<std::string> HoraInicial() = 0;
  virtual xml::Node<std::string> HoraFinal() = 0;
  virtual xml::Node<std::string> CodigoTabela() = 0;
  virtual xml::Node<std::string> CodigoProcedimento() = 0;
  virtual xml::Node<double> QuantidadeExecutada() = 0;
  virtual xml::Node<std::string> UnidadeMedida() = 0;
  virtual xml::Node<double> ReducaoAcrescimo() = 0;
  virtual xml::Node<double> ValorUnitario() = 0;
  // The expense's amount, as a node separate from quantity, factor and unit value.
  virtual xml::Node<double> ValorTotal() = 0;
  virtual xml::Node<std::string> DescricaoProcedimento() = 0;
  virtual xml::Node<std::string> RegistroANVISA() = 0;
  virtual xml::Node<std::string> CodigoReferenciaFabricante() = 0;
  virtual xml::Node<std::string> AutorizacaoFuncionamento() = 0;
};

// The totals as stated in the guide, not sums over its items. They are doubles, so compare them
// with computed totals after rounding or within a tolerance: 0.1 + 0.2 is not exactly 0.3.
class IValorTotal : public virtual xml::IXmlBinding {
 public:
  virtual xml::Node<double> ValorProcedimentos() = 0;
  virtual xml::Node<double> ValorDiarias() = 0;
  virtual xml::Node<double> ValorTaxasAlugueis() = 0;
  virtual xml::Node<double> ValorMateriais() = 0;
  virtual xml::Node<double> ValorMedicamentos() = 0;
  virtual xml::Node<double> ValorOPME() = 0;
  virtual xml::Node<double> ValorGasesMedicinais() = 0;
  // The stated grand total, a separate value beside the seven partial ones above.
  virtual xml::Node<double> ValorTotalGeral() = 0;
};

// ---- dental data ----

// ValorFanquia and DoencaoPeriodontal (below) are the model's names, spelled so.
class IProcedimentoOdonto : public virtual xml::IXmlBinding {
 public:
  virtual xml::Node<int> SequencialItem() = 0;
  // Named as requested, although these entries come from the dental guide's
  // ProcedimentosExecutados list.
  virtual IProcedimentoIdentificacaoPtr ProcedimentoSolicitado() = 0;
  virtual IDenteRegiaoPtr DenteRegiao() = 0;
  virtual xml::Node<std::string> DenteFace() = 0;
  virtual xml::Node<double> QuantidadeProcedimento() = 0;
  virtual xml::Node<double> QuantidadeUS() = 0;
  // There is no ValorTotal getter as in IProcedimento, so code that sums procedures cannot treat
  // the two kinds alike.
  virtual xml::Node<double> ValorProcedimento() = 0;
  virtual xml::Node<double> ValorFanquia() = 0;
  virtual xml::Node<bool> Autorizado() = 0;
  virtual xml::Node<xml::TDate> DataRealizacao() = 0;
};

// The schema allows one of the two.
class IDenteRegiao : public virtual xml::IXmlBinding {
 public:
  // Ask for both and use the one that is present; neither getter tells which alternative was
  // chosen.
  virtual xml::Node<std::string> CodigoDente() = 0;
  virtual xml::Node<std::string> CodigoRegiao() = 0;
};

// Reached through IGuiaOdonto::SituacaoInicial. It has guide numbers and an Observacao of its own,
// distinct from those of the guide that contains it.
class ISituacaoInicialOdonto : public virtual xml::IXmlBinding {
 public:
  virtual xml::Node<std::string> NumeroGuiaAnexo() = 0;
  virtual xml::Node<std::string> NumeroGuiaReferenciada() = 0;
  virtual xml::Node<std::string> NumeroGuiaOperadora() = 0;
  // Inside the group ct_situacaoInicial.
  virtual TComplexListPtr<ISituacaoClinicaDente> SituacaoClinicaDentes() = 0;
  // Typed as bool, like AlteracaoTecidoMole, so the caller does not interpret the schema's text.
  virtual xml::Node<bool> DoencaoPeriodontal() = 0;
  virtual xml::Node<bool> AlteracaoTecidoMole() = 0;
  virtual xml::Node<std::string> Observacao() = 0;
};

// One entry of SituacaoClinicaDentes, pairing a dental element with its clinical condition.
class ISituacaoClinicaDente : public virtual xml::IXmlBinding {
 public:
  virtual xml::Node<std::string> ElementoDentario() = 0;
  virtual xml::Node<std::string> CondicaoClinica() = 0;
};

}  // namespace vexa::tiss::binding
