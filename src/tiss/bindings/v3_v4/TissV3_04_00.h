#pragma once

#include "tiss/bindings/v3_v4/TissV3_03_03.h"
#include "tiss/model/TissBindingBase.h"
#include "xml/XmlBinding.h"

// TISS 3.04.00: every executed procedure of the SP/SADT, hospitalisation-summary, fees and dental
// guides starts with its sequence number (sequencialItem), and every other expense has one first
// and an optional linked item (itemVinculado) last. The consultation guide binds as in 3.03.03.
// Classes not declared here are those of 3.03.03 (see TissV3_00_01.h).
namespace vexa::tiss::binding::v3_04_00 {

using namespace v3_03_03;
using xml::TXmlBindingDeclaration;

// The version: "3.04.00", message files only.
const TArquivoTissClass& TArquivoTissV3_04_00();

// The path from the root to the guides whose items changed.
const TXmlBindingDeclaration& TMensagemTiss();
const TXmlBindingDeclaration& TPrestadorParaOperadora();
const TXmlBindingDeclaration& TLoteGuias();
const TXmlBindingDeclaration& TGuiasTiss();
const TXmlBindingDeclaration& TGuiaSpSadt();
const TXmlBindingDeclaration& TGuiaResumoInternacao();
const TXmlBindingDeclaration& TGuiaHonorarios();
const TXmlBindingDeclaration& TGuiaOdonto();

// The item lists and the numbered items.
const TXmlBindingDeclaration& TProcedimentosExecutados();
const TXmlBindingDeclaration& TProcedimentosExecutadosInternacao();
const TXmlBindingDeclaration& TProcedimentosRealizadosHonorarios();
const TXmlBindingDeclaration& TOutrasDespesas();
const TXmlBindingDeclaration& TProcedimento();
const TXmlBindingDeclaration& TProcedimentoInternacao();
const TXmlBindingDeclaration& TProcedimentoHonorarios();
const TXmlBindingDeclaration& TProcedimentoOdonto();
const TXmlBindingDeclaration& TDespesa();

}  // namespace vexa::tiss::binding::v3_04_00
