#pragma once

#include <string>
#include <string_view>

// Text filling and clean-up. Texts are UTF-8; lengths and positions count characters.
namespace zelvano {

class TStringUtils {
 public:
  TStringUtils() = delete;

  // The text trimmed of blanks and control characters at both ends, then filled with caractere
  // at the start (lpad) or the end (rpad) up to qtd characters; a longer text is never cut.
  static std::string lpad(std::string_view Str, int qtd, char32_t caractere);
  static std::string rpad(std::string_view Str, int qtd, char32_t caractere);
  static std::string PreencheZeros(std::string_view Str, int qtd);
  static std::string PreencheEspacos(std::string_view Str, int qtd);
  static std::string PreencheZerosDireita(std::string_view Str, int qtd);

  // Trimmed and lower-cased; the first character and every one after a blank turned to upper
  // case when it is "a" to "z" (accented letters stay lower case).
  static std::string PrimeiraLetraMaiuscula(std::string_view Str);

  static bool HaveNumber(std::string_view AString);
  static std::string getOnlyNumbers(std::string_view AString);

  // The characters from blank to code 127 and those of AIgnoreChars (codes up to 255);
  // characters above 255 are always dropped.
  static std::string StripNonAnsiChars(std::string_view AStr, std::u32string_view AIgnoreChars);

  // Accented letters, "ª", "º", "°" and the superscript digits replaced by their plain forms.
  static std::string RemoveAccentedChars(std::string_view AInput);

  static std::string BestFit(std::string_view AInput) { return std::string(AInput); }
};

}  // namespace zelvano
