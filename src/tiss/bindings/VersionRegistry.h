#pragma once

#include "tiss/model/ArquivoTissFactory.h"

// The versions this program reads, registered with the file factory.
namespace vexa::tiss::binding {

// The factory over every registered version, in the search order of VersionRegistry.cpp.
const TArquivoTissFactory& ArquivoTissFactory();

}  // namespace vexa::tiss::binding
