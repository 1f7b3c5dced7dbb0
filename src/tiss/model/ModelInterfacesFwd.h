/*
 * Names the model's interfaces and their shared pointer types without defining them, so a header
 * can use them in signatures without including the full model. That also breaks the cycle between
 * the visitor, whose overloads take model pointers, and the model, whose Accept methods take the
 * visitor. A shared pointer to an incomplete type may be declared, copied and passed on, but
 * calling through it or converting it to a base pointer needs the defining header. A new interface
 * needs both a declaration and an alias here if other headers are to name it this way.
 */
#pragma once

#include <memory>

#include "xml/XmlBindingList.h"

// Forward declarations of the TISS model interfaces, with the shared pointers they are held by.
namespace vexa::tiss::binding {

// Repeated children of an element, as the model hands them out.
template <class T>
using TComplexListPtr = std::shared_ptr<xml::IXmlBindingComplexList<T>>;
// For repeated elements that hold one plain value, such as the diagnoses of a hospitalisation, T
// is the value type itself; in TComplexListPtr it is a model interface.
template <class T>
using TSimpleListPtr = std::shared_ptr<xml::IXmlBindingSimpleList<T>>;

// Defined in ArquivoTissVisitor.h, which includes only this header for its parameter types. Accept
// takes the visitor by reference, so the caller keeps ownership of it.
class IArquivoTissVisitor;
using IArquivoTissVisitorPtr = std::shared_ptr<IArquivoTissVisitor>;

// The common base of the three roots that follow. The inheritance is virtual, so
// std::static_pointer_cast cannot lead from this pointer to a specific root; use
// std::dynamic_pointer_cast, which gives an empty pointer for a file of another kind.
class IArquivoTiss;
class IMensagemTiss;
class IMonitoramento;
class IMonitoramentoQualidade;
// Shared by all three roots; its hash is also offered by IArquivoTiss::Hash, for callers that do
// not know the kind of file.
class IEpilogo;
class ICabecalhoMensagemTiss;
class IIdentificacaoTransacao;
// One type for both ends of a message: the header returns it as Origem and as Destino.
class IIdentificacaoPrestadorOuOperadora;
class IIdentificacaoPrestador;
// The provider's direction, which leads to the batch; the opposite direction,
// IOperadoraParaPrestador, adds no getters of its own.
class IPrestadorParaOperadora;
class IOperadoraParaPrestador;
class ILoteGuias;
// Stands between the batch and its guides and keeps one list per kind, while ILoteGuias::Guias
// joins them into a single list.
class IGuiasTiss;
// Base of the five guide kinds below. A list of IGuiaTissPtr can mix them, and Accept recovers the
// concrete kind without a cast.
class IGuiaTiss;
class IGuiaConsulta;
class IGuiaSpSadt;
class IGuiaResumoInternacao;
class IGuiaHonorarios;
class IGuiaOdonto;
// From here to ISituacaoClinicaDente the definitions are in GuiaPartInterfaces.h; a source file
// that calls their getters must include it, directly or through BindingInterfaces.h.
class IGuiaCabecalho;
class IGuiaCabecalhoSpSadt;
class IDadosAutorizacao;
class IDadosBeneficiario;
// Derives from IDadosBeneficiario, but that relation is unknown here: the pointer converts to the
// base pointer only where the definition is visible.
class IDadosBeneficiarioOdonto;
class IDadosSolicitante;
class IContratadoDados;
class IContratadoExecutante;
class IContratadoExecutanteHonorarios;
class IDadosExecutante;
class IProfissionalDados;
class IDadosProfissionaisResponsaveis;
class IDadosAtendimentoConsulta;
class IDadosAtendimento;
class IDadosSolicitacao;
class IDadosInternacao;
class IDeclaracao;
class IDadosInternacaoHonorarios;
class IDadosSaidaInternacao;
// A container part, with the single entries in IProcedimento; IOutrasDespesas and IDespesa are
// paired in the same way.
class IProcedimentosExecutados;
class IProcedimento;
class IProcedimentoIdentificacao;
class IProcedimentoConsulta;
class IEquipe;
class IEquipeProfissionalCodigo;
class IOutrasDespesas;
class IDespesa;
class IDespesaExecutada;
class IValorTotal;
class IProcedimentoOdonto;
class IDenteRegiao;
class ISituacaoInicialOdonto;
class ISituacaoClinicaDente;
// The monitoring records start here, and their definitions are in MonitoramentoInterfaces.h.
// IMonitoramento::Cabecalho returns this header, a type separate from ICabecalhoMensagemTiss.
class ICabecalhoMonitoramento;
class IIdentificacaoTransacaoMonitoramento;
// The entry to a monitoring file's content, returned by IMonitoramento::OperadoraParaAns.
class IOperadoraParaAns;
class IContratadoExecutanteMonitoramento;
class IDadosBeneficiarioMonitoramento;
class IIdentificacaoBeneficiarioMonitoramento;
class IDadosSemCartaoMonitoramento;
class IDiagnosticoCid;
class IValoresGuiaMonitoramento;
class IProcedimentoMonitoramento;
class IIdentificacaoProcedimentoMonitoramento;
class ICodigoProcedimentoMonitoramento;
class IDetalhePacoteMonitoramento;
// Has a visitor overload of its own, apart from those of the five batch guides, so a rule written
// for those does not see it unless it implements this one too.
class IGuiaMonitoramento;

using IArquivoTissPtr = std::shared_ptr<IArquivoTiss>;
using IMensagemTissPtr = std::shared_ptr<IMensagemTiss>;
using IMonitoramentoPtr = std::shared_ptr<IMonitoramento>;
using IMonitoramentoQualidadePtr = std::shared_ptr<IMonitoramentoQualidade>;
using IEpilogoPtr = std::shared_ptr<IEpilogo>;
using ICabecalhoMensagemTissPtr = std::shared_ptr<ICabecalhoMensagemTiss>;
using IIdentificacaoTransacaoPtr = std::shared_ptr<IIdentificacaoTransacao>;
using IIdentificacaoPrestadorOuOperadoraPtr = std::shared_ptr<IIdentificacaoPrestadorOuOperadora>;
using IIdentificacaoPrestadorPtr = std::shared_ptr<IIdentificacaoPrestador>;
using IPrestadorParaOperadoraPtr = std::shared_ptr<IPrestadorParaOperadora>;
using IOperadoraParaPrestadorPtr = std::shared_ptr<IOperadoraParaPrestador>;
using ILoteGuiasPtr = std::shared_ptr<ILoteGuias>;
using IGuiasTissPtr = std::shared_ptr<IGuiasTiss>;
using IGuiaTissPtr = std::shared_ptr<IGuiaTiss>;
using IGuiaConsultaPtr = std::shared_ptr<IGuiaConsulta>;
using IGuiaSpSadtPtr = std::shared_ptr<IGuiaSpSadt>;
using IGuiaResumoInternacaoPtr = std::shared_ptr<IGuiaResumoInternacao>;
using IGuiaHonorariosPtr = std::shared_ptr<IGuiaHonorarios>;
using IGuiaOdontoPtr = std::shared_ptr<IGuiaOdonto>;
using IGuiaCabecalhoPtr = std::shared_ptr<IGuiaCabecalho>;
using IGuiaCabecalhoSpSadtPtr = std::shared_ptr<IGuiaCabecalhoSpSadt>;
using IDadosAutorizacaoPtr = std::shared_ptr<IDadosAutorizacao>;
using IDadosBeneficiarioPtr = std::shared_ptr<IDadosBeneficiario>;
using IDadosBeneficiarioOdontoPtr = std::shared_ptr<IDadosBeneficiarioOdonto>;
using IDadosSolicitantePtr = std::shared_ptr<IDadosSolicitante>;
using IContratadoDadosPtr = std::shared_ptr<IContratadoDados>;
using IContratadoExecutantePtr = std::shared_ptr<IContratadoExecutante>;
using IContratadoExecutanteHonorariosPtr = std::shared_ptr<IContratadoExecutanteHonorarios>;
using IDadosExecutantePtr = std::shared_ptr<IDadosExecutante>;
using IProfissionalDadosPtr = std::shared_ptr<IProfissionalDados>;
using IDadosProfissionaisResponsaveisPtr = std::shared_ptr<IDadosProfissionaisResponsaveis>;
using IDadosAtendimentoConsultaPtr = std::shared_ptr<IDadosAtendimentoConsulta>;
using IDadosAtendimentoPtr = std::shared_ptr<IDadosAtendimento>;
using IDadosSolicitacaoPtr = std::shared_ptr<IDadosSolicitacao>;
using IDadosInternacaoPtr = std::shared_ptr<IDadosInternacao>;
using IDeclaracaoPtr = std::shared_ptr<IDeclaracao>;
using IDadosInternacaoHonorariosPtr = std::shared_ptr<IDadosInternacaoHonorarios>;
using IDadosSaidaInternacaoPtr = std::shared_ptr<IDadosSaidaInternacao>;
using IProcedimentosExecutadosPtr = std::shared_ptr<IProcedimentosExecutados>;
using IProcedimentoPtr = std::shared_ptr<IProcedimento>;
using IProcedimentoIdentificacaoPtr = std::shared_ptr<IProcedimentoIdentificacao>;
using IProcedimentoConsultaPtr = std::shared_ptr<IProcedimentoConsulta>;
using IEquipePtr = std::shared_ptr<IEquipe>;
using IEquipeProfissionalCodigoPtr = std::shared_ptr<IEquipeProfissionalCodigo>;
using IOutrasDespesasPtr = std::shared_ptr<IOutrasDespesas>;
using IDespesaPtr = std::shared_ptr<IDespesa>;
using IDespesaExecutadaPtr = std::shared_ptr<IDespesaExecutada>;
using IValorTotalPtr = std::shared_ptr<IValorTotal>;
using IProcedimentoOdontoPtr = std::shared_ptr<IProcedimentoOdonto>;
using IDenteRegiaoPtr = std::shared_ptr<IDenteRegiao>;
using ISituacaoInicialOdontoPtr = std::shared_ptr<ISituacaoInicialOdonto>;
using ISituacaoClinicaDentePtr = std::shared_ptr<ISituacaoClinicaDente>;
using ICabecalhoMonitoramentoPtr = std::shared_ptr<ICabecalhoMonitoramento>;
using IIdentificacaoTransacaoMonitoramentoPtr =
    std::shared_ptr<IIdentificacaoTransacaoMonitoramento>;
using IOperadoraParaAnsPtr = std::shared_ptr<IOperadoraParaAns>;
using IContratadoExecutanteMonitoramentoPtr = std::shared_ptr<IContratadoExecutanteMonitoramento>;
using IDadosBeneficiarioMonitoramentoPtr = std::shared_ptr<IDadosBeneficiarioMonitoramento>;
using IIdentificacaoBeneficiarioMonitoramentoPtr =
    std::shared_ptr<IIdentificacaoBeneficiarioMonitoramento>;
using IDadosSemCartaoMonitoramentoPtr = std::shared_ptr<IDadosSemCartaoMonitoramento>;
using IDiagnosticoCidPtr = std::shared_ptr<IDiagnosticoCid>;
using IValoresGuiaMonitoramentoPtr = std::shared_ptr<IValoresGuiaMonitoramento>;
using IProcedimentoMonitoramentoPtr = std::shared_ptr<IProcedimentoMonitoramento>;
using IIdentificacaoProcedimentoMonitoramentoPtr =
    std::shared_ptr<IIdentificacaoProcedimentoMonitoramento>;
using ICodigoProcedimentoMonitoramentoPtr = std::shared_ptr<ICodigoProcedimentoMonitoramento>;
using IDetalhePacoteMonitoramentoPtr = std::shared_ptr<IDetalhePacoteMonitoramento>;
using IGuiaMonitoramentoPtr = std::shared_ptr<IGuiaMonitoramento>;

}  // namespace vexa::tiss::binding
