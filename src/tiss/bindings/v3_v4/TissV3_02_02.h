#pragma once

#include "tiss/bindings/v3_v4/TissV3_02_01.h"
#include "tiss/model/TissBindingBase.h"
#include "xml/XmlBinding.h"

// TISS 3.02.02: the header carries the version in Padrao instead of versaoPadrao; the rest
// binds as in 3.02.01. Classes not declared here are those of 3.02.01 (see TissV3_00_01.h).
namespace vexa::tiss::binding::v3_02_02 {

using namespace v3_02_01;
using xml::TXmlBindingDeclaration;

// The version: "3.02.02", message files (its monitoring root comes with the monitoring bindings).
const TArquivoTissClass& TArquivoTissV3_02_02();

const TXmlBindingDeclaration& TMensagemTiss();
const TXmlBindingDeclaration& TCabecalhoMensagemTiss();

}  // namespace vexa::tiss::binding::v3_02_02
