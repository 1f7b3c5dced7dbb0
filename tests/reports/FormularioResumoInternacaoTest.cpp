#include <gtest/gtest.h>

#include "ReportTestSupport.h"
#include "reports/forms/FormularioResumoInternacao.h"
#include "reports/rows/ArquivoRows.h"
#include "support/Patterns.h"
#include "support/TextEdits.h"

namespace vexa::reports::forms {
namespace {

constexpr const char* kLote = "reports/internacao-duas-guias.xml";

constexpr auto Pages = test::FormPages<TFormularioResumoInternacaoReport>;

// The batch with one guide whose procedures have teams of the given sizes.
std::string GuiaComEquipes(const std::vector<int>& equipes) {
  const std::string lote = test::FixtureText(kLote);
  const std::string uma = test::Repeated(lote, "ans:guiaResumoInternacao",
                                         {test::FirstElement(lote, "ans:guiaResumoInternacao")});
  const std::string procedimento = test::FirstElement(uma, "ans:procedimentoExecutado");
  const std::string membro = test::FirstElement(procedimento, "ans:identEquipe");
  std::vector<std::string> procedimentos;
  for (const int tamanho : equipes) {
    procedimentos.push_back(
        test::Repeated(procedimento, "ans:identEquipe",
                       std::vector<std::string>(static_cast<std::size_t>(tamanho), membro)));
  }
  return test::Repeated(uma, "ans:procedimentoExecutado", procedimentos);
}

TEST(FormularioResumoInternacaoTest, PagesFollowTheLongerOfProceduresAndTeam) {
  const struct {
    std::vector<int> Equipes;  // one entry a procedure: the size of its team
    // Per page: the label of its first procedure row, its procedure rows, its box 46 values.
    struct TPagina {
      const char* PrimeiroRotulo;
      int Procedimentos;
      std::vector<std::string> Sequencias;
    };
    std::vector<TPagina> Paginas;
  } cases[] = {
      {{}, {{"", 0, {}}}},
      {std::vector<int>(10, 0), {{"01 - ", 10, {}}}},
      {std::vector<int>(11, 0), {{"01 - ", 10, {}}, {"11 - ", 1, {}}}},
      {{3, 3, 3},
       {{"01 - ", 3, {"01", "01", "01", "02", "02", "02", "03", "03"}}, {"", 0, {"03"}}}},
      {[] {
         std::vector<int> equipes(25, 0);
         equipes[0] = 2;
         return equipes;
       }(),
       {{"01 - ", 10, {"01", "01"}}, {"11 - ", 10, {}}, {"21 - ", 5, {}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Equipes.size() << " procedures");
    const auto pages = Pages(GuiaComEquipes(c.Equipes));
    ASSERT_EQ(pages.size(), c.Paginas.size());
    for (std::size_t p = 0; p < pages.size(); ++p) {
      SCOPED_TRACE(::testing::Message() << "page " << p + 1);
      const auto label = pages[p].find("Campo34_seq01");
      EXPECT_EQ(label == pages[p].end() ? "" : label->second, c.Paginas[p].PrimeiroRotulo);
      EXPECT_EQ(test::RowValues(pages[p], "Campo37_{k}", 10).size(),
                static_cast<std::size_t>(c.Paginas[p].Procedimentos));
      EXPECT_EQ(test::RowValues(pages[p], "Campo46_{k}", 8), c.Paginas[p].Sequencias);
      // Every page repeats the header and the totals.
      EXPECT_EQ(pages[p].at("Campo02"), "R-5001");
      EXPECT_EQ(pages[p].at("Campo61"), "5.469,35");
    }
  }
}

TEST(FormularioResumoInternacaoTest, HeaderBoxesOfTheGuide) {
  const auto pages = Pages(test::FixtureText(kLote));
  ASSERT_EQ(pages.size(), 2u);
  const TFormRecord& first = pages[0];
  const struct {
    const char* Campo;
    const char* Valor;
  } expected[] = {
      {"Campo01", "345678"},
      {"Campo03", "SI-5001"},
      {"Campo04", "20/05/2019"},
      {"Campo06", "20/06/2019"},
      {"Campo07", "OP-5001"},
      {"Campo10", "Ana Conceição Moreira"},
      {"Campo12", "N"},
      {"Campo13", "529.982.247-25"},  // the CPF masked
      {"Campo14", "Hospital São Lucas"},
      {"Campo15", "2223334"},
      {"Campo18", "21/05/2019"},
      {"Campo19", "10:30:00"},
      {"Campo20", "25/05/2019"},
      {"Campo21", "16:45:30"},
      {"Campo28", "2"},
      {"Campo29", "12"},
      {"Campo54", "2.173,00"},
      {"Campo56", "85,40"},
      {"Campo65", "Alta melhorada; retorno ambulatorial em 15 dias."},
  };
  for (const auto& e : expected) EXPECT_EQ(first.at(e.Campo), e.Valor) << e.Campo;
  for (const char* sempreVazio : {"Campo09", "Campo24", "Campo25", "Campo26", "Campo27"}) {
    EXPECT_EQ(first.count(sempreVazio), 0u) << sempreVazio;
  }
  // The second guide: a CNPJ, no validity date and only some totals.
  const TFormRecord& second = pages[1];
  EXPECT_EQ(second.at("Campo13"), "11.222.333/0001-81");
  EXPECT_EQ(second.at("Campo06"), "");
  EXPECT_EQ(second.at("Campo54"), "");
  EXPECT_EQ(second.at("Campo55"), "400,00");
}

// The paper shows a value that comments, processing instructions and CDATA sections split
// whole, as a standard parser reads it.
TEST(FormularioResumoInternacaoTest, AValueSplitByMarkupIsPrintedWhole) {
  std::string text = test::FixtureText(kLote);
  text = test::Replaced(text, ">R-5001<", ">R-<!--x-->5001<");
  text = test::Replaced(text, ">Alta melhorada; retorno ambulatorial em 15 dias.<",
                        ">Alta <!-- nota -->melhorada; <![CDATA[retorno]]> ambulatorial<?p x?> "
                        "em 15 dias.<");
  const auto pages = Pages(text);
  EXPECT_EQ(pages[0].at("Campo02"), "R-5001");
  EXPECT_EQ(pages[0].at("Campo65"), "Alta melhorada; retorno ambulatorial em 15 dias.");
}

// Box 30 to 33: each the first declaration that holds a value of its kind.
TEST(FormularioResumoInternacaoTest, EachDeclarationBoxTakesTheFirstOfItsKind) {
  const auto pages = Pages(test::FixtureText(kLote));
  EXPECT_EQ(pages[0].at("Campo30"), "12345678901");  // the second declaration's birth number
  EXPECT_EQ(pages[0].at("Campo31"), "P95");
  EXPECT_EQ(pages[0].at("Campo32"), "DO9876");  // the first declaration's death number
  EXPECT_EQ(pages[0].at("Campo33"), "S");
  for (const char* campo : {"Campo30", "Campo31", "Campo32", "Campo33"}) {
    EXPECT_EQ(pages[1].at(campo), "") << campo;  // no declarations
  }
}

// An absent billing time leaves its box empty instead of printing midnight.
TEST(FormularioResumoInternacaoTest, AnAbsentBillingTimeIsEmptyNotMidnight) {
  std::string text = test::FixtureText(kLote);
  text = test::TPattern("<ans:hora(Inicio|Final)Faturamento>[^<]*</ans:hora\\w+>")
             .ReplacedIn(text, "");
  const auto pages = Pages(text);
  EXPECT_EQ(pages[0].at("Campo18"), "21/05/2019");
  EXPECT_EQ(pages[0].at("Campo19"), "");
  EXPECT_EQ(pages[0].at("Campo21"), "");
}

TEST(FormularioResumoInternacaoTest, ProcedureAndTeamRows) {
  const auto pages = Pages(test::FixtureText(kLote));
  const TFormRecord& page = pages[0];
  // Both times, only the start, none: "HH a HH" only with both.
  EXPECT_EQ(page.at("Campo35_1") + page.at("Campo36_1"), "07:00:00 a 09:15:00");
  EXPECT_EQ(page.at("Campo35_2") + page.at("Campo36_2"), "");
  EXPECT_EQ(page.at("Campo35_3") + page.at("Campo36_3"), "");
  EXPECT_EQ(page.at("Campo34_seq03"), "03 - ");
  EXPECT_EQ(page.at("Campo34_1"), "22/05/2019");
  EXPECT_EQ(page.at("Campo39_1"), "Colecistectomia videolaparoscópica");
  EXPECT_EQ(page.at("Campo40_3"), "3,00");
  EXPECT_EQ(page.at("Campo43_1"), "1,00");
  EXPECT_EQ(page.at("Campo44_1"), "1.800,00");
  EXPECT_EQ(test::RowValues(page, "Campo46_{k}", 8),
            (std::vector<std::string>{"01", "01", "01", "03"}));
  EXPECT_EQ(page.at("Campo48_1"), "MED-7");
  EXPECT_EQ(page.at("Campo48_2"), "529.982.247-25");
  EXPECT_EQ(page.at("Campo49_3"), "Marta Ribeiro");
  EXPECT_EQ(page.at("Campo53_3"), "225151");
  EXPECT_EQ(page.count("Campo46_5"), 0u);
  // Without a quantity the row prints zero; without a unit value, nothing.
  std::string text = test::FixtureText(kLote);
  text = test::Replaced(text, "<ans:quantidadeExecutada>2</ans:quantidadeExecutada>", "");
  text = test::Replaced(text, "<ans:valorUnitario>6.50</ans:valorUnitario>", "");
  const auto edited = Pages(text);
  EXPECT_EQ(edited[0].at("Campo40_2"), "0,00");
  EXPECT_EQ(edited[0].at("Campo44_2"), "");
}

// Every version reads through the same model: what a version lacks (the declarations of
// 2.01.03) prints empty.
TEST(FormularioResumoInternacaoTest, GuidesOfEveryVersionPrintThroughTheSameCode) {
  const struct {
    const char* Fixture;
    const char* Guia;
    const char* HoraInicio;
    const char* NascidoVivo;
  } cases[] = {
      {"tiss/2.01.03/internacao.xml", "INT-1", "14:30:00", ""},
      {"tiss/3.00.00/internacao.xml", "R-0003", "10:30:00", "12345678901"},
      {"tiss/4.01.00/internacao.xml", "R-3403", "10:30:00", "12345678901"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Fixture);
    const auto pages = Pages(test::FixtureText(c.Fixture));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].at("Campo02"), c.Guia);
    EXPECT_EQ(pages[0].at("Campo19"), c.HoraInicio);
    EXPECT_EQ(pages[0].at("Campo30"), c.NascidoVivo);
  }
}

}  // namespace
}  // namespace vexa::reports::forms
