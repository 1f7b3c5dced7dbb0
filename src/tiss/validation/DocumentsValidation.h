#pragma once

#include <string_view>

// Check digits of the Brazilian registers: CPF (persons), CNPJ (companies) and CNS (the national
// health card). The text is tested as it stands: blanks, points, slashes and hyphens make it
// invalid, and so does any length other than the register's. None of them raises.
namespace vexa::tiss::validation {

class TDocumentsValidation {
 public:
  TDocumentsValidation() = delete;

  // Eleven digits with both check digits right, not all the same digit.
  static bool IsValidCpf(std::string_view ACpf);
  // Fourteen digits with both check digits right, not all the same digit.
  static bool IsValidCnpj(std::string_view ACnpj);
  // Fifteen digits: a provisional card (starting 7, 8 or 9) whose weighted sum is a multiple of
  // 11, or a definitive card whose last four digits follow from its first eleven.
  static bool IsValidCNS(std::string_view ACns);
};

}  // namespace vexa::tiss::validation
