/*
 * Describes a monitoring file as a tree of pure virtual accessors, so that code can read it
 * without knowing which class binds it. One branch runs from the header to the transaction's
 * identification. The other runs from the operator record to the list of guides, and from each
 * guide to its provider, beneficiary, values, diagnoses and procedures. A single field comes back
 * as an xml::Node, which can report that its element is absent. A nested record comes back as a
 * pointer, and repeated elements as a list. The interfaces hold no state and check nothing across
 * fields.
 */
#pragma once

#include <string>

#include "tiss/model/ModelInterfacesFwd.h"
#include "xml/XmlBindingInterface.h"
#include "xml/XmlNodeValue.h"
#include "xml/XmlValueTypes.h"

// The version-independent interfaces of the records of a monitoring file sent to ANS, shared by
// the monitoring files of the TISS 3.x versions and by the separate monitoring versions.
namespace vexa::tiss::binding {

// The virtual base, repeated on each interface here, lets a class that implements several of them
// hold a single IXmlBinding; with plain inheritance the conversion to IXmlBinding would be
// ambiguous.
class ICabecalhoMonitoramento : public virtual xml::IXmlBinding {
 public:
  // MonitoramentoGroup dereferences the result without a test, so an implementation has to return
  // a record here, not null.
  virtual IIdentificacaoTransacaoMonitoramentoPtr IdentificacaoTransacao() = 0;
  virtual xml::Node<std::string> RegistroANS() = 0;
  // Version detection does not use this accessor: it reads the header from the tree, because the
  // version selects the descriptor that creates the binding.
  virtual xml::Node<std::string> Versao() = 0;
};

class IIdentificacaoTransacaoMonitoramento : public virtual xml::IXmlBinding {
 public:
  virtual xml::Node<std::string> TipoTransacao() = 0;
  // Text rather than a number, so leading zeros and the exact spelling survive.
  virtual xml::Node<std::string> NumeroLote() = 0;
  // Six characters, year then month: the summary turns "202301" into "01/2023" and shows a text of
  // another length unchanged.
  virtual xml::Node<std::string> CompetenciaLote() = 0;
  // Only the date is converted to a typed value. The time beside it stays text, so a caller that
  // needs one timestamp has to parse and join the two.
  virtual xml::Node<xml::TDate> DataRegistroTransacao() = 0;
  virtual xml::Node<std::string> HoraRegistroTransacao() = 0;
};

// The schema allows one of the two.
class IOperadoraParaAns : public virtual xml::IXmlBinding {
 public:
  // The summary looks at whether this element is present, not at its text, and only when the guide
  // list is empty.
  virtual xml::Node<std::string> SemMovimentoIncluso() = 0;
  // Callers take Count() straight from the result, so a file without guides has to give an empty
  // list rather than null.
  virtual TComplexListPtr<IGuiaMonitoramento> GuiasMonitoramento() = 0;
};

// The identifiers are text because a CNPJ or CPF can begin with zeros, which a numeric type would
// drop.
class IContratadoExecutanteMonitoramento : public virtual xml::IXmlBinding {
 public:
  virtual xml::Node<std::string> CNES() = 0;
  virtual xml::Node<std::string> IdentificadorExecutante() = 0;
  virtual xml::Node<std::string> CodigoCnpjCpf() = 0;
  virtual xml::Node<std::string> MunicipioExecutante() = 0;
};

class IDadosBeneficiarioMonitoramento : public virtual xml::IXmlBinding {
 public:
  virtual IIdentificacaoBeneficiarioMonitoramentoPtr IdentificacaoBeneficiario() = 0;
  virtual xml::Node<std::string> NumeroRegistroPlano() = 0;
};

// Both ways of identifying the person are offered side by side and nothing here ties one to the
// other; a caller has to look at which of them the file holds.
class IIdentificacaoBeneficiarioMonitoramento : public virtual xml::IXmlBinding {
 public:
  virtual xml::Node<std::string> NumeroCartaoNacionalSaude() = 0;
  virtual IDadosSemCartaoMonitoramentoPtr DadosSemCartao() = 0;
};

class IDadosSemCartaoMonitoramento : public virtual xml::IXmlBinding {
 public:
  virtual xml::Node<std::string> Sexo() = 0;
  virtual xml::Node<xml::TDate> DataNascimento() = 0;
  virtual xml::Node<std::string> MunicipioResidencia() = 0;
};

// A record around a single value: the guide lists these as complex items, so a caller takes the
// item first and then reads its node, unlike the plain strings of DeclaracaoNascido.
class IDiagnosticoCid : public virtual xml::IXmlBinding {
 public:
  virtual xml::Node<std::string> DiagnosticoCid() = 0;
};

// Each amount is a separate node read from the file; none is computed from the others, and the
// interface does not promise that they add up. They are binary doubles, so compare them after
// rounding to cents, not with ==.
class IValoresGuiaMonitoramento : public virtual xml::IXmlBinding {
 public:
  virtual xml::Node<double> ValorTotalInformado() = 0;
  virtual xml::Node<double> ValorProcessado() = 0;
  virtual xml::Node<double> ValorTotalPagoProcedimentos() = 0;
  virtual xml::Node<double> ValorTotalDiarias() = 0;
  virtual xml::Node<double> ValorTotalTaxas() = 0;
  virtual xml::Node<double> ValorTotalMateriais() = 0;
  virtual xml::Node<double> ValorTotalOPME() = 0;
  virtual xml::Node<double> ValorTotalMedicamentos() = 0;
  virtual xml::Node<double> ValorGlosaGuia() = 0;
  virtual xml::Node<double> ValorPagoGuia() = 0;
  virtual xml::Node<double> ValorPagoFornecedores() = 0;
  virtual xml::Node<double> ValorTotalTabelaPropria() = 0;
  virtual xml::Node<double> ValorTotalCoParticipacao() = 0;
};

// What was reported and what was paid are kept in separate nodes, for quantity as well as for
// value, so a difference between them can be seen without another record.
class IProcedimentoMonitoramento : public virtual xml::IXmlBinding {
 public:
  virtual IIdentificacaoProcedimentoMonitoramentoPtr Identificacao() = 0;
  virtual IDenteRegiaoPtr DenteRegiao() = 0;
  virtual xml::Node<std::string> DenteFace() = 0;
  virtual xml::Node<double> QuantidadeInformada() = 0;
  virtual xml::Node<double> ValorInformado() = 0;
  virtual xml::Node<double> QuantidadePaga() = 0;
  virtual xml::Node<double> ValorPagoProc() = 0;
  virtual xml::Node<double> ValorPagoFornecedor() = 0;
  virtual xml::Node<std::string> CNPJFornecedor() = 0;
  virtual xml::Node<double> ValorCoParticipacao() = 0;
  // The items carry a code and a quantity but no amount; the money stays on the procedure that
  // owns the list.
  virtual TComplexListPtr<IDetalhePacoteMonitoramento> DetalhePacote() = 0;
};

// The table code sits beside the procedure's code, not inside it, so both levels must be read to
// identify a procedure.
class IIdentificacaoProcedimentoMonitoramento : public virtual xml::IXmlBinding {
 public:
  virtual xml::Node<std::string> CodigoTabela() = 0;
  virtual ICodigoProcedimentoMonitoramentoPtr Procedimento() = 0;
};

class ICodigoProcedimentoMonitoramento : public virtual xml::IXmlBinding {
 public:
  virtual xml::Node<std::string> GrupoProcedimento() = 0;
  virtual xml::Node<std::string> CodigoProcedimento() = 0;
};

// Flatter than IIdentificacaoProcedimentoMonitoramento: table and procedure code are direct nodes
// here, so code written for one shape does not fit the other.
class IDetalhePacoteMonitoramento : public virtual xml::IXmlBinding {
 public:
  virtual xml::Node<std::string> CodigoTabela() = 0;
  virtual xml::Node<std::string> CodigoProcedimento() = 0;
  virtual xml::Node<double> Quantidade() = 0;
};

// One guide of a monitoring file.
class IGuiaMonitoramento : public virtual xml::IXmlBinding {
 public:
  // Calls the visitor's overload for IGuiaMonitoramento with this guide.
  virtual void Accept(IArquivoTissVisitor& visitor) = 0;
  virtual xml::Node<std::string> TipoRegistro() = 0;
  virtual xml::Node<std::string> VersaoTissPrestador() = 0;
  virtual xml::Node<std::string> IndicadorEnvioPapel() = 0;
  virtual xml::Node<std::string> FormaEnvio() = 0;
  virtual IContratadoExecutanteMonitoramentoPtr ContratadoExecutante() = 0;
  virtual xml::Node<std::string> RegistroAnsOperadoraIntermediaria() = 0;
  virtual xml::Node<std::string> TipoAtendimentoOperadoraIntermediaria() = 0;
  virtual IDadosBeneficiarioMonitoramentoPtr Beneficiario() = 0;
  virtual xml::Node<std::string> TipoEventoAtencao() = 0;
  virtual xml::Node<std::string> OrigemEventoAtencao() = 0;
  virtual xml::Node<std::string> NumeroGuiaPrestador() = 0;
  virtual xml::Node<std::string> NumeroGuiaOperadora() = 0;
  virtual xml::Node<std::string> IdentificacaoReembolso() = 0;
  virtual xml::Node<std::string> IdentificacaoValorPreestabelecido() = 0;
  virtual xml::Node<std::string> GuiaSolicitacaoInternacao() = 0;
  // Each date of the guide is a node of its own that may be absent; test HasNode before comparing
  // dates, because a default value is not a date from the file.
  virtual xml::Node<xml::TDate> DataSolicitacao() = 0;
  virtual xml::Node<std::string> NumeroGuiaSpSadtPrincipal() = 0;
  virtual xml::Node<xml::TDate> DataAutorizacao() = 0;
  virtual xml::Node<xml::TDate> DataRealizacao() = 0;
  virtual xml::Node<xml::TDate> DataInicialFaturamento() = 0;
  virtual xml::Node<xml::TDate> DataFimPeriodo() = 0;
  virtual xml::Node<xml::TDate> DataProtocoloCobranca() = 0;
  virtual xml::Node<xml::TDate> DataPagamento() = 0;
  virtual xml::Node<xml::TDate> DataProcessamentoGuia() = 0;
  virtual xml::Node<std::string> TipoConsulta() = 0;
  virtual xml::Node<std::string> CboExecutante() = 0;
  virtual xml::Node<std::string> IndicacaoRecemNato() = 0;
  virtual xml::Node<std::string> IndicacaoAcidente() = 0;
  virtual xml::Node<std::string> CaraterAtendimento() = 0;
  virtual xml::Node<std::string> TipoInternacao() = 0;
  virtual xml::Node<std::string> RegimeInternacao() = 0;
  virtual TComplexListPtr<IDiagnosticoCid> DiagnosticosCid10() = 0;
  virtual xml::Node<std::string> TipoAtendimento() = 0;
  virtual xml::Node<std::string> TipoFaturamento() = 0;
  // The day counts are whole numbers, while the coded fields around them stay text.
  virtual xml::Node<int> DiariasAcompanhante() = 0;
  virtual xml::Node<int> DiariasUti() = 0;
  virtual xml::Node<std::string> MotivoSaida() = 0;
  virtual IValoresGuiaMonitoramentoPtr ValoresGuia() = 0;
  // A simple list yields the strings themselves, with no record in between.
  virtual TSimpleListPtr<std::string> DeclaracaoNascido() = 0;
  virtual TSimpleListPtr<std::string> DeclaracaoObito() = 0;
  virtual TComplexListPtr<IProcedimentoMonitoramento> Procedimentos() = 0;
};

}  // namespace vexa::tiss::binding
