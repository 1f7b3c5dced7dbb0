#pragma once

#include <string>
#include <string_view>

namespace zelvano {

// Display masks of CNPJ and CPF numbers.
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

}  // namespace zelvano
