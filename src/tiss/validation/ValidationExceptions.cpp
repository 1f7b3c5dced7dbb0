/*
 * Builds the look-up failures with their message texts; both factories return the exception by
 * value, so the caller has to throw it.
 */
#include "tiss/validation/ValidationExceptions.h"

#include <fmt/format.h>

namespace vexa::tiss {

EValidationException EValidationException::TabelaSemEntidade(std::string_view tabela) {
  return EValidationException(
      fmt::format("Tabela {} do TISS não possui entidade correspondente.", tabela));
}

EValidationException EValidationException::ManagerNotDefined() {
  return EValidationException("Manager not defined.");
}

}  // namespace vexa::tiss
