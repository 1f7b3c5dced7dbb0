/*
 * Runs digit strings of growing length through the CNPJ and CPF masks of TFormatador; a separator
 * is expected only once a digit follows it, so 12345 gives 12.345 but 12 stays 12.
 */
#include <gtest/gtest.h>

#include <string>

#include "tiss/model/Formatador.h"

namespace vexa::tiss::test {
namespace {

struct TTextCase {
  std::string Input;
  std::string Expected;
};

TEST(FormatadorTest, MasksFillThePartTheDigitsReach) {
  // A masked input comes back unchanged, and of the fifteen digits in 123456780001959 the last is
  // dropped.
  const TTextCase cnpj[] = {{"", ""},
                            {"12", "12"},
                            {"12345", "12.345"},
                            {"12345678000195", "12.345.678/0001-95"},
                            {"12.345.678/0001-95", "12.345.678/0001-95"},
                            {"123456780001959", "12.345.678/0001-95"},
                            {"123456780001", "12.345.678/0001"}};
  for (const auto& [input, expected] : cnpj) EXPECT_EQ(TFormatador::CNPJ(input), expected) << input;
  // Characters other than digits are left out, so abc gives an empty text.
  const TTextCase cpf[] = {{"", ""},
                           {"abc", ""},
                           {"123", "123"},
                           {"1234", "123.4"},
                           {"12345678909", "123.456.789-09"},
                           {"123456789", "123.456.789"}};
  for (const auto& [input, expected] : cpf) EXPECT_EQ(TFormatador::CPF(input), expected) << input;
}

}  // namespace
}  // namespace vexa::tiss::test
