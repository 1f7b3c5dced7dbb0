#pragma once

#include "xml/XmlBinding.h"

// The declaration operations of the binding layer under their short names, for the files that
// write binding declarations (`using namespace declaration_terms;`).
namespace vexa::tiss::binding::declaration_terms {

using xml::BindingFactory;
using xml::Choice;
using xml::ComplexElement;
using xml::ComplexElementList;
using xml::Sequence;
using xml::SimpleElement;
using xml::SimpleElementList;
using xml::TBindingContent;
using xml::TXmlBindingDeclaration;

}  // namespace vexa::tiss::binding::declaration_terms
