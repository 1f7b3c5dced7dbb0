/*
 * Tests the printed guide forms from their layout up to their finished pages. Layout tests check
 * the boxes and tables that the forms are drawn on; the value tests check field names, row labels
 * and the division of items into pages. The form tests bind a batch, create a report for one guide
 * or for all, and look either at the records from CriarDTOs, keyed by field name, or at the texts
 * of the drawn document. Expected texts are compared byte for byte, so spaces and dashes must
 * match the form exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ReportTestSupport.h"
#include "platform/Files.h"
#include "platform/Windows1252.h"
#include "reports/forms/FormTables.h"
#include "reports/forms/FormValues.h"
#include "reports/forms/FormularioConsulta.h"
#include "reports/forms/FormularioPorTipo.h"
#include "reports/forms/FormularioSpSadt.h"
#include "reports/rows/ArquivoRows.h"
#include "support/TextEdits.h"

namespace vexa::reports::forms {
namespace {

// Gives the batch as text and not yet bound, so that a test can edit it before binding.
std::string LoteText() {
  return platform::windows1252::ToUtf8(
      platform::ReadRegularFile(test::ReportFixture("reports/consulta-tres-guias.xml")));
}

TEST(FormLayoutTest, TheConsultationFormHasItsBoxesInOrder) {
  const TFormLayout& layout = FormLayout("consulta");
  EXPECT_EQ(layout.Title, std::vector<std::string>{"GUIA  DE  CONSULTA"});
  ASSERT_EQ(layout.Boxes.size(), 25u);
  for (std::size_t i = 0; i < layout.Boxes.size(); ++i) {
    EXPECT_EQ(layout.Boxes[i].Number, static_cast<int>(i) + 1);
  }
  // The index is one less than the box number, as the loop above has checked: index 21 is box 22.
  EXPECT_EQ(layout.Boxes[21].Title, "22 - Valor do Procedimento");
  EXPECT_EQ(layout.Boxes[21].Field, "Campo22");
  EXPECT_EQ(layout.Boxes[23].Field, "");  // a signature
  EXPECT_THROW(FormLayout("inexistente"), EFormLayoutError);
}

// Every form in the ANS order: box numbers rise through the boxes and through each table's
// columns, and everything stays on the A4 landscape sheet.
TEST(FormLayoutTest, EveryFormHasItsBoxesInOrderOnTheSheet) {
  for (const char* name : {"consulta", "spsadt", "internacao", "anexo", "honorarios", "odonto"}) {
    SCOPED_TRACE(name);
    const TFormLayout& layout = FormLayout(name);
    EXPECT_FALSE(layout.Title.empty());
    // Starts at 0 for each form, so the first box number must be at least 1.
    int previous = 0;
    for (const TFormBox& box : layout.Boxes) {
      EXPECT_GT(box.Number, previous) << box.Title;
      previous = box.Number;
      // The number is held twice, as a value and at the start of the caption; this keeps the two
      // from drifting apart.
      EXPECT_TRUE(box.Title.starts_with(std::to_string(box.Number))) << box.Title;
      // An A4 landscape sheet is 297 by 210 mm, so these limits leave about 12 mm free at the
      // right and 5 mm at the bottom.
      EXPECT_LE(box.Rect.Right(), 285.01) << box.Title;
      EXPECT_LE(box.Rect.Bottom(), 205) << box.Title;
    }
    for (const TFormTable& table : layout.Tables) {
      int column = 0;
      for (const TFormColumn& c : table.Columns) {
        // Equal numbers pass here, unlike for the boxes: neighbouring columns of a table may share
        // one.
        EXPECT_GE(c.Number, column) << c.Title;
        column = c.Number;
      }
      EXPECT_LE(table.Right(), 285.01);
      EXPECT_LE(table.Bottom(), 205);
    }
  }
}

TEST(FormLayoutTest, TablesAndTheirCells) {
  const TFormLayout layout = ParseFormLayout(
      "title\tUM\ntitle\tDOIS\nsubtitle\t(sub)\n"
      "table\t50\t4\t3\t5\t7\n"
      "column\t6\t6 - CD\tCampo06_seq{kk}+Campo06_{k}\t12\t20\t0\tleft\n"
      "column\t17\t17 - Registro\tCampo17_{k}\t14\t30\t1\tright\n"
      "column\t20\t-\tCampo20_{k}\t14\t60\t2\tleft\n");
  EXPECT_EQ(layout.TitleText(), "UM DOIS");
  EXPECT_EQ(layout.Subtitle, "(sub)");
  ASSERT_EQ(layout.Tables.size(), 1u);
  const TFormTable& table = layout.Tables[0];
  // One more than the highest line among the columns, which is 2.
  EXPECT_EQ(table.LinesPerRow(), 3);
  // The top at 50, then 4 for the heading, then 3 rows of 5, which makes 69.
  EXPECT_DOUBLE_EQ(table.Bottom(), 50 + 4 + 3 * 5);
  // The column reaching furthest right decides: 14 + 60 = 74, against 12 + 20 = 32 and 14 + 30 =
  // 44.
  EXPECT_DOUBLE_EQ(table.Right(), 74);
  // A title written as "-" in the layout stands for no title.
  EXPECT_EQ(table.Columns[2].Title, "");
  // A plus sign joins several fields in one cell. {kk} becomes the row in two digits and {k} the
  // row as it is, so row 3 gives "seq03" and "3".
  EXPECT_EQ(CellFields(table.Columns[0], 3),
            (std::vector<std::string>{"Campo06_seq03", "Campo06_3"}));
  const TFormRecord record{{"Campo06_seq03", "03 - "}, {"Campo06_3", "02"}};
  // The fields' values are joined with nothing between them, so the separator has to be part of
  // the first value.
  EXPECT_EQ(CellText(table.Columns[0], 3, record), "03 - 02");
  // The record has no Campo17_3, and a missing field gives empty text and no error.
  EXPECT_EQ(CellText(table.Columns[1], 3, record), "");
}

TEST(FormLayoutTest, MalformedEntriesNameTheirLine) {
  const struct {
    const char* Text;
    const char* Message;
  } cases[] = {
      {"box\t1\tum\tCampo01\t1\t2\tx\t4\t8\tleft", "line 1: \"x\" is not a number"},
      {"title\tT\nbox\t1\tum\tCampo01\t1\t2\t3\t4\t8\tmiddle", "line 2: unknown alignment"},
      {"column\t1\tum\tCampo01_{k}\t1\t2\t0\tleft", "line 1: a column before any table"},
      {"\n# comment\nbox\t1\tum", "line 3: not a title"},
  };
  for (const auto& c : cases) {
    try {
      ParseFormLayout(c.Text);
      ADD_FAILURE() << c.Text;
    } catch (const EFormLayoutError& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with(c.Message)) << e.what();
    }
  }
}

TEST(FormValuesTest, FieldNamesAndRowLabels) {
  // Box numbers are padded to two digits, but a row number after the underscore is not.
  EXPECT_EQ(Campo(7), "Campo07");
  EXPECT_EQ(Campo(65), "Campo65");
  EXPECT_EQ(Campo(25, 3), "Campo25_3");
  // The last argument is the least number of digits: row 3 gives "seq3" with 1 and "seq03" with 2,
  // and 10 already fills 2.
  EXPECT_EQ(CampoSeq(24, 3, 1), "Campo24_seq3");
  EXPECT_EQ(CampoSeq(34, 3, 2), "Campo34_seq03");
  EXPECT_EQ(CampoSeq(34, 10, 2), "Campo34_seq10");
  EXPECT_EQ(Sequencia(3), "03");
  // Two digits are a minimum; a longer number is not cut.
  EXPECT_EQ(Sequencia(123), "123");
  EXPECT_EQ(RotuloLinha(11), "11 - ");
}

TEST(FormTablesTest, PagesFollowTheLongestTable) {
  // A table is its number of items and its rows to a page. The page count is the largest
  // rounded-up quotient, and at least 1: {3, 5} with {9, 4} needs 1 and 3 pages, so 3, and two
  // empty tables still give 1.
  const struct {
    TTabelaGuia Procedimentos;
    TTabelaGuia Equipe;
    int Paginas;
  } cases[] = {
      {{0, 5}, {0, 4}, 1}, {{5, 5}, {4, 4}, 1},   {{7, 5}, {2, 4}, 2},
      {{3, 5}, {9, 4}, 3}, {{25, 10}, {2, 8}, 3}, {{3, 10}, {6, 5}, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QuantidadePaginas({c.Procedimentos, c.Equipe}), c.Paginas)
        << c.Procedimentos.Itens << " " << c.Equipe.Itens;
  }
  int proximo = 3;
  std::vector<std::pair<int, int>> linhas;
  PreencherLinhas(proximo, 7, 5, [&](int linha, int item) { linhas.emplace_back(linha, item); });
  EXPECT_EQ(linhas, (std::vector<std::pair<int, int>>{{1, 3}, {2, 4}, {3, 5}, {4, 6}}));
  EXPECT_EQ(proximo, 7);
}

// The mend of a selection that names no guide holds for every form: no page, a clear error.
TEST(FormularioGuiaTest, TheNodeIdSelectsOneGuideOfAnyForm) {
  const struct {
    const char* Fixture;
    // Both factories share this signature, so the same checks run over the guide form and the
    // annex.
    decltype(&CriarFormularioGuia) Criar;
    const char* SecondGuide;
  } cases[] = {
      {"reports/consulta-tres-guias.xml", &CriarFormularioGuia, "C-1002"},
      {"reports/spsadt-duas-guias.xml", &CriarFormularioGuia, "S-3403"},
      {"reports/spsadt-duas-guias.xml", &CriarAnexoOutrasDespesas, "S-3403"},
      {"reports/internacao-duas-guias.xml", &CriarFormularioGuia, "R-5002"},
      {"reports/odonto-duas-guias.xml", &CriarFormularioGuia, "O-6002"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Fixture);
    const auto bound = test::BindFile(test::ReportFixture(c.Fixture));
    const auto lote = rows::LoteGuiasOf(*bound.Arquivo);
    const auto guias = rows::GuiasTissRowsOf(*bound.Arquivo);
    // The node id is read from the bound file's own rows, so it is a real one; index 1 is the
    // second guide.
    const auto report = c.Criar(lote->TipoGuia(), "lote.xml", bound.Arquivo, (*guias)[1].NodeId,
                                test::FixedSettings());
    ASSERT_TRUE(report);
    const auto texts = test::PageTexts(report->Document()->Page(0));
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.SecondGuide), texts.end());
    EXPECT_EQ(report->Document()->PageCount(), 1);

    // Creating the report with an unknown id raises nothing; the error comes only when it is run.
    const auto missing =
        c.Criar(lote->TipoGuia(), "lote.xml", bound.Arquivo, 999999, test::FixedSettings());
    try {
      missing->Run();
      ADD_FAILURE() << "no error";
    } catch (const EGuiaNaoEncontrada& e) {
      // The whole message is compared, including the id that was asked for.
      EXPECT_STREQ(e.what(),
                   "A guia selecionada (nó 999999) não está no lote: não há o que imprimir.");
    }
  }
}

TEST(FormularioGuiaTest, OneFormAKindAndTheAnnexForKindsWithOtherExpenses) {
  const auto bound = test::BindFile(test::ReportFixture("reports/spsadt-duas-guias.xml"));
  // A kind without a report gives a null pointer, which is turned into a name here so the tables
  // below can expect it like any other.
  const auto name = [](const IReportPtr& report) { return report ? report->Name() : "(nenhum)"; };
  const std::pair<tiss::TEnumTipoGuia, const char*> formularios[] = {
      {tiss::tgConsulta, "report.formulario.consulta"},
      {tiss::tgSPSADT, "report.formulario.spsadt"},
      {tiss::tgHonorarios, "report.formulario.honorarios"},
  };
  for (const auto& [tipo, expected] : formularios) {
    EXPECT_EQ(name(CriarFormularioGuia(tipo, "lote.xml", bound.Arquivo, kTodasAsGuias,
                                       test::FixedSettings())),
              expected);
  }
  const std::pair<tiss::TEnumTipoGuia, const char*> anexos[] = {
      {tiss::tgConsulta, "(nenhum)"},
      {tiss::tgSPSADT, "report.formulario.anexooutrasdespesas"},
      {tiss::tgResumoInternacao, "report.formulario.anexooutrasdespesas"},
      {tiss::tgHonorarios, "(nenhum)"},
      {tiss::tgOdonto, "(nenhum)"},
  };
  for (const auto& [tipo, expected] : anexos) {
    EXPECT_EQ(name(CriarAnexoOutrasDespesas(tipo, "lote.xml", bound.Arquivo, kTodasAsGuias,
                                            test::FixedSettings())),
              expected);
  }
}

TEST(FormularioConsultaTest, OnePagePerGuideOrTheSelectedOne) {
  const auto bound = test::BindText(LoteText());
  // Without a selection there is a record per guide, in the order of the batch.
  TFormularioConsultaReport all("lote.xml", bound.Arquivo, kTodasAsGuias, test::FixedSettings());
  const auto pages = all.CriarDTOs();
  ASSERT_EQ(pages.size(), 3u);
  // `at` throws when the field is missing, so these lines check that it is present as well as its
  // value.
  EXPECT_EQ(pages[0].at("Campo02"), "C-1001");
  EXPECT_EQ(pages[0].at("Campo04"), "000111222");
  EXPECT_EQ(pages[0].at("Campo18"), "05/06/2019");
  EXPECT_EQ(pages[0].at("Campo22"), "1.234,56");
  EXPECT_EQ(pages[0].at("Campo09"), "11222333000181");  // no mask
  EXPECT_EQ(pages[0].count("Campo05"), 0u);             // always empty
  EXPECT_EQ(pages[2].at("Campo02"), "C-1003");

  const auto rows = rows::GuiasTissRowsOf(*bound.Arquivo);
  TFormularioConsultaReport second("lote.xml", bound.Arquivo, (*rows)[1].NodeId,
                                   test::FixedSettings());
  const auto one = second.CriarDTOs();
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].at("Campo02"), "C-1002");
  EXPECT_EQ(second.Document()->PageCount(), 1);
  // The selection applies to the sheets as well as to the printed pages.
  EXPECT_EQ(second.Sheets().size(), 1u);
}

// A guide whose boxes cannot hold its values is followed by its continuation sheet: the
// guide's number, then each value whole under its box's number and caption, in the boxes'
// order; a guide whose values fit has none.
TEST(FormularioSpSadtTest, AContinuationSheetFollowsTheGuideItBelongsTo) {
  const std::string base = test::FixtureText("reports/spsadt-campos-maximos.xml");
  const std::string longa = test::FirstElement(base, "ans:guiaSP-SADT");
  const std::string curta =
      test::FirstElement(test::FixtureText("reports/spsadt-duas-guias.xml"), "ans:guiaSP-SADT");
  // The long guide comes first and the short one second, put in place of the guides of the base
  // text. The short one is there to show that a continuation belongs to its own guide.
  const auto bound = test::BindText(test::Repeated(base, "ans:guiaSP-SADT", {longa, curta}));
  const auto document =
      TFormularioSpSadtReport("lote.xml", bound.Arquivo, kTodasAsGuias, test::FixedSettings())
          .Document();
  // The long guide, its continuation sheet and the short guide, in that order.
  ASSERT_EQ(document->PageCount(), 3);
  auto joined = [&](int page) {
    std::string all;
    for (std::string text : test::PageTexts(document->Page(page))) {
      // Wrapped values contain line breaks; turning them into spaces lets a value be searched for
      // as one run of text. The bar after each text marks where it ends.
      std::replace(text.begin(), text.end(), '\n', ' ');
      all += text + "|";
    }
    return all;
  };
  // The text of the guide's first element of that name.
  auto content = [&](const char* element) {
    const std::string tagged = test::FirstElement(longa, std::string("ans:") + element);
    // Cuts from after the first '>' to before the last '<', which leaves the content without the
    // element's own tags.
    const std::size_t start = tagged.find('>') + 1;
    return tagged.substr(start, tagged.rfind('<') - start);
  };
  const std::string sheet = joined(1);
  EXPECT_NE(sheet.find("Folha de Continuação - Nº Guia no Prestador: " +
                       content("numeroGuiaPrestador") + "|"),
            std::string::npos)
      << sheet;
  // The mark is on the page whose boxes were too small, and not on the page of the guide that
  // fits.
  EXPECT_NE(joined(0).find(kContinuationMark), std::string::npos);
  EXPECT_EQ(joined(2).find(kContinuationMark), std::string::npos);
  EXPECT_EQ(joined(2).find("Folha de Continuação"), std::string::npos);
  std::size_t previous = 0;
  // A bar inside a caption joins two texts that follow one another: the caption, then a value that
  // starts with its row label. Rising positions prove the order of the boxes.
  for (const char* caption : {"23 - Indicação Clínica|", "41 - Descrição|01 - ",
                              "41 - Descrição|02 - ", "58-Observação / Justificativa|"}) {
    const std::size_t at = sheet.find(caption);
    ASSERT_NE(at, std::string::npos) << caption << "\n" << sheet;
    EXPECT_GT(at, previous) << caption;
    previous = at;
  }
  for (const char* element : {"indicacaoClinica", "observacao"}) {
    // With a bar on both sides the value must be a complete text by itself, so a shortened one
    // would not match.
    EXPECT_NE(sheet.find("|" + content(element) + "|"), std::string::npos) << element;
  }
}

// A guide of two pages: the boxes printed on both give their value once, and a row of the
// procedures is named by the label the form prints before it, as the pages number the rows.
TEST(FormularioSpSadtTest, TheContinuationSheetGivesEachValueOnceAndRowsAsTheFormLabelsThem) {
  const std::string base = test::FixtureText("reports/spsadt-campos-maximos.xml");
  const std::string guia = test::FirstElement(base, "ans:guiaSP-SADT");
  const std::string procedimento = test::FirstElement(guia, "ans:procedimentoExecutado");
  // Six copies of one procedure are one more than the five rows of a page, so the last falls on
  // the guide's second page.
  const std::string seis =
      test::Repeated(guia, "ans:procedimentoExecutado", std::vector<std::string>(6, procedimento));
  const auto bound = test::BindText(test::Repeated(base, "ans:guiaSP-SADT", {seis}));
  const auto document =
      TFormularioSpSadtReport("lote.xml", bound.Arquivo, kTodasAsGuias, test::FixedSettings())
          .Document();
  std::string sheet;
  int sheetPages = 0;
  for (const page::TPage& page : test::AllPages(*document)) {
    std::string all;
    for (std::string text : test::PageTexts(page)) {
      std::replace(text.begin(), text.end(), '\n', ' ');
      all += text + "|";
    }
    // Continuation sheets are recognised by their heading; the form pages are left out, as their
    // own captions would spoil the counts.
    if (all.find("Folha de Continuação") == std::string::npos) continue;
    ++sheetPages;
    sheet += all;
  }
  const auto count = [&](const std::string& text) {
    int found = 0;
    for (std::size_t at = sheet.find(text); at != std::string::npos;
         at = sheet.find(text, at + 1)) {
      ++found;
    }
    return found;
  };
  EXPECT_EQ(sheetPages, 1) << sheet;
  EXPECT_EQ(count("|23 - Indicação Clínica|"), 1) << sheet;
  EXPECT_EQ(count("|58-Observação / Justificativa|"), 1) << sheet;
  // Captions carry no page remark, even though the guide itself covers two pages.
  EXPECT_EQ(count("(página"), 0) << sheet;
  EXPECT_EQ(count("41 - Descrição|"), 6) << sheet;
  // Row six must read "06 - " and not start again at 01 on the second page.
  for (const char* row : {"41 - Descrição|01 - ", "41 - Descrição|05 - ", "41 - Descrição|06 - "}) {
    EXPECT_EQ(count(row), 1) << row;
  }
}

TEST(FormularioConsultaTest, AbsentDateIsEmptyAndAbsentAmountIsZero) {
  std::string text = LoteText();
  // Both removed elements belong to the second guide of the batch, hence pages[1] below.
  text = test::Replaced(text, "<ans:dataAtendimento>2019-06-12</ans:dataAtendimento>", "");
  text = test::Replaced(text, "<ans:valorProcedimento>80.00</ans:valorProcedimento>", "");
  const auto bound = test::BindText(text);
  const auto pages =
      TFormularioConsultaReport("lote.xml", bound.Arquivo, kTodasAsGuias, test::FixedSettings())
          .CriarDTOs();
  // Read with `at`, so the field must be in the record with an empty value; leaving it out would
  // fail.
  EXPECT_EQ(pages[1].at("Campo18"), "");
  EXPECT_EQ(pages[1].at("Campo22"), "0,00");
}

TEST(FormularioConsultaTest, AnUnknownGuideGivesAClearErrorNotAnEmptyForm) {
  const auto bound = test::BindText(LoteText());
  TFormularioConsultaReport report("lote.xml", bound.Arquivo, 999999, test::FixedSettings());
  // The constructor accepts the unknown id, so the throw is expected from Run.
  EXPECT_THROW(report.Run(), EGuiaNaoEncontrada);
}

TEST(FormularioConsultaTest, FormsDrawBoxTitlesAndValuesWithoutThePageFrame) {
  const auto bound = test::BindText(LoteText());
  TFormularioConsultaReport report("lote.xml", bound.Arquivo, kTodasAsGuias, test::FixedSettings());
  const auto document = report.Document();
  ASSERT_EQ(document->PageCount(), 3);
  const auto texts = test::PageTexts(document->Page(1));
  // Texts are compared whole. "7 – Nome" has a longer dash than "22 - Valor do Procedimento", and
  // each must be written as the form prints it. The guide number and amount are those of the
  // second guide, on page index 1.
  for (const char* expected : {"GUIA  DE  CONSULTA", "Dados do Beneficiário", "7 – Nome",
                               "22 - Valor do Procedimento", "C-1002", "80,00"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
  }
  // No text may begin with "Página ", the page number of the ordinary report frame.
  EXPECT_EQ(std::find_if(texts.begin(), texts.end(),
                         [](const std::string& text) { return text.starts_with("Página "); }),
            texts.end());
}

}  // namespace
}  // namespace vexa::reports::forms
