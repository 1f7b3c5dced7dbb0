/*
 * Formats a file's size and cuts up text, in three routines that share no state and do not call
 * each other.
 */
#include "platform/Funcoes.h"

#include <fmt/format.h>

#include <cstdint>
#include <system_error>

namespace vexa::platform {

namespace fs = std::filesystem;

std::string TFuncoes::GetTamanhoArquivo(const fs::path& Arquivo) {
  constexpr std::uint64_t kKilo = 1024;
  constexpr std::uint64_t kMega = 1024 * 1024;
  std::error_code error;
  const std::uintmax_t size = fs::file_size(Arquivo, error);
  if (error) return "0 KB";
  // 1,048,575 bytes still count in KB: they give 102400 hundredths, shown as "1024,00 KB".
  const std::uint64_t unit = size < kMega ? kKilo : kMega;
  // Hundredths of the unit, rounded half away from zero in integers (no binary fractions).
  const std::uint64_t hundredths = (size * 200 + unit) / (2 * unit);
  return fmt::format("{},{:02} {}", hundredths / 100, hundredths % 100,
                     unit == kKilo ? "KB" : "MB");
}

void SepararTexto(std::vector<std::string>& Lista, std::string_view Texto,
                  std::string_view Separador) {
  // Clearing destroys the old strings, so Texto and Separador must not view into them.
  Lista.clear();
  // An empty separator would be found at 0 and remove nothing, so the loop below would never end.
  if (Separador.empty()) {
    Lista.emplace_back(Texto);
    return;
  }
  for (;;) {
    const std::size_t found = Texto.find(Separador);
    // With npos this takes all that is left: "a;" split at ";" gives "a", then "".
    Lista.emplace_back(Texto.substr(0, found));
    if (found == std::string_view::npos) return;
    Texto.remove_prefix(found + Separador.size());
  }
}

std::string RemoverEntreChaves(std::string_view Texto) {
  std::string result;
  bool inside = false;
  for (const char c : Texto) {
    if (c == '{') {
      inside = true;
    } else if (c == '}') {
      inside = false;
    } else if (!inside) {
      result += c;
    }
  }
  return result;
}

}  // namespace vexa::platform
