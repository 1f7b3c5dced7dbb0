#pragma once

#include "tiss/bindings/v3_v4/TissV3_01_00.h"
#include "tiss/model/TissBindingBase.h"
#include "xml/XmlBinding.h"

// TISS 3.02.00, message side: a fees-guide professional's code becomes the group codProfissional.
// Classes not declared here are those of 3.01.00 (see TissV3_00_01.h).
namespace vexa::tiss::binding::v3_02_00 {

using namespace v3_01_00;
using xml::TXmlBindingDeclaration;

// The version: "3.02.00", message files (its monitoring root comes with the monitoring bindings).
const TArquivoTissClass& TArquivoTissV3_02_00();

// The path from the root to the fees guide's professionals.
const TXmlBindingDeclaration& TMensagemTiss();
const TXmlBindingDeclaration& TPrestadorParaOperadora();
const TXmlBindingDeclaration& TLoteGuias();
const TXmlBindingDeclaration& TGuiasTiss();
const TXmlBindingDeclaration& TGuiaHonorarios();
const TXmlBindingDeclaration& TProcedimentosRealizadosHonorarios();
const TXmlBindingDeclaration& TProcedimentoHonorarios();
const TXmlBindingDeclaration& TEquipeHonorarios();

}  // namespace vexa::tiss::binding::v3_02_00
