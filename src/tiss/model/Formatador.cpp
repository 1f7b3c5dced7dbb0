/*
 * Strips a text to its digits, then writes them back one by one with the mask's separators between
 * them. Input that is already masked gives the same result again.
 */
#include "tiss/model/Formatador.h"

#include <span>

namespace vexa::tiss {

namespace {

// A separator written before the digit at a 1-based position.
struct TMaskSeparator {
  // Counted in digits, not in output characters, so separators already written do not shift it.
  std::size_t Position;
  char Separator;
};

constexpr TMaskSeparator kCnpjMask[] = {{3, '.'}, {6, '.'}, {9, '/'}, {13, '-'}};
constexpr std::size_t kCnpjDigits = 14;
constexpr TMaskSeparator kCpfMask[] = {{4, '.'}, {7, '.'}, {10, '-'}};
constexpr std::size_t kCpfDigits = 11;

std::string Masked(std::string_view text, std::span<const TMaskSeparator> mask,
                   std::size_t maxDigits) {
  const std::string digits = TFormatador::GetSomenteNumeros(text);
  std::string result;
  // Separators are written only together with a following digit: "12" stays "12", "123" becomes
  // "12.3", and "12345678000199" becomes "12.345.678/0001-99".
  for (std::size_t position = 1; position <= digits.size() && position <= maxDigits; ++position) {
    for (const TMaskSeparator& separator : mask) {
      if (separator.Position == position) result += separator.Separator;
    }
    result += digits[position - 1];
  }
  return result;
}

}  // namespace

std::string TFormatador::GetSomenteNumeros(std::string_view Str) {
  std::string digits;
  for (const char c : Str) {
    if (c >= '0' && c <= '9') digits += c;
  }
  return digits;
}

std::string TFormatador::CNPJ(std::string_view Str) {
  return Masked(Str, kCnpjMask, kCnpjDigits);
}

std::string TFormatador::CPF(std::string_view Str) {
  return Masked(Str, kCpfMask, kCpfDigits);
}

}  // namespace vexa::tiss
