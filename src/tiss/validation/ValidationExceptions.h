/*
 * Declares one exception type that inherits its base's constructors and adds named factories,
 * which return an exception rather than throw it.
 */
#pragma once

#include <string_view>

#include "tiss/model/TissExceptions.h"

namespace vexa::tiss {

// Failures of the terminology look-ups.
class EValidationException : public ETissException {
 public:
  using ETissException::ETissException;
  static EValidationException TabelaSemEntidade(std::string_view tabela);
  static EValidationException ManagerNotDefined();
};

}  // namespace vexa::tiss
