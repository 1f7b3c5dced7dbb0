#pragma once

#include "tiss/bindings/v3_v4/TissV3_00_01.h"
#include "tiss/model/TissBindingBase.h"
#include "xml/XmlBinding.h"

// TISS 3.01.00, message side: the header loses its signature; the fees guide becomes
// guiaHonorarios, with the beneficiary in a group and its procedures' professionals in
// profissionais (codigoContratado); the SP/SADT executant gets its contratadoExecutante group;
// the attendance and the discharge read motivoEncerramento. Classes not declared here are those
// of 3.00.01 (see TissV3_00_01.h).
namespace vexa::tiss::binding::v3_01_00 {

using namespace v3_00_01;
using xml::TXmlBindingDeclaration;

// The version: "3.01.00", message files (its monitoring root comes with the monitoring bindings).
const TArquivoTissClass& TArquivoTissV3_01_00();

// Message, header and batch.
const TXmlBindingDeclaration& TMensagemTiss();
const TXmlBindingDeclaration& TCabecalhoMensagemTiss();
const TXmlBindingDeclaration& TPrestadorParaOperadora();
const TXmlBindingDeclaration& TLoteGuias();
const TXmlBindingDeclaration& TGuiasTiss();

// Guides.
const TXmlBindingDeclaration& TGuiaSpSadt();
const TXmlBindingDeclaration& TGuiaResumoInternacao();
const TXmlBindingDeclaration& TGuiaHonorarios();

// Guide parts.
const TXmlBindingDeclaration& TDadosBeneficiarioHonorarios();
const TXmlBindingDeclaration& TDadosExecutante();
const TXmlBindingDeclaration& TDadosAtendimento();
const TXmlBindingDeclaration& TDadosSaidaInternacao();
const TXmlBindingDeclaration& TProcedimentosRealizadosHonorarios();
const TXmlBindingDeclaration& TProcedimentoHonorarios();
const TXmlBindingDeclaration& TEquipeHonorarios();

}  // namespace vexa::tiss::binding::v3_01_00
