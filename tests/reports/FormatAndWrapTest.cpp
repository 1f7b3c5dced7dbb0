/*
 * Checks the text that reports show, apart from any particular form: numbers and dates in
 * Brazilian format, cell texts and column names of a sheet, the groups of file information, and
 * the wrapping of text to a width. The wrapping uses the fixed metrics of the test support, so
 * line breaks follow from counting characters and do not depend on installed fonts.
 */
#include <gtest/gtest.h>

#include "ReportTestSupport.h"
#include "reports/framework/Report.h"
#include "reports/sheet/Sheet.h"
#include "tiss/model/PtBrFormat.h"

namespace vexa::reports {
namespace {

using tiss::TPtBrFormat;

TEST(ReportFormatTest, AmountsQuantitiesAndDatesInPtBr) {
  // The seventh digit group is not the only point: 1234567.005 has its half cent rounded up to
  // ",01", while 0.004 is rounded away to "0,00".
  const struct {
    double Value;
    int Decimals;
    std::string Text;
  } cases[] = {
      {1234.56, 2, "1.234,56"}, {0, 2, "0,00"},
      {-3.5, 2, "-3,50"},       {1234567.005, 2, "1.234.567,01"},
      {2.5, 4, "2,5000"},       {1234, 0, "1.234"},
      {0.004, 2, "0,00"},
  };
  for (const auto& c : cases) EXPECT_EQ(TPtBrFormat::Number(c.Value, c.Decimals), c.Text);
  // Quantities keep the decimals they have, up to four, and at least two.
  const std::pair<double, const char*> quantities[] = {
      {3, "3,00"},      {1.5, "1,50"},     {0.0025, "0,0025"},
      {2.125, "2,125"}, {0.00004, "0,00"}, {1234.5678, "1.234,5678"},
      {-0.25, "-0,25"},
  };
  for (const auto& [value, text] : quantities) {
    EXPECT_EQ(TPtBrFormat::Quantity(value), text) << value;
  }
  // A number no format of cents can show is never "i,nf".
  EXPECT_FALSE(TPtBrFormat::Printable(1e308));
  EXPECT_TRUE(TPtBrFormat::Printable(1e15));
  // For a value that Printable refuses, Number falls back to exponent form, and Currency puts its
  // symbol before that same text.
  EXPECT_EQ(TPtBrFormat::Number(1e308, 2), "1e+308");
  EXPECT_EQ(TPtBrFormat::Currency(1e308), "R$ 1e+308");
  EXPECT_EQ(TPtBrFormat::Date({2019, 6, 5}), "05/06/2019");
  EXPECT_EQ(sheet::DisplayText(1234.56, sheet::TNumberFormat::Amount), "1.234,56");
  EXPECT_EQ(sheet::DisplayText(0.0025, sheet::TNumberFormat::Quantity), "0,0025");
  EXPECT_EQ(sheet::DisplayText(2.5, sheet::TNumberFormat::Quantity), "2,50");
  EXPECT_EQ(sheet::DisplayText(xml::TDate{2016, 4, 1}, sheet::TNumberFormat::Date), "01/04/2016");
  // The General format has no thousands separator and no forced decimals, unlike Amount above.
  EXPECT_EQ(sheet::DisplayText(1234.0, sheet::TNumberFormat::General), "1234");
  // An empty cell value gives empty text, not a zero amount.
  EXPECT_EQ(sheet::DisplayText({}, sheet::TNumberFormat::Amount), "");
  EXPECT_EQ(sheet::ColumnName(0), "A");
  // Columns count from 0: A to Z are 0 to 25 and AA is 26, so 41 is 26 + 15, the sixteenth letter
  // after a leading A.
  EXPECT_EQ(sheet::ColumnName(41), "AP");
}

TEST(ReportGroupsTest, GeneralInformationThenTheFileSummary) {
  const auto bound = test::BindFile(test::ReportFixture("reports/consulta-tres-guias.xml"));
  const auto grupos =
      CriarGrupos(test::ReportFixture("reports/consulta-tres-guias.xml"), bound.Arquivo.get());
  ASSERT_GE(grupos.size(), 2u);
  EXPECT_EQ(grupos[0].Nome, "Informações Gerais");
  ASSERT_EQ(grupos[0].Valores.size(), 3u);
  EXPECT_EQ(grupos[0].Valores[0].Descricao, "Nome");
  EXPECT_EQ(grupos[0].Valores[0].Valor, "consulta-tres-guias.xml");
  // The folder is expected with its closing slash.
  EXPECT_EQ(grupos[0].Valores[1].Valor, std::string(ZEZ_FIXTURES_DIR) + "/reports/");
  EXPECT_EQ(grupos[1].Nome, bound.Arquivo->Informations()[0]->Name());

  // A bare file name has an empty folder; without a binding only the first group stays.
  const auto bare = CriarGrupos("lote.xml", nullptr);
  ASSERT_EQ(bare.size(), 1u);
  EXPECT_EQ(bare[0].Valores[1].Valor, "");
  EXPECT_EQ(bare[0].Valores[2].Valor, "0 KB");
}

TEST(WrapTextTest, BreaksAtLineBreaksThenBetweenWords) {
  const test::TFixedMetrics metrics;  // 8 pt: 1.6 mm a character
  const page::TFont font{8};
  using Lines = std::vector<std::string>;
  // 10 characters a line.
  EXPECT_EQ(page::WrapText("", 16, font, metrics), Lines{""});
  // All 11 characters would take 17.6 mm, so the line breaks after "abc def" (11.2 mm), and the
  // space at the break is dropped.
  EXPECT_EQ(page::WrapText("abc def ghi", 16, font, metrics), (Lines{"abc def", "ghi"}));
  // "\r\n" counts as one break, and the blank line between two breaks is kept as an empty one.
  EXPECT_EQ(page::WrapText("one\r\ntwo\n\nthree", 16, font, metrics),
            (Lines{"one", "two", "", "three"}));
  // A word longer than the line is cut at the 10 characters that take exactly 16 mm.
  EXPECT_EQ(page::WrapText("abcdefghijklmnopqrstuvwxyz", 16, font, metrics),
            (Lines{"abcdefghij", "klmnopqrst", "uvwxyz"}));
  // The 11-character word first moves to a line of its own and is then cut after 10 characters,
  // not bytes, so no two-byte letter is split.
  EXPECT_EQ(page::WrapText("ção çãoçãoçãoçã", 16, font, metrics),
            (Lines{"ção", "çãoçãoçãoç", "ã"}));
}

}  // namespace
}  // namespace vexa::reports
