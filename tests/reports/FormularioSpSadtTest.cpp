/*
 * Runs SP/SADT guides through TFormularioSpSadtReport and checks its three results: the page
 * records, the drawn document and the spreadsheet. The record tests go through Pages, with guides
 * taken from fixtures or built by GuiaComEquipes, and look at paging, formatting and absent
 * values. The later tests bind a fixture file and construct the report themselves, because they
 * call CriarDTOs, Document or Sheets directly. Records keep labels and values in separate boxes,
 * while the document shows some of them joined.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "ReportTestSupport.h"
#include "reports/forms/FormularioSpSadt.h"
#include "reports/rows/ArquivoRows.h"
#include "support/TextEdits.h"

namespace vexa::reports::forms {
namespace {

using Strings = std::vector<std::string>;

// Takes the XML text of a file and gives one record per printed page, keyed by box name.
constexpr auto Pages = test::FormPages<TFormularioSpSadtReport>;

// One SP/SADT guide with a procedure per entry, each with that many team members; the
// procedures are described P1, P2 ... and the members named M1, M2 ... in document order.
std::string GuiaComEquipes(const std::vector<int>& equipes) {
  // The test:: prefix is needed: the plain name would find this function, which takes one
  // argument, and hide the shared helper.
  const std::string text = test::GuiaComEquipes(
      "tiss/4.01.00/spsadt.xml", "ans:procedimentoExecutado", "ans:equipeSadt", equipes);
  // Members and procedures are numbered in separate passes over different elements, so each series
  // starts at 1 and the order of the passes does not matter.
  return test::Numbered(test::Numbered(text, "ans:nomeProf", "M"), "ans:descricaoProcedimento",
                        "P");
}

TEST(FormularioSpSadtTest, PagesFollowTheLongerOfTheTwoTables) {
  // A page holds five procedures and four team members, and the table that needs more pages sets
  // their number. With {3, 3, 3} nine members take three pages of 4, 4 and 1, while the three
  // procedures all stand on the first. The last case fills both tables exactly and must not open a
  // second page.
  const struct {
    std::vector<int> Equipes;
    // Per page: the row labels of the executed procedures, box 48 and the members' names.
    std::vector<Strings> Rotulos;
    // Box 48 names the member's procedure. A team may be split by a page break and keeps its
    // number: with {3, 3, 3} the second team has one member on page 1 and two on page 2.
    std::vector<Strings> SeqRef;
    std::vector<Strings> Nomes;
  } cases[] = {
      {{}, {{}}, {{}}, {{}}},
      {{1, 1, 0, 0, 0, 0, 0},
       {{"01 - ", "02 - ", "03 - ", "04 - ", "05 - "}, {"06 - ", "07 - "}},
       {{"01", "02"}, {}},
       {{"M1", "M2"}, {}}},
      {{3, 3, 3},
       {{"01 - ", "02 - ", "03 - "}, {}, {}},
       {{"01", "01", "01", "02"}, {"02", "02", "03", "03"}, {"03"}},
       {{"M1", "M2", "M3", "M4"}, {"M5", "M6", "M7", "M8"}, {"M9"}}},
      {{1, 1, 1, 1, 0},
       {{"01 - ", "02 - ", "03 - ", "04 - ", "05 - "}},
       {{"01", "02", "03", "04"}},
       {{"M1", "M2", "M3", "M4"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Equipes));
    const auto pages = Pages(GuiaComEquipes(c.Equipes));
    // Stops the test on a mismatch, since the expected lists are indexed by page below.
    ASSERT_EQ(pages.size(), c.Rotulos.size());
    for (std::size_t p = 0; p < pages.size(); ++p) {
      // A procedure prints in two blocks, starting at boxes 24 and 36, and both must show the same
      // row numbers. The row part of these keys has no leading zero, as in Campo24_seq1.
      EXPECT_EQ(test::RowValues(pages[p], "Campo24_seq{k}", 5), c.Rotulos[p]) << "page " << p + 1;
      EXPECT_EQ(test::RowValues(pages[p], "Campo36_seq{k}", 5), c.Rotulos[p]) << "page " << p + 1;
      EXPECT_EQ(test::RowValues(pages[p], "Campo48_{k}", 4), c.SeqRef[p]) << "page " << p + 1;
      EXPECT_EQ(test::RowValues(pages[p], "Campo51_{k}", 4), c.Nomes[p]) << "page " << p + 1;
      // Every page repeats the header and the totals.
      EXPECT_EQ(pages[p].at("Campo02"), "S-3402");
      EXPECT_EQ(pages[p].at("Campo65"), "62,00");
    }
  }
  // Labels alone would not show that the right procedures follow the break. The second page starts
  // again at slot 1, which must hold the sixth description, P6.
  const auto sete = Pages(GuiaComEquipes({1, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(test::RowValues(sete[1], "Campo41_{k}", 5), (Strings{"P6", "P7"}));
}

TEST(FormularioSpSadtTest, TheGeneratedGuidesAreValidTiss) {
  for (const char* fixture : {"reports/spsadt-duas-guias.xml", "tiss/4.01.00/spsadt.xml"}) {
    EXPECT_EQ(test::SchemaErrors(test::FixtureText(fixture)), Strings{});
  }
  // The middle procedure has no team, so this also shows that such a guide is valid.
  EXPECT_EQ(test::SchemaErrors(GuiaComEquipes({3, 0, 2})), Strings{});
}

TEST(FormularioSpSadtTest, BoxValuesOfTwoGuides) {
  const auto pages = Pages(test::FixtureText("reports/spsadt-duas-guias.xml"));
  ASSERT_EQ(pages.size(), 2u);
  // Boxes 13 and 29 print whichever identification the guide gives: a CNPJ or CPF is masked, a
  // code at the operator stays as written. The two guides cover these forms between them.
  const std::vector<test::TFieldCase> cases = {
      {0, "Campo02", "S-3402"},
      {0, "Campo03", "S-3400"},
      {0, "Campo04", "01/06/2019"},
      {0, "Campo07", "OP-3402"},
      {0, "Campo13", "44.555.666/0001-77"},  // CNPJ, masked
      {0, "Campo29", "EXEC-42"},             // the code at the operator, as written
      {0, "Campo22", "30/05/2019"},
      {0, "Campo24_seq1", "01 - "},
      {0, "Campo24_1", "22"},
      {0, "Campo27_1", "2,00"},
      {0, "Campo28_1", "2,00"},
      {0, "Campo36_1", "02/06/2019"},
      {0, "Campo37_1", "08:00:00 a "},
      {0, "Campo38_1", "08:30:00"},
      {0, "Campo37_2", ""},  // no times
      {0, "Campo45_1", "1,00"},
      {0, "Campo46_2", "30,25"},
      {0, "Campo47_1", "20,00"},
      {0, "Campo48_1", "01"},
      {0, "Campo50_1", "987.654.321-00"},  // CPF, masked
      {0, "Campo58", "Exames de rotina"},
      {0, "Campo59", "50,25"},
      {0, "Campo61", "4,25"},
      {0, "Campo65", "62,00"},
      {1, "Campo02", "S-3403"},
      {1, "Campo13", "123.456.789-09"},
      {1, "Campo29", "11.222.333/0001-81"},
      {1, "Campo47_1", "1.234,56"},
      {1, "Campo59", "1.279,66"},
  };
  EXPECT_EQ(test::FieldMismatches(pages, cases), Strings{});
  // Boxes that no value fills, whatever the file holds.
  for (const char* field : {"Campo09", "Campo20", "Campo56_1"}) {
    // These boxes must be missing from the record, which is stricter than empty: Campo37_2 above
    // is present and holds an empty string.
    EXPECT_EQ(pages[0].count(field), 0u) << field;
  }
}

TEST(FormularioSpSadtTest, AbsentValues) {
  std::string text = test::FixtureText("tiss/4.01.00/spsadt.xml");
  // The value is part of the text to remove because element names recur in the fixture. Its
  // expense also has a valorUnitario, of 2.50, and a horaFinal, of 09:00:00, which these pairs do
  // not match.
  const std::pair<const char*, const char*> absent[] = {
      {"quantidadeExecutada", "2"}, {"valorUnitario", "10.00"},
      {"horaFinal", "08:30:00"},    {"dataAutorizacao", "2019-06-01"},
      {"valorOPME", "0.00"},        {"cpfContratado", "98765432100"}};
  for (const auto& [name, value] : absent) {
    text = test::Replaced(text, fmt::format("<ans:{0}>{1}</ans:{0}>", name, value), "");
  }
  const auto pages = Pages(text);
  const TFormRecord& page = pages.at(0);
  // Removing the one quantity turns three boxes to zero, 27, 28 and 42, whereas the unit value of
  // box 46 goes blank.
  EXPECT_EQ(page.at("Campo27_1"), "0,00");  // zero when absent
  EXPECT_EQ(page.at("Campo28_1"), "0,00");
  EXPECT_EQ(page.at("Campo42_1"), "0,00");
  EXPECT_EQ(page.at("Campo46_1"), "");  // empty when absent
  EXPECT_EQ(page.at("Campo37_1"), "");  // a start time alone prints no times
  EXPECT_EQ(page.at("Campo38_1"), "");
  EXPECT_EQ(page.at("Campo04"), "");
  EXPECT_EQ(page.at("Campo62"), "");
  EXPECT_EQ(page.at("Campo50_1"), "");  // neither code nor CPF
}

TEST(FormularioSpSadtTest, ItPrintsOnlySpSadtGuides) {
  const auto bound = test::BindFile(test::ReportFixture("reports/consulta-tres-guias.xml"));
  TFormularioSpSadtReport report("lote.xml", bound.Arquivo, kTodasAsGuias, test::FixedSettings());
  // The exception is expected from CriarDTOs; one thrown by the constructor above would fail the
  // test.
  EXPECT_THROW(report.CriarDTOs(), EReportNotApplicable);
}

TEST(FormularioSpSadtTest, TheFormShowsItsTitlesSectionsAndRows) {
  const auto bound = test::BindFile(test::ReportFixture("reports/spsadt-duas-guias.xml"));
  TFormularioSpSadtReport report("lote.xml", bound.Arquivo, kTodasAsGuias, test::FixedSettings());
  const auto document = report.Document();
  ASSERT_EQ(document->PageCount(), 2);
  const auto texts = test::PageTexts(document->Page(0));
  // The texts are compared whole, without regard to their order on the page. "01 - 22" is the
  // label "01 - " of Campo24_seq1 followed by Campo24_1, and the time range joins boxes 37 and 38
  // in the same way, which is why those records end in a space.
  for (const char* expected :
       {"DIAGNÓSTICO E TERAPIA - SP/SADT", "Dados do Solicitante",
        "Identificação do(s) Profissional(is) Executante(s)", "48 - Seq.Ref",
        "65 - Total Geral (R$)", "01 - 22", "08:00:00 a 08:30:00", "Hemograma", "20,00", "62,00"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
  }
}

// The spreadsheet holds a sheet a page: the boxes, then the table rows that hold a value, with
// their row number after the title.
TEST(FormularioSpSadtTest, TheSpreadsheetListsBoxesAndFilledRows) {
  const auto bound = test::BindFile(test::ReportFixture("reports/spsadt-duas-guias.xml"));
  TFormularioSpSadtReport report("lote.xml", bound.Arquivo, kTodasAsGuias, test::FixedSettings());
  const auto& sheets = report.Sheets();
  ASSERT_EQ(sheets.size(), 2u);
  // Collects the text cells by sheet row, in the order the sheet lists them, so a box reads as its
  // title and then its value. Cells of other types are skipped.
  std::map<int, Strings> rows;
  for (const auto& cell : sheets[0].Cells) {
    if (const auto* text = std::get_if<std::string>(&cell.Value)) rows[cell.Row].push_back(*text);
  }
  // A row matches when its texts are exactly these, in this order; an extra text cell in the row
  // would make it fail.
  const auto has = [&](const Strings& expected) {
    return std::any_of(rows.begin(), rows.end(),
                       [&](const auto& row) { return row.second == expected; });
  };
  EXPECT_TRUE(has({"2- Nº Guia no Prestador", "S-3402"}));
  EXPECT_TRUE(has({"47 - Valor Total (R$) (1)", "20,00"}));
  EXPECT_TRUE(has({"51 - Nome do Profissional (1)", "Carlos Dias"}));
  EXPECT_FALSE(has({"47 - Valor Total (R$) (3)", ""}));  // rows without values are left out
  // Sheet names count pages from one, so index 1 is page 2.
  EXPECT_EQ(sheets[1].Name, "Página 2");
}

}  // namespace
}  // namespace vexa::reports::forms
