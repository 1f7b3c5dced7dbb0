#pragma once

#include <string>
#include <string_view>

// Display masks of CNPJ and CPF numbers, as the forms, listings and grids show them.
namespace vexa::tiss {

class TFormatador {
 public:
  TFormatador() = delete;

  // The characters "0" to "9" of the text, in order.
  static std::string GetSomenteNumeros(std::string_view Str);
  // The digits masked as 99.999.999/9999-99; fewer digits fill the part of the mask they reach
  // (no separator at the end), digits beyond the fourteenth are dropped.
  static std::string CNPJ(std::string_view Str);
  // The same with 999.999.999-99 and eleven digits.
  static std::string CPF(std::string_view Str);
};

}  // namespace vexa::tiss
