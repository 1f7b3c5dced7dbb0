#pragma once

#include "tiss/bindings/v3_v4/TissV3_05_00.h"
#include "tiss/model/TissBindingBase.h"
#include "xml/XmlBinding.h"

// TISS 4.00.00: the beneficiary keeps only its card and newborn flag (name and health card
// number go, and the dental guide's telephone and holder are no longer read); the contracted
// parties and the dental executant lose their names, except the requester, whose name moves
// next to its identification (nomeContratadoSolicitante); the attendance of the SP/SADT and
// consultation guides gains its regime and occupational health, the consultation also its
// special coverage. Classes not declared here are those of 3.05.00 (see TissV3_00_01.h).
namespace vexa::tiss::binding::v4_00_00 {

using namespace v3_05_00;
using xml::TXmlBindingDeclaration;

// The version: "4.00.00", message files only.
const TArquivoTissClass& TArquivoTissV4_00_00();

// Message, batch and guides.
const TXmlBindingDeclaration& TMensagemTiss();
const TXmlBindingDeclaration& TPrestadorParaOperadora();
const TXmlBindingDeclaration& TLoteGuias();
const TXmlBindingDeclaration& TGuiasTiss();
const TXmlBindingDeclaration& TGuiaConsulta();
const TXmlBindingDeclaration& TGuiaSpSadt();
const TXmlBindingDeclaration& TGuiaResumoInternacao();
const TXmlBindingDeclaration& TGuiaHonorarios();
const TXmlBindingDeclaration& TGuiaOdonto();

// Beneficiaries.
const TXmlBindingDeclaration& TDadosBeneficiario();
const TXmlBindingDeclaration& TDadosBeneficiarioHonorarios();
const TXmlBindingDeclaration& TDadosBeneficiarioOdonto();

// Requester, contracted parties and professionals.
const TXmlBindingDeclaration& TDadosSolicitante();
const TXmlBindingDeclaration& TContratadoSolicitanteDados();
const TXmlBindingDeclaration& TContratadoDados();
const TXmlBindingDeclaration& TContratadoExecutanteConsulta();
const TXmlBindingDeclaration& TContratadoExecutanteHonorarios();
const TXmlBindingDeclaration& TDadosExecutante();
const TXmlBindingDeclaration& TDadosProfissionaisResponsaveis();

// Attendance.
const TXmlBindingDeclaration& TDadosAtendimento();
const TXmlBindingDeclaration& TDadosAtendimentoConsulta();

}  // namespace vexa::tiss::binding::v4_00_00
