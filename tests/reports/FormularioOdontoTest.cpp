/*
 * Prints dental guides through TFormularioOdontoReport and checks the boxes of the resulting
 * pages. Most tests read the two-guide batch of kLote, either as it stands, cut to one guide with
 * a chosen number of procedures, or with single elements edited. Pages turns the text into one
 * record per page, in which a box can hold text, hold an empty string or be missing, and the tests
 * tell these three apart. The last test runs guides of three schema versions through the same
 * calls.
 */
#include <gtest/gtest.h>

#include "ReportTestSupport.h"
#include "reports/forms/FormularioOdonto.h"
#include "support/TextEdits.h"

namespace vexa::reports::forms {
namespace {

// The edits below search this fixture for exact element text, so a changed tooth or flag in it
// must be changed in those tests too.
constexpr const char* kLote = "reports/odonto-duas-guias.xml";

constexpr auto Pages = test::FormPages<TFormularioOdontoReport>;

// The batch with one guide of that many copies of its first procedure.
std::string GuiaComProcedimentos(int quantidade) {
  // The batch is cut to its first guide before the procedures are replaced; otherwise the second
  // guide would add its own page and upset the counts. A quantity of zero passes an empty list,
  // which leaves the guide without procedures.
  const std::string lote = test::FixtureText(kLote);
  const std::string uma =
      test::Repeated(lote, "ans:guiaOdonto", {test::FirstElement(lote, "ans:guiaOdonto")});
  return test::Repeated(
      uma, "ans:procedimentosExecutados",
      std::vector<std::string>(static_cast<std::size_t>(quantidade),
                               test::FirstElement(uma, "ans:procedimentosExecutados")));
}

TEST(FormularioOdontoTest, TwentyProcedureRowsAPage) {
  // The cases sit on both sides of the page limit: 20 procedures fill one page and the 21st opens
  // another. With 41 the pages hold 20, 20 and 1 rows. A guide without procedures still prints one
  // page, with no row label.
  const struct {
    int Procedimentos;
    // Per page: the label of its first row and its rows.
    std::vector<std::pair<std::string, int>> Paginas;
  } cases[] = {
      {0, {{"", 0}}},
      {1, {{"01 - ", 1}}},
      {20, {{"01 - ", 20}}},
      {21, {{"01 - ", 20}, {"21 - ", 1}}},
      {41, {{"01 - ", 20}, {"21 - ", 20}, {"41 - ", 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Procedimentos << " procedures");
    const auto pages = Pages(GuiaComProcedimentos(c.Procedimentos));
    ASSERT_EQ(pages.size(), c.Paginas.size());
    for (std::size_t p = 0; p < pages.size(); ++p) {
      // The box name restarts on each page while the number in it runs on, so seq01 of the second
      // page holds "21 - ". On a page without rows the box is missing, hence find and the empty
      // fallback.
      const auto label = pages[p].find("Campo30_seq01");
      EXPECT_EQ(label == pages[p].end() ? "" : label->second, c.Paginas[p].first);
      // Box 31 serves to count the rows because the copied procedure has a value for it.
      EXPECT_EQ(test::RowValues(pages[p], "Campo31_{k}", 20).size(),
                static_cast<std::size_t>(c.Paginas[p].second));
      // Every page repeats the header and the foot.
      EXPECT_EQ(pages[p].at("Campo02"), "O-6001");
      // The total stays the same for 0 and for 41 procedures: it is the one the guide states, not
      // a sum of the rows.
      EXPECT_EQ(pages[p].at("Campo47"), "1.344,56");
    }
  }
}

TEST(FormularioOdontoTest, HeaderAndFootOfTheGuide) {
  const auto pages = Pages(test::FixtureText(kLote));
  ASSERT_EQ(pages.size(), 2u);
  const struct {
    const char* Campo;
    const char* Valor;
  } expected[] = {
      {"Campo01", "345678"},
      {"Campo03", "O-6000"},
      {"Campo04", "03/06/2019"},
      {"Campo05", "SO-61"},
      {"Campo06", "03/08/2019"},
      {"Campo07", "OP-6001"},
      {"Campo08", "000999000"},
      {"Campo09", "Plano Sorriso"},
      {"Campo10", "Empresa Exemplo Ltda"},
      {"Campo12", "700000000000029"},
      {"Campo13", "Júlia Andrade Teixeira"},
      {"Campo14", "11955551234"},
      {"Campo15", "Marcos Teixeira"},
      {"Campo16", "N"},
      {"Campo17", "Davi Rocha"},
      {"Campo20", "223208"},
      {"Campo21", "ODO-3"},
      {"Campo22", "Clínica Odonto Sorriso"},
      {"Campo25", "8889990"},
      {"Campo26", "Fábio Melo"},
      {"Campo28", "33"},
      {"Campo43", "20/06/2019"},
      {"Campo44", "1"},
      {"Campo45", "4"},
      {"Campo46", "3,50"},
      {"Campo48", "10,00"},
      {"Campo49", "Tratamento concluído."},
  };
  for (const auto& e : expected) EXPECT_EQ(pages[0].at(e.Campo), e.Valor) << e.Campo;
  // A count of zero means the box is not in the record at all, which differs from the boxes
  // checked next: at() finds those, and they hold an empty string.
  EXPECT_EQ(pages[0].count("Campo11"), 0u);  // always empty
  // The second guide states no authorisation, end date nor optional totals.
  for (const char* campo : {"Campo04", "Campo06", "Campo43", "Campo46", "Campo48"}) {
    EXPECT_EQ(pages[1].at(campo), "") << campo;
  }
  // Each guide prints its own total; the first one's is 1.344,56.
  EXPECT_EQ(pages[1].at("Campo47"), "35,00");
}

TEST(FormularioOdontoTest, ProcedureRows) {
  const auto pages = Pages(test::FixtureText(kLote));
  const TFormRecord& page = pages[0];
  // The three procedures differ in what they state. Box 33 serves for tooth and region alike: row
  // 1 prints tooth 11, row 2 region AS and row 3 nothing. Absent amounts print as zero here,
  // unlike the absent totals in the foot.
  const struct {
    const char* Campo;
    const char* Valor;
  } expected[] = {
      {"Campo30_seq01", "01 - "},  {"Campo30_1", "22"},
      {"Campo31_1", "85100196"},   {"Campo33_1", "11"},
      {"Campo34_1", "OV"},         {"Campo35_1", "1,00"},
      {"Campo36_1", "2,50"},       {"Campo37_1", "1.234,56"},
      {"Campo38_1", "10,00"},      {"Campo39_1", "S"},
      {"Campo41_1", "12/06/2019"}, {"Campo33_2", "AS"},  // a region
      {"Campo39_2", "N"},          {"Campo38_2", "0,00"},
      {"Campo33_3", ""},                                   // neither tooth nor region
      {"Campo36_3", "0,00"},       {"Campo38_3", "0,00"},  // absent: zero
      {"Campo35_3", "2,00"},       {"Campo30_seq03", "03 - "},
  };
  for (const auto& e : expected) EXPECT_EQ(page.at(e.Campo), e.Valor) << e.Campo;
  EXPECT_EQ(page.count("Campo40_1"), 0u);  // the refusal code is never written
  // The fixture's first guide has three procedures, so a fourth label would mean that an unused
  // row was printed.
  EXPECT_EQ(page.count("Campo30_seq04"), 0u);
}

TEST(FormularioOdontoTest, ToothBeforeRegionAndTheAuthorisationFlag) {
  std::string text = test::FixtureText(kLote);
  // The first procedure names a region beside its tooth; the second lacks its flag.
  text = test::Replaced(text, "<ans:codDente>11</ans:codDente>",
                        "<ans:codDente>11</ans:codDente><ans:codRegiao>AI</ans:codRegiao>");
  // Without this element the second row changes from N to blank: a flag that is not stated must
  // not print as a refusal.
  text = test::Replaced(text, "<ans:autorizado>false</ans:autorizado>", "");
  const auto pages = Pages(text);
  EXPECT_EQ(pages[0].at("Campo33_1"), "11");
  EXPECT_EQ(pages[0].at("Campo39_1"), "S");
  EXPECT_EQ(pages[0].at("Campo39_2"), "");
}

// Every version reads through the same model: 2.02.01 has no authorisation flag.
TEST(FormularioOdontoTest, GuidesOfEveryVersionPrintThroughTheSameCode) {
  // Each fixture holds one guide whose first procedure is on tooth 11, so the expected results
  // differ in the guide number and the flag alone.
  const struct {
    const char* Fixture;
    const char* Guia;
    const char* Autorizado;
  } cases[] = {
      {"tiss/2.02.01/odonto.xml", "ODO-1", ""},
      {"tiss/3.00.00/odonto.xml", "O-0005", "S"},
      {"tiss/4.01.00/odonto.xml", "O-3405", "S"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Fixture);
    const auto pages = Pages(test::FixtureText(c.Fixture));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].at("Campo02"), c.Guia);
    EXPECT_EQ(pages[0].at("Campo33_1"), "11");
    EXPECT_EQ(pages[0].at("Campo39_1"), c.Autorizado);
  }
}

}  // namespace
}  // namespace vexa::reports::forms
