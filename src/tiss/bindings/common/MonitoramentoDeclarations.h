#pragma once

#include <string>

#include "tiss/bindings/common/DeclarationPatches.h"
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
// The beneficiary: its identification, bound with identificacao, and the plan's registration.
TXmlBindingDeclaration DadosBeneficiarioMonitoramento(xml::TXmlBindingClass identificacao);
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

// What the later versions changed in these declarations, each change written once: the 3.x
// monitoring versions apply them version by version, 1.xx, which starts from 3.03.03, all
// together.
// 3.02.00, the procedure: the value after the quantity, and the package detail after the
// supplier's CNPJ.
TContentPatch ValorInformadoAposQuantidade();
TContentPatch DetalhePacote();
// 3.03.00, the guide: formaEnvio in the place of the paper indicator, the intermediary
// operator, the pre-established value and the main SP/SADT guide (after element: 3.03.01
// moved it after dataSolicitacao); the diagnosis code spelt diagnosticoCID; the co-payment in
// the values and in the procedure.
TContentPatch FormaEnvio();
TContentPatch OperadoraIntermediaria();
TContentPatch ValorPreestabelecido();
TContentPatch GuiaSpSadtPrincipalApos(std::string element);
TContentPatch DiagnosticoCidSoletrado();
TContentPatch ValorTotalCoParticipacao();
TContentPatch ValorCoParticipacao();
// 3.03.03, the guide: the kind of attendance of the intermediary operator.
TContentPatch TipoAtendimentoOperadoraIntermediaria();

}  // namespace vexa::tiss::binding::monitoramento
