#include "tiss/validation/DocumentsValidation.h"

#include <algorithm>
#include <array>
#include <string>

namespace vexa::tiss::validation {

namespace {

bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int Digit(char c) {
  return c - '0';
}

// Sum of digit i times weights[i].
template <std::size_t N>
int WeightedSum(std::string_view digits, const std::array<int, N>& weights) {
  int sum = 0;
  for (std::size_t i = 0; i < N; ++i) sum += Digit(digits[i]) * weights[i];
  return sum;
}

// 11 - (sum mod 11), where 10 and 11 become 0.
int Mod11CheckDigit(int sum) {
  const int digit = 11 - sum % 11;
  return digit >= 10 ? 0 : digit;
}

// The register's two check digits: the first from the leading digits with the first weights,
// the second from the leading digits and the first check digit with the second weights, whose
// last weight is always 2.
template <std::size_t N>
bool HasTwoCheckDigits(std::string_view text, const std::array<int, N>& firstWeights,
                       const std::array<int, N>& secondWeights) {
  if (text.size() != N + 2 || !AllDigits(text)) return false;
  if (std::all_of(text.begin(), text.end(), [&](char c) { return c == text.front(); })) {
    return false;
  }
  const int first = Mod11CheckDigit(WeightedSum(text, firstWeights));
  const int second = Mod11CheckDigit(WeightedSum(text, secondWeights) + 2 * first);
  return Digit(text[N]) == first && Digit(text[N + 1]) == second;
}

constexpr std::size_t kCnsLength = 15;
constexpr std::size_t kCnsBaseLength = 11;

// Weight 16 - i for the i-th digit (1-based).
int CnsWeightedSum(std::string_view digits) {
  int sum = 0;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    sum += Digit(digits[i]) * static_cast<int>(kCnsLength - i);
  }
  return sum;
}

bool IsProvisionalCns(std::string_view cns) {
  return CnsWeightedSum(cns) % 11 == 0;
}

// The first eleven digits fix the rest: "000" and the check digit, or "001" and the check digit
// of the sum plus 2 when the first one would be 10.
bool IsDefinitiveCns(std::string_view cns) {
  const std::string_view base = cns.substr(0, kCnsBaseLength);
  const int sum = CnsWeightedSum(base);
  int digit = 11 - sum % 11;
  if (digit == 11) digit = 0;
  std::string expected(base);
  if (digit == 10) {
    expected += "001" + std::to_string(11 - (sum + 2) % 11);
  } else {
    expected += "000" + std::to_string(digit);
  }
  return cns == expected;
}

}  // namespace

bool TDocumentsValidation::IsValidCpf(std::string_view ACpf) {
  static constexpr std::array<int, 9> kFirst = {10, 9, 8, 7, 6, 5, 4, 3, 2};
  static constexpr std::array<int, 9> kSecond = {11, 10, 9, 8, 7, 6, 5, 4, 3};
  return HasTwoCheckDigits(ACpf, kFirst, kSecond);
}

bool TDocumentsValidation::IsValidCnpj(std::string_view ACnpj) {
  static constexpr std::array<int, 12> kFirst = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  static constexpr std::array<int, 12> kSecond = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3};
  return HasTwoCheckDigits(ACnpj, kFirst, kSecond);
}

bool TDocumentsValidation::IsValidCNS(std::string_view ACns) {
  if (ACns.size() != kCnsLength || !AllDigits(ACns)) return false;
  const char kind = ACns.front();
  return kind == '7' || kind == '8' || kind == '9' ? IsProvisionalCns(ACns) : IsDefinitiveCns(ACns);
}

}  // namespace vexa::tiss::validation
