#pragma once

#include "tiss/bindings/common/MonitoramentoDeclarations.h"
#include "tiss/bindings/v3_v4/TissV3_03_03.h"
#include "xml/XmlBinding.h"

// The monitoring files (mensagemEnvioANS) of TISS 3.01.00 to 3.03.03, and from 3.03.00 the
// quality-monitoring files, beside the message classes of the same version namespaces (see
// TissV3_00_01.h for how a version takes the classes of the one before it). The records are
// read by the implementations shared with the monitoring versions 1.xx
// (common/MonitoramentoBindings.h); these are their declarations, many of them shared with the
// versions 1.xx (common/MonitoramentoDeclarations.h).
//
// The declarations follow each version's monitoring schema: an element that a version's schema
// lacks is not declared, so its getter gives a value that never has a node and that cannot be
// written. 3.01.00, whose schema is not at hand, binds as 3.02.00 but for its procedures.
namespace vexa::tiss::binding {

namespace v3_01_00 {

// File root and body; the header and most of the guide's parts are those that the monitoring
// standard 1.xx shares (common/MonitoramentoDeclarations.h).
const TXmlBindingDeclaration& TMonitoramento();
using monitoramento::TCabecalhoMonitoramento;
using monitoramento::TIdentificacaoTransacaoMonitoramento;
// The body element "Mensagem": a level of the file that the model does not have.
const TXmlBindingDeclaration& TMensagemMonitoramento();
const TXmlBindingDeclaration& TOperadoraParaAns();

// The guide and its parts. The guide sends its paper indicator (indicadorEnvioPapel).
const TXmlBindingDeclaration& TGuiaMonitoramento();
using monitoramento::TContratadoExecutanteMonitoramento;
const TXmlBindingDeclaration& TDadosBeneficiarioMonitoramento();
const TXmlBindingDeclaration& TIdentificacaoBeneficiarioMonitoramento();
const TXmlBindingDeclaration& TDadosSemCartaoMonitoramento();
using monitoramento::TCodigoProcedimentoMonitoramento;
using monitoramento::TDenteRegiaoMonitoramento;
using monitoramento::TDiagnosticoCID;
using monitoramento::TDiagnosticosCID10;
using monitoramento::TIdentificacaoProcedimentoMonitoramento;
using monitoramento::TProcedimentoMonitoramento;
using monitoramento::TValoresGuiaMonitoramento;

}  // namespace v3_01_00

// 3.02.00 (and 3.02.01, 3.02.02): a procedure's quantity before its value, and its package
// detail.
namespace v3_02_00 {

const TXmlBindingDeclaration& TMonitoramento();
const TXmlBindingDeclaration& TMensagemMonitoramento();
const TXmlBindingDeclaration& TOperadoraParaAns();
const TXmlBindingDeclaration& TGuiaMonitoramento();
const TXmlBindingDeclaration& TProcedimentoMonitoramento();
using monitoramento::TDetalhePacoteMonitoramento;

}  // namespace v3_02_00

// 3.03.00: formaEnvio in the place of the paper indicator; the intermediary operator's
// registration, the pre-established value and the main SP/SADT guide (before the request
// date); diagnosticoCID; the co-payments. The quality-monitoring root.
namespace v3_03_00 {

const TXmlBindingDeclaration& TMonitoramento();
const TXmlBindingDeclaration& TMonitoramentoQualidade();
const TXmlBindingDeclaration& TMensagemMonitoramento();
const TXmlBindingDeclaration& TOperadoraParaAns();
const TXmlBindingDeclaration& TGuiaMonitoramento();
const TXmlBindingDeclaration& TDiagnosticosCID10();
const TXmlBindingDeclaration& TValoresGuiaMonitoramento();
const TXmlBindingDeclaration& TProcedimentoMonitoramento();

}  // namespace v3_03_00

// 3.03.01 (and 3.03.02): the main SP/SADT guide after the request date.
namespace v3_03_01 {

const TXmlBindingDeclaration& TMonitoramento();
const TXmlBindingDeclaration& TMensagemMonitoramento();
const TXmlBindingDeclaration& TOperadoraParaAns();
const TXmlBindingDeclaration& TGuiaMonitoramento();

}  // namespace v3_03_01

// 3.03.03: the intermediary operator's attendance type.
namespace v3_03_03 {

const TXmlBindingDeclaration& TMonitoramento();
const TXmlBindingDeclaration& TMensagemMonitoramento();
const TXmlBindingDeclaration& TOperadoraParaAns();
const TXmlBindingDeclaration& TGuiaMonitoramento();

}  // namespace v3_03_03

}  // namespace vexa::tiss::binding
