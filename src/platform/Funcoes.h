#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The size of a file as the program shows it, and two text routines.
namespace vexa::platform {

class TFuncoes {
 public:
  TFuncoes() = delete;

  // "0,50 KB" below 1,048,576 bytes, "1,00 MB" from there on, with the Brazilian decimal comma
  // and cents rounded half away from zero; "0 KB" when the path names no file.
  static std::string GetTamanhoArquivo(const std::filesystem::path& Arquivo);
};

// The pieces of Texto between occurrences of Separador, empty pieces included; an empty text
// gives one empty piece. An empty separator gives the whole text as one piece.
void SepararTexto(std::vector<std::string>& Lista, std::string_view Texto,
                  std::string_view Separador);

// Texto without the spans from "{" to the next "}", braces included; no nesting, so a{b{c}d}e
// gives ade. An unclosed "{" drops the rest; a lone "}" is dropped.
std::string RemoverEntreChaves(std::string_view Texto);

}  // namespace vexa::platform
