#pragma once

#include "tiss/bindings/common/PartDeclarations.h"
#include "tiss/model/TissBindingBase.h"
#include "xml/XmlBinding.h"

// TISS 3.00.00: the binding classes of a message file, as declarations (see XmlBinding.h). Each
// names its elements in schema order, the class that binds each complex child and the model
// getter that each element serves (ModelGetters.h). The later versions copy these declarations
// and patch them.
namespace vexa::tiss::binding::v3_00_00 {

using xml::TXmlBindingDeclaration;

// The version: "3.00.00", message files only.
const TArquivoTissClass& TArquivoTissV3_00_00();

// Message, header and batch.
const TXmlBindingDeclaration& TMensagemTiss();
const TXmlBindingDeclaration& TCabecalhoMensagemTiss();
const TXmlBindingDeclaration& TIdentificacaoTransacao();
const TXmlBindingDeclaration& TIdentificacaoPrestadorOuOperadora();
const TXmlBindingDeclaration& TIdentificacaoPrestador();
const TXmlBindingDeclaration& TPrestadorParaOperadora();
const TXmlBindingDeclaration& TOperadoraParaPrestador();
const TXmlBindingDeclaration& TLoteGuias();
const TXmlBindingDeclaration& TGuiasTiss();
using binding::TEpilogo;

// The five guides.
const TXmlBindingDeclaration& TGuiaConsulta();
const TXmlBindingDeclaration& TGuiaSpSadt();
const TXmlBindingDeclaration& TGuiaResumoInternacao();
const TXmlBindingDeclaration& TGuiaHonorarios();
const TXmlBindingDeclaration& TGuiaOdonto();

// Guide headers, authorisation and beneficiary.
const TXmlBindingDeclaration& TGuiaCabecalho();
const TXmlBindingDeclaration& TGuiaCabecalhoSpSadt();
const TXmlBindingDeclaration& TDadosAutorizacao();
const TXmlBindingDeclaration& TDadosBeneficiario();
const TXmlBindingDeclaration& TDadosBeneficiarioOdonto();

// Contracted parties and professionals.
const TXmlBindingDeclaration& TContratadoDados();
const TXmlBindingDeclaration& TContratadoExecutanteConsulta();
const TXmlBindingDeclaration& TContratadoExecutanteHonorarios();
const TXmlBindingDeclaration& TLocalContratado();
const TXmlBindingDeclaration& TCodigoLocalContratado();
const TXmlBindingDeclaration& TProfissionalDados();
const TXmlBindingDeclaration& TDadosSolicitante();
const TXmlBindingDeclaration& TDadosExecutante();
const TXmlBindingDeclaration& TDadosExecutanteResumoInternacao();

// Attendance, request and hospitalisation.
const TXmlBindingDeclaration& TDadosAtendimentoConsulta();
const TXmlBindingDeclaration& TDadosAtendimento();
const TXmlBindingDeclaration& TDadosSolicitacao();
const TXmlBindingDeclaration& TDadosInternacao();
const TXmlBindingDeclaration& TDeclaracao();
const TXmlBindingDeclaration& TDadosInternacaoHonorarios();
const TXmlBindingDeclaration& TDadosSaidaInternacao();

// Procedures and teams.
const TXmlBindingDeclaration& TProcedimentosExecutados();
const TXmlBindingDeclaration& TProcedimentosExecutadosInternacao();
const TXmlBindingDeclaration& TProcedimentosRealizados();
const TXmlBindingDeclaration& TProcedimento();
const TXmlBindingDeclaration& TProcedimentoInternacao();
const TXmlBindingDeclaration& TProcedimentoHonorarioIndividual();
const TXmlBindingDeclaration& TProcedimentoIdentificacao();
const TXmlBindingDeclaration& TProcedimentoConsulta();
const TXmlBindingDeclaration& TEquipe();
const TXmlBindingDeclaration& TIdentificacaoEquipe();
const TXmlBindingDeclaration& TEquipeProfissionalCodigo();

// Other expenses and totals.
const TXmlBindingDeclaration& TOutrasDespesas();
const TXmlBindingDeclaration& TDespesa();
const TXmlBindingDeclaration& TDespesaExecutada();
const TXmlBindingDeclaration& TValorTotal();

// Dental parts.
const TXmlBindingDeclaration& TDadosProfissionaisResponsaveis();
const TXmlBindingDeclaration& TProcedimentoOdonto();
const TXmlBindingDeclaration& TSituacaoInicialOdonto();
const TXmlBindingDeclaration& TCtSituacaoInicialOdonto();
const TXmlBindingDeclaration& TSituacaoClinicaOdonto();
const TXmlBindingDeclaration& TSituacaoClinicaDente();

}  // namespace vexa::tiss::binding::v3_00_00
