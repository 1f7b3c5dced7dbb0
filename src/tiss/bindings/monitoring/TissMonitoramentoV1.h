#pragma once

#include "tiss/bindings/common/MonitoramentoDeclarations.h"
#include "tiss/bindings/common/PartDeclarations.h"
#include "tiss/model/TissBindingBase.h"
#include "xml/XmlBinding.h"

// The monitoring standard 1.00.00 to 1.04.01: monitoring files only. The binding classes are
// declarations (see XmlBinding.h), each naming its elements in schema order, the class that
// binds each complex child and the model getter that each element serves. The seven versions
// bind with the same declarations, those of 1.00.00: they differ only in their version text.
// Elements that the later schemas add and that no model getter reads (the beneficiary's CPF,
// the forms of remuneration, regimeAtendimento, saudeOcupacional, unidadeMedida) are not
// declared; they stay in the document untouched.
namespace vexa::tiss::binding {

namespace v1_00_00 {

using xml::TXmlBindingDeclaration;

const TArquivoTissClass& TArquivoTissV1_00_00();

// File root, header, body and epilogue.
const TXmlBindingDeclaration& TMonitoramento();
using monitoramento::TCabecalhoMonitoramento;
using monitoramento::TIdentificacaoTransacaoMonitoramento;
// The body element "Mensagem": a level of the file that the model does not have.
const TXmlBindingDeclaration& TMensagemMonitoramento();
const TXmlBindingDeclaration& TOperadoraParaAns();
using binding::TEpilogo;

// The guide and its parts.
const TXmlBindingDeclaration& TGuiaMonitoramento();
using monitoramento::TContratadoExecutanteMonitoramento;
const TXmlBindingDeclaration& TDadosBeneficiarioMonitoramento();
const TXmlBindingDeclaration& TIdentificacaoBeneficiarioMonitoramento();
// The diagnoses element (one, holding up to four codes) and each of its codes.
const TXmlBindingDeclaration& TDiagnosticosCID10();
using monitoramento::TDiagnosticoCID;
const TXmlBindingDeclaration& TValoresGuiaMonitoramento();
const TXmlBindingDeclaration& TProcedimentoMonitoramento();
using monitoramento::TCodigoProcedimentoMonitoramento;
using monitoramento::TDenteRegiaoMonitoramento;
using monitoramento::TDetalhePacoteMonitoramento;
using monitoramento::TIdentificacaoProcedimentoMonitoramento;

}  // namespace v1_00_00

namespace v1_00_01 {
const TArquivoTissClass& TArquivoTissV1_00_01();
}
namespace v1_01_00 {
const TArquivoTissClass& TArquivoTissV1_01_00();
}
namespace v1_02_00 {
const TArquivoTissClass& TArquivoTissV1_02_00();
}
namespace v1_03_00 {
const TArquivoTissClass& TArquivoTissV1_03_00();
}
namespace v1_04_00 {
const TArquivoTissClass& TArquivoTissV1_04_00();
}
namespace v1_04_01 {
const TArquivoTissClass& TArquivoTissV1_04_01();
}

}  // namespace vexa::tiss::binding
