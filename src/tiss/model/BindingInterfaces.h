#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tiss/model/ArquivoTissVisitor.h"
#include "tiss/model/GuiaPartInterfaces.h"
#include "tiss/model/ModelInterfacesFwd.h"
#include "tiss/model/MonitoramentoInterfaces.h"
#include "tiss/model/TissEnums.h"
#include "tiss/model/TissInformation.h"
#include "xml/Xml.h"
#include "xml/XmlBindingInterface.h"
#include "xml/XmlNodeValue.h"
#include "xml/XmlValueTypes.h"

// The version-independent model of a TISS file: the file roots, the message header, the batch
// and its five guide kinds. The validation rules, the document window, the reports and the
// converters program against these interfaces; each TISS version implements them with its own
// binding classes. The interfaces of the guide parts and of the monitoring records are in
// GuiaPartInterfaces.h and MonitoramentoInterfaces.h.
namespace vexa::tiss::binding {

// ---- file roots ----

// One bound TISS file of any kind and version. A bound file supports exactly one of
// IMensagemTiss, IMonitoramento and IMonitoramentoQualidade.
class IArquivoTiss : public virtual xml::IXmlBinding {
 public:
  // Calls the visitor's overload for the file's kind.
  virtual void Accept(IArquivoTissVisitor& visitor) = 0;
  virtual const xml::IXmlPtr& Xml() const = 0;
  // Both detected again from the document at every call.
  virtual TEnumTipoArquivoTiss TipoArquivo() = 0;
  virtual TEnumTipoTransacaoTiss TipoTransacao() = 0;
  // The summary groups, a new list.
  virtual TInformationGroupList Informations() = 0;
  // The version text of the binding that bound the file ("3.00.00"), not the header's text.
  virtual std::string Versao() const = 0;
  // The epilogue's hash element.
  virtual xml::Node<std::string> Hash() = 0;
};

// A TISS message, root mensagemTISS.
class IMensagemTiss : public virtual IArquivoTiss {
 public:
  virtual ICabecalhoMensagemTissPtr Cabecalho() = 0;
  virtual IOperadoraParaPrestadorPtr OperadoraParaPrestador() = 0;
  virtual IPrestadorParaOperadoraPtr PrestadorParaOperadora() = 0;
  virtual IEpilogoPtr Epilogo() = 0;
};

// A monitoring file, root mensagemEnvioANS with transaction MONITORAMENTO.
class IMonitoramento : public virtual IArquivoTiss {
 public:
  virtual ICabecalhoMonitoramentoPtr Cabecalho() = 0;
  // operadoraParaANS inside the file's Mensagem element.
  virtual IOperadoraParaAnsPtr OperadoraParaAns() = 0;
  virtual IEpilogoPtr Epilogo() = 0;
};

// A quality-monitoring file, root mensagemEnvioANS with transaction QUALIDADE.
class IMonitoramentoQualidade : public virtual IArquivoTiss {
 public:
  virtual IEpilogoPtr Epilogo() = 0;
};

class IEpilogo : public virtual xml::IXmlBinding {
 public:
  virtual xml::Node<std::string> Hash() = 0;
};

// ---- header and transaction of a message ----

class ICabecalhoMensagemTiss : public virtual xml::IXmlBinding {
 public:
  virtual IIdentificacaoTransacaoPtr IdentificacaoTransacao() = 0;
  virtual IIdentificacaoPrestadorOuOperadoraPtr Origem() = 0;
  virtual IIdentificacaoPrestadorOuOperadoraPtr Destino() = 0;
  // versaoPadrao, or Padrao in the versions that renamed it.
  virtual xml::Node<std::string> Versao() = 0;
};

class IIdentificacaoTransacao : public virtual xml::IXmlBinding {
 public:
  virtual xml::Node<std::string> TipoTransacao() = 0;
  virtual xml::Node<std::string> SequencialTransacao() = 0;
  virtual xml::Node<std::string> DataRegistroTransacao() = 0;
  virtual xml::Node<std::string> HoraRegistroTransacao() = 0;
};

// The schema allows one of the two.
class IIdentificacaoPrestadorOuOperadora : public virtual xml::IXmlBinding {
 public:
  virtual IIdentificacaoPrestadorPtr IdentificacaoPrestador() = 0;
  virtual xml::Node<std::string> RegistroANS() = 0;
};

// The schema allows one of the three.
class IIdentificacaoPrestador : public virtual xml::IXmlBinding {
 public:
  virtual xml::Node<std::string> CNPJ() = 0;
  virtual xml::Node<std::string> CPF() = 0;
  virtual xml::Node<std::string> CodigoPrestadorNaOperadora() = 0;
};

class IPrestadorParaOperadora : public virtual xml::IXmlBinding {
 public:
  virtual ILoteGuiasPtr LoteGuias() = 0;
};

class IOperadoraParaPrestador : public virtual xml::IXmlBinding {};

// ---- batch and guides ----

using TGuiaTissList = std::vector<IGuiaTissPtr>;

class ILoteGuias : public virtual xml::IXmlBinding {
 public:
  // Calls the visitor's overload for ILoteGuias with this batch.
  virtual void Accept(IArquivoTissVisitor& visitor) = 0;
  virtual xml::Node<std::string> NumeroLote() = 0;
  // The kind of the first guide; ELoteGuiasNotFound when the batch has none.
  virtual TEnumTipoGuia TipoGuia() = 0;
  virtual IGuiasTissPtr GuiasTiss() = 0;
  // Every guide, a new list: consultation first, then SP/SADT, hospitalisation summary, fees
  // and dental guides, each kind in document order.
  virtual TGuiaTissList Guias() = 0;
  virtual int QtdGuias() = 0;
  // The first guide, in the order of Guias, whose element covers the source position (1-based
  // line and column); nothing when none does. It reads every guide: for many positions, make one
  // TGuiasByPosition.
  virtual IGuiaTissPtr GuiaTissByPosition(int64_t line, int64_t linePos) = 0;
  // The sum of the guides' totals, not rounded.
  virtual double ValorTotal() = 0;
};

class IGuiasTiss : public virtual xml::IXmlBinding {
 public:
  virtual TComplexListPtr<IGuiaConsulta> GuiasConsulta() = 0;
  virtual TComplexListPtr<IGuiaSpSadt> GuiasSpSadt() = 0;
  virtual TComplexListPtr<IGuiaResumoInternacao> GuiasResumoInternacao() = 0;
  virtual TComplexListPtr<IGuiaHonorarios> GuiasHonorarios() = 0;
  virtual TComplexListPtr<IGuiaOdonto> GuiasOdonto() = 0;
};

// What every guide offers.
class IGuiaTiss : public virtual xml::IXmlBinding {
 public:
  // Calls the visitor's overload for the guide's own kind.
  virtual void Accept(IArquivoTissVisitor& visitor) = 0;
  virtual TEnumTipoGuia TipoGuia() = 0;
  // The provider's guide number, empty when absent.
  virtual std::string NumeroGuia() = 0;
  // The guide's total, 0 when absent.
  virtual double ValorTotalGuia() = 0;
};

class IGuiaConsulta : public virtual IGuiaTiss {
 public:
  virtual IGuiaCabecalhoPtr Cabecalho() = 0;
  virtual xml::Node<std::string> NumeroGuiaOperadora() = 0;
  virtual IDadosBeneficiarioPtr DadosBeneficiario() = 0;
  virtual IContratadoExecutantePtr ContratadoExecutante() = 0;
  virtual IProfissionalDadosPtr ProfissionalExecutante() = 0;
  virtual xml::Node<std::string> IndicacaoAcidente() = 0;
  virtual IDadosAtendimentoConsultaPtr DadosAtendimento() = 0;
  virtual xml::Node<std::string> Observacao() = 0;
};

class IGuiaSpSadt : public virtual IGuiaTiss {
 public:
  virtual IGuiaCabecalhoSpSadtPtr Cabecalho() = 0;
  virtual IDadosAutorizacaoPtr DadosAutorizacao() = 0;
  virtual IDadosBeneficiarioPtr DadosBeneficiario() = 0;
  virtual IDadosSolicitantePtr DadosSolicitante() = 0;
  virtual IDadosSolicitacaoPtr DadosSolicitacao() = 0;
  virtual IDadosExecutantePtr DadosExecutante() = 0;
  virtual IDadosAtendimentoPtr DadosAtendimento() = 0;
  virtual IProcedimentosExecutadosPtr ProcedimentosExecutados() = 0;
  virtual IOutrasDespesasPtr OutrasDespesas() = 0;
  virtual xml::Node<std::string> Observacao() = 0;
  virtual IValorTotalPtr ValorTotal() = 0;
};

class IGuiaResumoInternacao : public virtual IGuiaTiss {
 public:
  virtual IGuiaCabecalhoPtr Cabecalho() = 0;
  virtual xml::Node<std::string> NumeroGuiaSolicitacaoInternacao() = 0;
  virtual IDadosAutorizacaoPtr DadosAutorizacao() = 0;
  virtual IDadosBeneficiarioPtr DadosBeneficiario() = 0;
  virtual IDadosExecutantePtr DadosExecutante() = 0;
  virtual IDadosInternacaoPtr DadosInternacao() = 0;
  virtual IDadosSaidaInternacaoPtr DadosSaidaInternacao() = 0;
  virtual IProcedimentosExecutadosPtr ProcedimentosExecutados() = 0;
  virtual IOutrasDespesasPtr OutrasDespesas() = 0;
  virtual IValorTotalPtr ValorTotal() = 0;
  virtual xml::Node<std::string> Observacao() = 0;
};

class IGuiaHonorarios : public virtual IGuiaTiss {
 public:
  virtual IGuiaCabecalhoPtr Cabecalho() = 0;
  virtual xml::Node<xml::TDate> DataEmissaoGuia() = 0;
  virtual xml::Node<std::string> GuiaSolicitacaoInternacao() = 0;
  // Computed, in the versions that keep these values in the guide element itself.
  virtual IDadosAutorizacaoPtr DadosAutorizacao() = 0;
  virtual IDadosBeneficiarioPtr DadosBeneficiario() = 0;
  virtual IContratadoExecutantePtr LocalContratado() = 0;
  virtual IContratadoExecutanteHonorariosPtr ContratadoExecutante() = 0;
  virtual IDadosInternacaoHonorariosPtr DadosInternacao() = 0;
  virtual IProcedimentosExecutadosPtr ProcedimentosRealizados() = 0;
  virtual xml::Node<std::string> Observacao() = 0;
  virtual xml::Node<double> ValorTotalHonorarios() = 0;
};

class IGuiaOdonto : public virtual IGuiaTiss {
 public:
  // Computed from the guide's registroANS and numeroGuiaPrestador.
  virtual IGuiaCabecalhoPtr Cabecalho() = 0;
  virtual xml::Node<std::string> NumeroGuiaPrincipal() = 0;
  // Computed from the guide's authorisation values.
  virtual IDadosAutorizacaoPtr DadosAutorizacao() = 0;
  virtual IDadosBeneficiarioOdontoPtr DadosBeneficiario() = 0;
  virtual IDadosProfissionaisResponsaveisPtr ProfissionaisResponsaveis() = 0;
  virtual TComplexListPtr<IProcedimentoOdonto> ProcedimentosExecutados() = 0;
  virtual xml::Node<xml::TDate> DataTerminoTratamento() = 0;
  virtual xml::Node<std::string> TipoAtendimento() = 0;
  virtual xml::Node<std::string> TipoFaturamento() = 0;
  virtual xml::Node<double> QuantidadeTotalUS() = 0;
  virtual xml::Node<double> ValorTotalProc() = 0;
  virtual xml::Node<double> ValorTotalFranquia() = 0;
  virtual xml::Node<std::string> Observacao() = 0;
  virtual ISituacaoInicialOdontoPtr SituacaoInicial() = 0;
};

}  // namespace vexa::tiss::binding
