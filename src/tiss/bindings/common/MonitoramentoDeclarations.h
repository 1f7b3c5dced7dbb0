#pragma once

#include "xml/XmlBinding.h"

// The monitoring declarations that the monitoring files of TISS 3.01.00 to 3.03.03 (v3_v4/)
// and those of the monitoring standard 1.xx (monitoring/) share, in the form that 3.01.00
// first gave them; each family patches what its versions changed (see DeclarationPatches.h).
// The records are read by the implementations of MonitoramentoBindings.h.
namespace vexa::tiss::binding::monitoramento {

using xml::TXmlBindingDeclaration;

// The file root, over the header, the body element "Mensagem" (a level of the file that the
// model does not have) bound with mensagem, and the epilogue.
TXmlBindingDeclaration Monitoramento(xml::TXmlBindingClass mensagem);
// Of the body's two directions only the operator's file to ANS, bound with operadoraParaAns.
TXmlBindingDeclaration MensagemMonitoramento(xml::TXmlBindingClass operadoraParaAns);
// Of the operator's records only the guides, bound with guiaMonitoramento (not the direct
// supplies, the other remunerations and the pre-established values of the later versions).
TXmlBindingDeclaration OperadoraParaAns(xml::TXmlBindingClass guiaMonitoramento);
const TXmlBindingDeclaration& TCabecalhoMonitoramento();
const TXmlBindingDeclaration& TIdentificacaoTransacaoMonitoramento();

// The guide as 3.01.00 declares it, its beneficiary bound with dadosBeneficiario: the paper
// indicator (indicadorEnvioPapel), the parts below, and about fifty values of the event.
TXmlBindingDeclaration GuiaMonitoramento(xml::TXmlBindingClass dadosBeneficiario);
const TXmlBindingDeclaration& TContratadoExecutanteMonitoramento();
// The diagnoses element (one, holding up to four codes, spelt diagnoticoCID) and each code.
const TXmlBindingDeclaration& TDiagnosticosCID10();
const TXmlBindingDeclaration& TDiagnosticoCID();
// Twelve values, without the co-payment.
const TXmlBindingDeclaration& TValoresGuiaMonitoramento();
// The value before the quantity, no co-payment and no package detail.
const TXmlBindingDeclaration& TProcedimentoMonitoramento();
const TXmlBindingDeclaration& TIdentificacaoProcedimentoMonitoramento();
const TXmlBindingDeclaration& TCodigoProcedimentoMonitoramento();
const TXmlBindingDeclaration& TDenteRegiaoMonitoramento();
// A procedure's package detail (from 3.02.00 and in 1.xx).
const TXmlBindingDeclaration& TDetalhePacoteMonitoramento();

}  // namespace vexa::tiss::binding::monitoramento
