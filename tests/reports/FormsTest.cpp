#include <gtest/gtest.h>

#include <regex>

#include "ReportTestSupport.h"
#include "platform/Files.h"
#include "platform/Windows1252.h"
#include "reports/forms/FormReport.h"
#include "reports/rows/ArquivoRows.h"

namespace vexa::reports::forms {
namespace {

TReportSettings Settings() {
  TReportSettings settings;
  settings.Metrics = std::make_shared<test::TFixedMetrics>();
  return settings;
}

std::string LoteText() {
  return platform::windows1252::ToUtf8(
      platform::ReadRegularFile(test::ReportFixture("reports/consulta-tres-guias.xml")));
}

TEST(FormLayoutTest, TheConsultationFormHasItsBoxesInOrder) {
  const TFormLayout& layout = FormLayout("consulta");
  EXPECT_EQ(layout.Title, "GUIA  DE  CONSULTA");
  ASSERT_EQ(layout.Boxes.size(), 25u);
  for (std::size_t i = 0; i < layout.Boxes.size(); ++i) {
    EXPECT_EQ(layout.Boxes[i].Number, static_cast<int>(i) + 1);
  }
  EXPECT_EQ(layout.Boxes[21].Title, "22 - Valor do Procedimento");
  EXPECT_EQ(layout.Boxes[21].Field, "Campo22");
  EXPECT_EQ(layout.Boxes[23].Field, "");  // a signature
  EXPECT_THROW(ParseFormLayout("box\t1\tum\tCampo01\t1\t2\tx\t4\tleft"), EFormLayoutError);
  EXPECT_THROW(FormLayout("inexistente"), EFormLayoutError);
}

TEST(FormularioConsultaTest, OnePagePerGuideOrTheSelectedOne) {
  const auto bound = test::BindText(LoteText());
  TFormularioConsultaReport all("lote.xml", bound.Arquivo, kTodasAsGuias, Settings());
  const auto pages = all.CriarDTOs();
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].at("Campo02"), "C-1001");
  EXPECT_EQ(pages[0].at("Campo04"), "000111222");
  EXPECT_EQ(pages[0].at("Campo18"), "05/06/2019");
  EXPECT_EQ(pages[0].at("Campo22"), "1.234,56");
  EXPECT_EQ(pages[0].at("Campo09"), "11222333000181");  // no mask
  EXPECT_EQ(pages[0].count("Campo05"), 0u);             // always empty
  EXPECT_EQ(pages[2].at("Campo02"), "C-1003");

  const auto rows = rows::GuiasTissRowsOf(*bound.Arquivo);
  TFormularioConsultaReport second("lote.xml", bound.Arquivo, (*rows)[1].NodeId, Settings());
  const auto one = second.CriarDTOs();
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].at("Campo02"), "C-1002");
  EXPECT_EQ(second.Document()->Pages.size(), 1u);
  EXPECT_EQ(second.Sheets().size(), 1u);
}

TEST(FormularioConsultaTest, AbsentDateIsEmptyAndAbsentAmountIsZero) {
  std::string text = LoteText();
  text = std::regex_replace(
      text, std::regex("<ans:dataAtendimento>2019-06-12</ans:dataAtendimento>"), "");
  text = std::regex_replace(text,
                            std::regex("<ans:valorProcedimento>80.00</ans:valorProcedimento>"), "");
  const auto bound = test::BindText(text);
  const auto pages =
      TFormularioConsultaReport("lote.xml", bound.Arquivo, kTodasAsGuias, Settings()).CriarDTOs();
  EXPECT_EQ(pages[1].at("Campo18"), "");
  EXPECT_EQ(pages[1].at("Campo22"), "0,00");
}

TEST(FormularioConsultaTest, AnUnknownGuideGivesAClearErrorNotAnEmptyForm) {
  const auto bound = test::BindText(LoteText());
  TFormularioConsultaReport report("lote.xml", bound.Arquivo, 999999, Settings());
  EXPECT_THROW(report.Run(), EGuiaNaoEncontrada);
}

TEST(FormularioConsultaTest, FormsDrawBoxTitlesAndValuesWithoutThePageFrame) {
  const auto bound = test::BindText(LoteText());
  TFormularioConsultaReport report("lote.xml", bound.Arquivo, kTodasAsGuias, Settings());
  const auto document = report.Document();
  ASSERT_EQ(document->Pages.size(), 3u);
  const auto texts = test::PageTexts(document->Pages[1]);
  for (const char* expected : {"GUIA  DE  CONSULTA", "Dados do Beneficiário", "7 – Nome",
                               "22 - Valor do Procedimento", "C-1002", "80,00"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
  }
  EXPECT_EQ(std::find_if(texts.begin(), texts.end(),
                         [](const std::string& text) { return text.starts_with("Página "); }),
            texts.end());
}

}  // namespace
}  // namespace vexa::reports::forms
