/*
 * Prints fees guides through TFormularioHonorariosReport and checks the pages that come back, each
 * a record from box name to printed text. A test takes a fixture, or one reshaped by
 * GuiaComEquipes or test::Replaced, passes the text to Pages and looks boxes up by name. The cases
 * cover how two tables of unequal length share the pages, how present and absent values print, and
 * which guides are refused. The tests share no state, so they can run in either order.
 */
#include <gtest/gtest.h>

#include "ReportTestSupport.h"
#include "reports/forms/FormValues.h"
#include "reports/forms/FormularioHonorarios.h"
#include "support/TextEdits.h"

namespace vexa::reports::forms {
namespace {

using Strings = std::vector<std::string>;

constexpr auto Pages = test::FormPages<TFormularioHonorariosReport>;

// The fees guide of the fixtures with a procedure per entry, each with that many professionals,
// named M1, M2 ... in document order.
std::string GuiaComEquipes(const std::vector<int>& equipes) {
  // The names are numbered after the copies are made, since copies of one professional would
  // otherwise share a name and the page test could not tell which of them landed where. Sizes {2,
  // 2, 2} give M1 to M6.
  return test::Numbered(
      test::GuiaComEquipes("tiss/4.01.00/honorarios.xml", "ans:procedimentoRealizado",
                           "ans:profissionais", equipes),
      "ans:nomeProfissional", "M");
}

TEST(FormularioHonorariosTest, PagesFollowTheLongerOfTheTwoTables) {
  // A page holds ten procedures and five professionals, and each table runs on by itself. With {2,
  // 2, 2} three procedures fit one page but six professionals need two, so the second page has no
  // procedure rows. With twelve procedures and two professionals it is the other way round.
  const struct {
    std::vector<int> Equipes;
    // Per page: the procedure row labels, box 29 and the professionals' names.
    std::vector<Strings> Rotulos;
    // Box 29 carries the number of the procedure a professional belongs to, even when that
    // procedure's row is on an earlier page: M6 prints on page 2 and still refers to 03.
    std::vector<Strings> SeqRef;
    std::vector<Strings> Nomes;
  } cases[] = {
      {{}, {{}}, {{}}, {{}}},
      {{2, 2, 2},
       {{"01 - ", "02 - ", "03 - "}, {}},
       {{"01", "01", "02", "02", "03"}, {"03"}},
       {{"M1", "M2", "M3", "M4", "M5"}, {"M6"}}},
      {{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       {{"01 - ", "02 - ", "03 - ", "04 - ", "05 - ", "06 - ", "07 - ", "08 - ", "09 - ", "10 - "},
        {"11 - ", "12 - "}},
       {{"01", "02"}, {}},
       {{"M1", "M2"}, {}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Equipes));
    const auto pages = Pages(GuiaComEquipes(c.Equipes));
    // This must stop the test on a mismatch, because the loop below indexes the expected lists by
    // page. An empty guide still gives one page.
    ASSERT_EQ(pages.size(), c.Rotulos.size());
    for (std::size_t p = 0; p < pages.size(); ++p) {
      Strings rotulos;
      for (int row = 1; row <= 10; ++row) {
        // Uses find because a row without a procedure has no label box, and at() would throw
        // there.
        const auto label = pages[p].find(CampoSeq(17, row, 2));
        if (label != pages[p].end()) rotulos.push_back(label->second);
      }
      EXPECT_EQ(rotulos, c.Rotulos[p]) << "page " << p + 1;
      EXPECT_EQ(test::RowValues(pages[p], "Campo29_{k}", 5), c.SeqRef[p]) << "page " << p + 1;
      EXPECT_EQ(test::RowValues(pages[p], "Campo32_{k}", 5), c.Nomes[p]) << "page " << p + 1;
      EXPECT_EQ(pages[p].at("Campo02"), "H-3404");  // the header and the foot on every page
      EXPECT_EQ(pages[p].at("Campo39"), "26/05/2019");
    }
  }
}

TEST(FormularioHonorariosTest, BoxValues) {
  const auto pages = Pages(test::FixtureText("reports/honorarios-seis-profissionais.xml"));
  ASSERT_EQ(pages.size(), 2u);
  // Each case is a page counted from zero, a box and its text. Six professionals push the last one
  // to page 1 of this count, where the total of box 38 is repeated.
  const std::vector<test::TFieldCase> cases = {
      {0, "Campo03", "SI-34"},
      {0, "Campo04", "S-344"},
      {0, "Campo05", "OP-3404"},
      {0, "Campo06", "000777888"},
      {0, "Campo08", "N"},
      {0, "Campo09", "99.888.777/0001-66"},  // the hospital by CNPJ, masked
      {0, "Campo10", "Hospital Santa Luzia"},
      {0, "Campo11", "2223334"},
      {0, "Campo12", "MED-7"},
      {0, "Campo14", "5556667"},
      {0, "Campo15", "21/05/2019"},
      {0, "Campo16", "25/05/2019"},
      {0, "Campo17_seq01", "01 - "},
      {0, "Campo17_1", "22/05/2019"},
      {0, "Campo18_1", "07:00:00 a "},
      {0, "Campo19_1", "09:00:00"},
      {0, "Campo18_3", ""},  // no end time
      {0, "Campo19_3", ""},
      {0, "Campo21_2", "31009050"},
      {0, "Campo22_2", "Anestesia geral"},
      {0, "Campo23_3", "3,00"},
      {0, "Campo26_1", "1,00"},
      {0, "Campo27_2", "1.200,50"},
      {0, "Campo28_3", "255,00"},
      {0, "Campo30_1", "00"},
      {0, "Campo31_1", "MED-7"},
      {0, "Campo31_2", "529.982.247-25"},  // CPF, masked
      {0, "Campo33_1", "06"},
      {0, "Campo36_1", "225125"},
      {0, "Campo37", "Cirurgia eletiva"},
      {0, "Campo38", "2.105,50"},
      {0, "Campo39", "26/05/2019"},
      {1, "Campo29_1", "03"},
      {1, "Campo32_1", "Sonia Melo"},
      {1, "Campo38", "2.105,50"},
  };
  EXPECT_EQ(test::FieldMismatches(pages, cases), Strings{});
}

TEST(FormularioHonorariosTest, AbsentValues) {
  std::string text = test::FixtureText("tiss/4.01.00/honorarios.xml");
  // Each string is a whole element with its value, so the edit leaves the element absent, not
  // empty. A missing quantity prints as zero, while a missing amount or date leaves its box blank.
  for (const char* element : {"<ans:codigonaOperadora>MED-7</ans:codigonaOperadora>",
                              "<ans:quantidadeExecutada>1</ans:quantidadeExecutada>",
                              "<ans:valorUnitario>650.00</ans:valorUnitario>",
                              "<ans:valorTotalHonorarios>650.00</ans:valorTotalHonorarios>",
                              "<ans:dataEmissaoGuia>2019-05-26</ans:dataEmissaoGuia>"}) {
    text = test::Replaced(text, element, "");
  }
  // This is a copy because the pages are a temporary that ends with the statement; a reference
  // obtained through at() would dangle.
  const TFormRecord page = Pages(text).at(0);
  EXPECT_EQ(page.at("Campo12"), "");  // no CPF or CNPJ to fall back on
  EXPECT_EQ(page.at("Campo23_1"), "0,00");
  EXPECT_EQ(page.at("Campo27_1"), "");
  EXPECT_EQ(page.at("Campo38"), "");
  EXPECT_EQ(page.at("Campo39"), "");
}

TEST(FormularioHonorariosTest, FixtureIsValidTissAndOtherGuidesFail) {
  EXPECT_EQ(test::SchemaErrors(test::FixtureText("reports/honorarios-seis-profissionais.xml")),
            Strings{});
  // The reshaped guide is checked as well, so that uneven teams made by the helper remain valid
  // input.
  EXPECT_EQ(test::SchemaErrors(GuiaComEquipes({2, 1, 3})), Strings{});
  EXPECT_THROW(Pages(test::FixtureText("reports/spsadt-duas-guias.xml")), EReportNotApplicable);
}

}  // namespace
}  // namespace vexa::reports::forms
