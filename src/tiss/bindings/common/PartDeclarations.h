#pragma once

#include "xml/XmlBinding.h"

// Declarations of parts that the messages and the monitoring files share.
namespace vexa::tiss::binding {

// The epilogue: the file's hash.
const xml::TXmlBindingDeclaration& TEpilogo();

// A tooth or a region of the mouth: codDente or codRegiao.
const xml::TXmlBindingDeclaration& TDenteRegiao();

}  // namespace vexa::tiss::binding
