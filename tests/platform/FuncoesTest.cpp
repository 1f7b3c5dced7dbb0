/*
 * Runs the text and file-size helpers over tables of inputs and expected results. The splitting
 * and brace cases work on strings alone, while the size cases create real files in a temporary
 * folder.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Funcoes.h"
#include "support/TempFolder.h"

namespace vexa::platform::test {
namespace {

TEST(FuncoesTest, SepararTexto) {
  struct TCase {
    std::string Text;
    std::string Separator;
    std::vector<std::string> Expected;
  };
  const TCase cases[] = {{"uma linha", "\r", {"uma linha"}},
                         {"a\r\rb", "\r", {"a", "", "b"}},
                         {"a\r\n", "\r\n", {"a", ""}},
                         {"", "\r", {""}},
                         {"aXb", "x", {"aXb"}},
                         {"sem separador", "", {"sem separador"}}};
  // One list serves all the cases and starts non-empty, so a call that appended instead of
  // replacing would fail on the first row.
  std::vector<std::string> list{"old"};
  for (const auto& [text, separator, expected] : cases) {
    SepararTexto(list, text, separator);
    EXPECT_EQ(list, expected) << text;
  }
}

TEST(FuncoesTest, RemoverEntreChaves) {
  // An unclosed brace drops the rest of the text; a stray closing one drops only itself.
  const struct {
    std::string Input;
    std::string Expected;
  } cases[] = {{"a{b{c}d}e", "ade"}, {"x{aberta", "x"}, {"a}b", "ab"}, {"{}", ""}};
  for (const auto& [input, expected] : cases) EXPECT_EQ(RemoverEntreChaves(input), expected);
}

TEST(FuncoesTest, GetTamanhoArquivoAtTheUnitBoundary) {
  vexa::test::TempFolder folder;
  // The unit follows the byte count before rounding: 1048575 / 1024 is 1023.999, shown as "1024,00
  // KB", and one byte more switches to MB.
  const struct {
    std::uintmax_t Size;
    std::string Expected;
  } cases[] = {{0, "0,00 KB"},          {512, "0,50 KB"},     {1535, "1,50 KB"},
               {1048575, "1024,00 KB"}, {1048576, "1,00 MB"}, {5767168, "5,50 MB"}};
  for (const auto& [size, expected] : cases) {
    const auto file = folder.Path() / std::to_string(size);
    std::ofstream(file).close();
    std::filesystem::resize_file(file, size);
    EXPECT_EQ(TFuncoes::GetTamanhoArquivo(file), expected) << size;
  }
  EXPECT_EQ(TFuncoes::GetTamanhoArquivo(folder.Path() / "nada"), "0 KB");
}

}  // namespace
}  // namespace vexa::platform::test
