#include <gtest/gtest.h>

#include "ReportTestSupport.h"
#include "reports/forms/FormValues.h"
#include "reports/forms/FormularioAnexoOutrasDespesas.h"
#include "support/TextEdits.h"

namespace vexa::reports::forms {
namespace {

using Strings = std::vector<std::string>;

constexpr auto Pages = test::FormPages<TFormularioAnexoOutrasDespesasReport>;

// The SP/SADT guide of the fixtures with that many copies of its first expense.
std::string GuiaComDespesas(int despesas) {
  const std::string base = test::FixtureText("tiss/4.01.00/spsadt.xml");
  const std::string despesa = test::FirstElement(base, "ans:despesa");
  return test::Repeated(base, "ans:despesa", Strings(static_cast<std::size_t>(despesas), despesa));
}

TEST(FormularioAnexoOutrasDespesasTest, TenItemsAPageNumberedOverTheGuide) {
  const struct {
    int Despesas;
    std::vector<Strings> Rotulos;
  } cases[] = {
      {0, {{}}},
      {10,
       {{"01 - ", "02 - ", "03 - ", "04 - ", "05 - ", "06 - ", "07 - ", "08 - ", "09 - ",
         "10 - "}}},
      {11,
       {{"01 - ", "02 - ", "03 - ", "04 - ", "05 - ", "06 - ", "07 - ", "08 - ", "09 - ", "10 - "},
        {"11 - "}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Despesas);
    const auto pages = Pages(GuiaComDespesas(c.Despesas));
    ASSERT_EQ(pages.size(), c.Rotulos.size());
    for (std::size_t p = 0; p < pages.size(); ++p) {
      Strings rotulos;
      for (int row = 1; row <= 10; ++row) {
        const auto label = pages[p].find(CampoSeq(6, row, 2));
        if (label != pages[p].end()) rotulos.push_back(label->second);
      }
      EXPECT_EQ(rotulos, c.Rotulos[p]) << "page " << p + 1;
      // The description's caption only in the rows that hold an item.
      EXPECT_EQ(pages[p].count(CampoSeq(20, static_cast<int>(rotulos.size()) + 1, 2)), 0u);
      // Header and totals on every page, also without items.
      EXPECT_EQ(pages[p].at("Campo02"), "S-3402");
      EXPECT_EQ(pages[p].at("Campo22"), "7,50");
    }
  }
}

TEST(FormularioAnexoOutrasDespesasTest, ItemValuesAndTheGuidesTotals) {
  const auto pages = Pages(test::FixtureText("reports/anexo-onze-despesas.xml"));
  ASSERT_EQ(pages.size(), 2u);
  const std::vector<test::TFieldCase> cases = {
      {0, "Campo01", "345678"},
      {0, "Campo02", "S-3410"},
      {0, "Campo03", "EXEC-42"},
      {0, "Campo05", "7654321"},
      {0, "Campo06_seq01", "01 - "},
      {0, "Campo06_1", "02"},
      {0, "Campo07_1", "02/06/2019"},
      {0, "Campo08_1", "08:00:00 a "},
      {0, "Campo09_1", "09:00:00"},
      {0, "Campo08_2", ""},  // no times
      {0, "Campo10_1", "20"},
      {0, "Campo11_1", "90000001"},
      {0, "Campo12_1", "3,00"},
      {0, "Campo13_1", "001"},
      {0, "Campo14_1", "1,00"},
      {0, "Campo15_1", "2,50"},
      {0, "Campo16_1", "7,50"},
      {0, "Campo17_1", "100000001"},
      {0, "Campo18_2", "REF-9"},
      {0, "Campo19_2", "AF-1"},
      {0, "Campo20_seq01", "20 - Descrição: "},
      {0, "Campo20_1", "Dipirona"},
      {0, "Campo20_10", "Atadura"},
      // The totals as the guide states them, not sums of the items.
      {0, "Campo21", "0,00"},
      {0, "Campo22", "7,50"},
      {0, "Campo23", "4,25"},
      {0, "Campo26", "0,00"},
      {0, "Campo27", "62,00"},
      {1, "Campo06_seq01", "11 - "},
      {1, "Campo20_1", "Diária enfermaria"},
      {1, "Campo27", "62,00"},
  };
  EXPECT_EQ(test::FieldMismatches(pages, cases), Strings{});
}

TEST(FormularioAnexoOutrasDespesasTest, AbsentValues) {
  std::string text = test::FixtureText("tiss/4.01.00/spsadt.xml");
  for (const char* element :
       {"<ans:valorUnitario>2.50</ans:valorUnitario>", "<ans:horaFinal>09:00:00</ans:horaFinal>",
        "<ans:valorOPME>0.00</ans:valorOPME>"}) {
    text = test::Replaced(text, element, "");
  }
  const auto pages = Pages(text);
  EXPECT_EQ(pages.at(0).at("Campo15_1"), "0,00");  // zero when absent
  EXPECT_EQ(pages.at(0).at("Campo08_1"), "");      // a start time alone prints no times
  EXPECT_EQ(pages.at(0).at("Campo09_1"), "");
  EXPECT_EQ(pages.at(0).at("Campo24"), "");  // a total the guide does not state
}

// A quantity prints the decimals it has, up to the schema's four, so that a small one never
// reads 0,00 beside a total that is not zero; a number no amount format can show prints as
// the file writes it.
TEST(FormularioAnexoOutrasDespesasTest, QuantitiesWithTheirDecimalsAndNumbersBeyondTheFormat) {
  std::string text = test::FixtureText("tiss/4.01.00/spsadt.xml");
  text = test::Replaced(text, "<ans:quantidadeExecutada>3.0000</ans:quantidadeExecutada>",
                        "<ans:quantidadeExecutada>0.0025</ans:quantidadeExecutada>");
  text = test::Replaced(text, "<ans:valorUnitario>2.50</ans:valorUnitario>",
                        "<ans:valorUnitario> 1e308 </ans:valorUnitario>");
  const auto pages = Pages(text);
  EXPECT_EQ(pages.at(0).at("Campo12_1"), "0,0025");
  EXPECT_EQ(pages.at(0).at("Campo12_2"), "1,00");
  EXPECT_EQ(pages.at(0).at("Campo15_1"), "1e308");
  EXPECT_EQ(pages.at(0).at("Campo16_1"), "7,50");
}

TEST(FormularioAnexoOutrasDespesasTest, SpSadtAndHospitalisationGuidesOnly) {
  const auto internacao = Pages(test::FixtureText("tiss/4.01.00/internacao.xml"));
  ASSERT_EQ(internacao.size(), 1u);
  EXPECT_EQ(internacao[0].at("Campo02"), "R-3403");
  EXPECT_EQ(internacao[0].at("Campo03"), "99.888.777/0001-66");
  EXPECT_EQ(internacao[0].at("Campo20_2"), "Clipe");
  EXPECT_EQ(internacao[0].at("Campo24"), "1.250,00");
  EXPECT_EQ(internacao[0].at("Campo26"), "400,00");

  EXPECT_THROW(Pages(test::FixtureText("reports/consulta-tres-guias.xml")), EReportNotApplicable);
}

TEST(FormularioAnexoOutrasDespesasTest, FixturesAreValidTiss) {
  EXPECT_EQ(test::SchemaErrors(test::FixtureText("reports/anexo-onze-despesas.xml")), Strings{});
}

}  // namespace
}  // namespace vexa::reports::forms
