#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "ReportTestSupport.h"
#include "reports/listings/Listings.h"
#include "reports/rows/ArquivoRows.h"
#include "reports/sheet/SheetPages.h"
#include "reports/sheet/XlsxWriter.h"
#include "support/Patterns.h"
#include "support/TempFolder.h"
#include "tiss/model/PtBrFormat.h"

namespace vexa::reports {
namespace {

using test::PageTexts;

std::vector<rows::TGuiaTissRow> GuideRows(int count) {
  std::vector<rows::TGuiaTissRow> guias;
  for (int i = 1; i <= count; ++i) {
    rows::TGuiaTissRow row;
    row.Ordem = i;
    row.TipoGuia = "CONSULTA";
    row.NumeroGuiaPrestador = fmt::format("G-{:03}", i);
    row.ValorTotal = 1234.56;
    row.AutorizacaoData = xml::TDate{2019, 6, 5};
    guias.push_back(row);
  }
  return guias;
}

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// One line per page: what the page shows of the listing.
std::string Dump(const page::TPageDocument& document) {
  std::string dump;
  for (int p = 0; p < document.PageCount(); ++p) {
    const auto texts = PageTexts(document.Page(p));
    std::vector<std::string> guides;
    for (const auto& text : texts) {
      if (text.starts_with("G-")) guides.push_back(text);
    }
    dump += fmt::format(
        "{}:{}{}{} {}..{} [{}]\n", p + 1, Contains(texts, "Guias TISS") ? " title" : "",
        Contains(texts, "Informações Gerais") ? " groups" : "",
        Contains(texts, "Dados da Guia") && Contains(texts, "Ordem") ? " headings" : "",
        guides.empty() ? "" : guides.front(), guides.empty() ? "" : guides.back(),
        std::count_if(texts.begin(), texts.end(),
                      [](const std::string& t) { return t.starts_with("Página "); }) == 1
            ? *std::find_if(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.starts_with("Página "); })
            : "no page number");
  }
  return dump;
}

TEST(ListagemGuiasTissTest, ThreeGuidesOnOnePage) {
  TListagemGuiasTissReport report("/dados/lote.xml", nullptr, GuideRows(3), test::FixedSettings());
  const auto document = report.Document();
  EXPECT_EQ(document->Size().WidthMm, 297);
  EXPECT_EQ(Dump(*document), "1: title groups headings G-001..G-003 [Página 1 de 1]\n");
  const auto texts = PageTexts(document->Page(0));
  EXPECT_TRUE(Contains(texts, "1.234,56"));
  EXPECT_TRUE(Contains(texts, "05/06/2019"));
  const test::TPattern generated(R"(Gerado em \d\d/\d\d/\d{4} às \d\d:\d\d:\d\d)");
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                          [&](const std::string& text) { return generated.Matches(text); }));
}

TEST(ListagemGuiasTissTest, HeadingsRepeatOnEveryPageAndRowsRunOn) {
  TListagemGuiasTissReport report("/dados/lote.xml", nullptr, GuideRows(100),
                                  test::FixedSettings());
  // Fixed metrics: rows of 4.975 mm; the first page loses the title and groups' rows.
  EXPECT_EQ(Dump(*report.Document()),
            "1: title groups headings G-001..G-022 [Página 1 de 4]\n"
            "2: headings G-023..G-050 [Página 2 de 4]\n"
            "3: headings G-051..G-078 [Página 3 de 4]\n"
            "4: headings G-079..G-100 [Página 4 de 4]\n");
}

TEST(ListagemGuiasTissTest, OddWorksheetRowsAreShaded) {
  TListagemGuiasTissReport report("/dados/lote.xml", nullptr, GuideRows(4), test::FixedSettings());
  const sheet::TSheet& sheet = report.Sheets().at(0);
  int shadedOdd = 0;
  int shadedEven = 0;
  for (const sheet::TCell& cell : sheet.Cells) {
    if (cell.Row <= sheet.Print.RepeatLastRow || cell.Column != 0) continue;
    ((cell.Row + 1) % 2 == 1 ? shadedOdd : shadedEven) += cell.Style->Fill.has_value();
  }
  EXPECT_EQ(shadedOdd, 2);
  EXPECT_EQ(shadedEven, 0);
}

class TCountingReport final : public TReportBase {
 public:
  using TReportBase::TReportBase;
  std::string Name() const override { return "report.test"; }
  int Builds = 0;

 protected:
  TReportContent Build() override {
    ++Builds;
    return {"Teste", page::kA4Portrait, 2, page::StoredPages({page::TPage{}, page::TPage{}})};
  }
};

// A report whose pages are a worksheet's, counting what it lays out.
class TTwoOutputsReport final : public TReportBase {
 public:
  using TReportBase::TReportBase;
  std::string Name() const override { return "report.test"; }
  int Builds = 0;
  int PagesMade = 0;
  int SheetsMade = 0;

 protected:
  TReportContent Build() override {
    ++Builds;
    TReportContent content;
    content.Title = "Teste";
    content.MakePrintSheet = [this] {
      ++PagesMade;
      auto sheet = std::make_shared<sheet::TSheet>();
      sheet->Columns.push_back({});
      sheet->SetCell({0, 0, 0, std::string("G-001"), {}});
      return std::make_shared<const sheet::TSheetPagination>(sheet, sheet::TBodyArea{20, 20},
                                                             Settings().Metrics);
    };
    content.MakeSheets = [this] {
      ++SheetsMade;
      return std::vector<sheet::TSheet>(1);
    };
    return content;
  }
};

// The spreadsheet export never lays out the pages, nor the pages the spreadsheet: each is made
// once, when first asked for, from one build.
TEST(ReportBaseTest, PagesAndSpreadsheetAreMadeApartWhenAskedFor) {
  TTwoOutputsReport report("lote.xml", nullptr, test::FixedSettings());
  EXPECT_EQ(report.Sheets().size(), 1u);
  EXPECT_EQ(report.PagesMade, 0);
  report.Run();
  EXPECT_TRUE(Contains(PageTexts(report.Document()->Page(0)), "G-001"));
  report.Sheets();
  report.Run();
  EXPECT_EQ(report.Builds, 1);
  EXPECT_EQ(report.PagesMade, 1);
  EXPECT_EQ(report.SheetsMade, 1);
}

TEST(ReportBaseTest, RunsOnceAndFramesEveryPage) {
  TCountingReport report("lote.xml", nullptr, test::FixedSettings());
  report.Run();
  report.Run();
  const auto document = report.Document();
  report.Sheets();
  EXPECT_EQ(report.Builds, 1);
  ASSERT_EQ(document->PageCount(), 2);
  EXPECT_TRUE(Contains(PageTexts(document->Page(1)), "Página 2 de 2"));
  EXPECT_TRUE(
      Contains(PageTexts(document->Page(1)), "© Morvessa TISS. Todos os direitos reservados."));
  EXPECT_EQ(report.Document(), document);
}

std::shared_ptr<TListagemGuiasMonitoramentoReport> MonitoringListing(const std::string& fixture) {
  const auto bound = test::BindFile(test::ReportFixture(fixture));
  auto rows = rows::GuiasMonitoramentoRowsOf(*bound.Arquivo);
  EXPECT_TRUE(rows);
  return std::make_shared<TListagemGuiasMonitoramentoReport>(
      "guias.xml", bound.Arquivo.get(), rows ? *rows : std::vector<rows::TGuiaMonitoramentoRow>{},
      test::FixedSettings());
}

// One page's texts, each on one line.
std::vector<std::string> JoinedTexts(const page::TPage& page) {
  std::vector<std::string> texts;
  for (std::string text : PageTexts(page)) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    texts.push_back(text);
  }
  return texts;
}

// The 42 columns fold into lines that fit A4 landscape: every band caption and heading stands
// whole in one text, a guide's lines stay on one page, a procedure heading with the first
// procedure, and the procedure rows keep widths of their own.
TEST(ListagemGuiasMonitoramentoTest, FoldsOnTheLandscapePage) {
  const auto report = MonitoringListing("tiss/monitoramento-1.04.01/guias.xml");
  const auto document = report->Document();
  ASSERT_EQ(document->PageCount(), 2);
  std::vector<std::vector<std::string>> pages;
  for (const page::TPage& page : test::AllPages(*document)) pages.push_back(JoinedTexts(page));
  auto pageOf = [&](const std::string& text) {
    for (std::size_t p = 0; p < pages.size(); ++p) {
      if (Contains(pages[p], text)) return static_cast<int>(p);
    }
    return -1;
  };
  // Every page that holds guides has the headings over them.
  for (const auto& texts : pages) {
    if (!Contains(texts, "INCLUSÃO") && !Contains(texts, "ALTERAÇÃO")) continue;
    for (const char* whole : {"Identificação da Transação", "Quantidade de Declarações",
                              "Valores Totais da Guia", "Co-Participação"}) {
      EXPECT_TRUE(Contains(texts, whole)) << whole;
    }
  }
  // Each guide from its first line (the record type) to its last (the amounts).
  EXPECT_EQ(pageOf("INCLUSÃO"), pageOf("1.500,50"));
  EXPECT_EQ(pageOf("ALTERAÇÃO"), pageOf("CONSULTA"));
  EXPECT_EQ(pageOf("Valor CoParticipação"), pageOf("81000065"));
  EXPECT_NE(pageOf("2,50"), -1);
  EXPECT_EQ(pageOf("2,5000"), -1);
  // Nothing stands beyond the printable width.
  for (const page::TPage& page : test::AllPages(*document)) {
    for (const page::TPageItem& item : page.Items) {
      if (const auto* box = std::get_if<page::TBox>(&item)) {
        EXPECT_LE(box->Rect.Right(), 287.01);
      }
    }
  }
  // The spreadsheet keeps the template's one row per guide.
  EXPECT_EQ(report->Sheets().at(0).Columns.size(), 42u);
}

TEST(ListagemGuiasMonitoramentoTest, AFileWithoutGuidesPrintsOnePage) {
  const auto report = MonitoringListing("tiss/monitoramento-1.00.00/sem-movimento.xml");
  EXPECT_EQ(report->Document()->PageCount(), 1);
}

// A page drawn up makes again the cells of the records it shows, from a record begun on a page
// before: every guide and every procedure prints once, whatever page it falls on.
TEST(ListagemGuiasMonitoramentoTest, ProceduresRunOnOverPagesAndPrintOnce) {
  std::vector<rows::TGuiaMonitoramentoRow> guias(3);
  for (std::size_t g = 0; g < guias.size(); ++g) {
    guias[g].Ordem = static_cast<int>(g) + 1;
    guias[g].GuiaNumeroPrestador = fmt::format("GUIA-{}", g + 1);
    for (int p = 1; p <= 70; ++p) {
      rows::TProcedimentoMonitoramentoRow procedimento;
      procedimento.Ordem = p;
      procedimento.CodigoProcedimento = fmt::format("P{}-{:02}", g + 1, p);
      guias[g].Procedimentos.push_back(procedimento);
    }
  }
  TListagemGuiasMonitoramentoReport report("guias.xml", nullptr, guias, test::FixedSettings());
  const auto document = report.Document();
  ASSERT_GT(document->PageCount(), 3);
  std::map<std::string, int> printed;
  for (const page::TPage& page : test::AllPages(*document)) {
    for (const std::string& text : JoinedTexts(page)) ++printed[text];
  }
  for (const rows::TGuiaMonitoramentoRow& guia : guias) {
    EXPECT_EQ(printed[guia.GuiaNumeroPrestador], 1) << guia.GuiaNumeroPrestador;
    for (const rows::TProcedimentoMonitoramentoRow& procedimento : guia.Procedimentos) {
      EXPECT_EQ(printed[procedimento.CodigoProcedimento], 1) << procedimento.CodigoProcedimento;
    }
  }
  // Each guide's procedures under one heading, however many pages they take.
  EXPECT_EQ(printed["Código Procedimento"], 3);
}

// Guides of 1 to 3 procedures, each with an amount of its own on its last line.
std::vector<rows::TGuiaMonitoramentoRow> GuidesWithProcedures(int count) {
  std::vector<rows::TGuiaMonitoramentoRow> guias(static_cast<std::size_t>(count));
  for (int g = 0; g < count; ++g) {
    rows::TGuiaMonitoramentoRow& guia = guias[static_cast<std::size_t>(g)];
    guia.Ordem = g + 1;
    guia.GuiaNumeroPrestador = fmt::format("GUIA-{}", g + 1);
    guia.ValorTotalInformado = 1000 + g;
    for (int p = 1; p <= 1 + g % 3; ++p) {
      rows::TProcedimentoMonitoramentoRow procedimento;
      procedimento.Ordem = p;
      procedimento.CodigoProcedimento = fmt::format("P{}-{}", g + 1, p);
      guia.Procedimentos.push_back(procedimento);
    }
  }
  return guias;
}

// At a page break a guide's last line stays on the page of its procedures' heading and first
// procedure: procedures never open a page under the headings without their guide.
TEST(ListagemGuiasMonitoramentoTest, AGuidesLastLineStaysWithItsFirstProcedure) {
  const auto guias = GuidesWithProcedures(80);
  TListagemGuiasMonitoramentoReport report("guias.xml", nullptr, guias, test::FixedSettings());
  const auto document = report.Document();
  ASSERT_GT(document->PageCount(), 5);
  std::map<std::string, int> pageOf;
  for (int p = 0; p < document->PageCount(); ++p) {
    for (const std::string& text : JoinedTexts(document->Page(p))) pageOf.emplace(text, p);
  }
  for (const rows::TGuiaMonitoramentoRow& guia : guias) {
    const std::string lastLine = tiss::TPtBrFormat::Number(guia.ValorTotalInformado, 2);
    ASSERT_TRUE(pageOf.count(lastLine)) << lastLine;
    EXPECT_EQ(pageOf[lastLine], pageOf[guia.Procedimentos.front().CodigoProcedimento])
        << guia.GuiaNumeroPrestador;
    EXPECT_EQ(pageOf[guia.GuiaNumeroPrestador], pageOf[lastLine]) << guia.GuiaNumeroPrestador;
  }
}

// The row numbers' column takes its room from the columns: with headings on, and grid lines,
// the listings keep their page count and nothing stands beyond the printable width.
TEST(ListingPrintOptionsTest, HeadingsAndGridLinesKeepThePageCount) {
  TListagemGuiasMonitoramentoReport monitoring("guias.xml", nullptr, GuidesWithProcedures(80),
                                               test::FixedSettings());
  TListagemGuiasTissReport tiss("/dados/lote.xml", nullptr, GuideRows(300), test::FixedSettings());
  for (TReportBase* report : std::initializer_list<TReportBase*>{&monitoring, &tiss}) {
    const int plain = report->Document()->PageCount();
    for (const sheet::TPrintOptions& options :
         {sheet::TPrintOptions{.Headings = true},
          sheet::TPrintOptions{.GridLines = true, .Headings = true}}) {
      const auto document = report->Document(options);
      EXPECT_EQ(document->PageCount(), plain) << report->Name();
      for (const page::TPage& page : test::AllPages(*document)) {
        for (const page::TPageItem& item : page.Items) {
          if (const auto* box = std::get_if<page::TBox>(&item)) {
            EXPECT_LE(box->Rect.Right(), document->Size().WidthMm - 10 + 0.01) << report->Name();
          }
        }
      }
    }
  }
}

TEST(MensagensReportTest, LongMessagesWrapAndTheirRowsGrow) {
  std::string longText;
  while (longText.size() < 300) longText += "xxxxxxxxx ";
  TMensagensReport report("lote.xml", nullptr, {{1, "curta"}, {2, longText}},
                          test::FixedSettings());
  const auto document = report.Document();
  EXPECT_EQ(document->Size().WidthMm, 210);
  const sheet::TSheet& sheet = report.Sheets().at(0);
  const auto heights = sheet::RowHeights(sheet, test::TFixedMetrics());
  const int firstRecord = sheet.Print.RepeatLastRow + 1;
  // 300 characters of 1.5 mm over 174 mm: three lines.
  EXPECT_GT(heights[firstRecord + 1], 2 * heights[firstRecord]);
  // The message is one cell over B to F.
  const auto message = std::find_if(
      sheet.Cells.begin(), sheet.Cells.end(),
      [&](const sheet::TCell& cell) { return cell.Row == firstRecord + 1 && cell.Column == 1; });
  ASSERT_NE(message, sheet.Cells.end());
  EXPECT_EQ(message->LastColumn, 5);
  // Spreadsheet programs do not fit merged cells: the sheet carries the row's height.
  ASSERT_TRUE(sheet.Rows[static_cast<std::size_t>(firstRecord + 1)].HeightMm);
  EXPECT_DOUBLE_EQ(*sheet.Rows[static_cast<std::size_t>(firstRecord + 1)].HeightMm,
                   heights[static_cast<std::size_t>(firstRecord + 1)]);
  test::TempFolder folder;
  sheet::WriteXlsx(report.Sheets(), folder.Path() / "mensagens.xlsx");
  const std::string xml =
      test::ZipEntry(folder.Path() / "mensagens.xlsx", "xl/worksheets/sheet1.xml");
  EXPECT_TRUE(test::TPattern(fmt::format("<row r=\"{}\"[^>]*customHeight=\"1\"", firstRecord + 2))
                  .FoundIn(xml));
}

// The worksheet's print options: grid lines around every cell, the column letters over the
// strip and the row numbers at the left; the pages without them stay as they were.
TEST(ListingPrintOptionsTest, GridLinesAndHeadingsFollowTheOptions) {
  TListagemGuiasTissReport report("/dados/lote.xml", nullptr, GuideRows(3), test::FixedSettings());
  auto lines = [](const page::TPage& page) {
    return std::count_if(page.Items.begin(), page.Items.end(), [](const page::TPageItem& item) {
      return std::holds_alternative<page::TLine>(item);
    });
  };
  const auto plain = report.Document();
  const auto grid = report.Document({.GridLines = true});
  const auto headings = report.Document({.Headings = true});
  EXPECT_EQ(report.Document(), plain);
  EXPECT_GT(lines(grid->Page(0)), lines(plain->Page(0)) + 20);
  // The row numbers take their room from the columns: every column stays on the page.
  EXPECT_EQ(headings->PageCount(), plain->PageCount());
  const std::vector<std::string> texts = PageTexts(headings->Page(0));
  for (const char* heading : {"A", "J", "1", "12"})
    EXPECT_TRUE(Contains(texts, heading)) << heading;
  EXPECT_FALSE(Contains(PageTexts(plain->Page(0)), "J"));
  // The cells move right by the row numbers' column.
  auto firstTitle = [](const page::TPage& page) {
    for (const auto& item : page.Items) {
      const auto* text = std::get_if<page::TText>(&item);
      if (text && text->Text == "Guias TISS") return text->Rect.X;
    }
    return -1.0;
  };
  EXPECT_GT(firstTitle(headings->Page(0)), firstTitle(plain->Page(0)) + 5);
}

// A 70-character name and a 20-digit card number print whole: the name wraps in its cell and
// the row grows, the number shrinks to fit.
TEST(ListagemGuiasTissTest, LongValuesPrintWhole) {
  auto rows = GuideRows(1);
  rows[0].BeneficiarioNome = "MARIA APARECIDA DOS SANTOS OLIVEIRA FERNANDES DE ALBUQUERQUE CAVALCA";
  rows[0].BeneficiarioNumeroCarteira = "12345678901234567890";
  TListagemGuiasTissReport report("/dados/lote.xml", nullptr, rows, test::FixedSettings());
  std::string all;
  for (std::string text : PageTexts(report.Document()->Page(0))) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    all += text + "|";
  }
  EXPECT_NE(all.find("|" + rows[0].BeneficiarioNome + "|"), std::string::npos) << all;
  EXPECT_NE(all.find("|12345678901234567890|"), std::string::npos) << all;
}

// ---- the spreadsheet, read back from the package ----

using test::SheetCells;
using test::ZipEntry;

TEST(ListingSpreadsheetTest, CellsOfTheTemplateWithoutPageHeader) {
  test::TempFolder folder;
  const auto bound = test::BindFile(test::ReportFixture("reports/consulta-tres-guias.xml"));
  TListagemGuiasTissReport report(test::ReportFixture("reports/consulta-tres-guias.xml"),
                                  bound.Arquivo.get(), *rows::GuiasTissRowsOf(*bound.Arquivo),
                                  test::FixedSettings());
  const auto file = folder.Path() / "guias.xlsx";
  sheet::WriteXlsx(report.Sheets(), file);
  const auto cells = SheetCells(file);
  EXPECT_EQ(cells.at("A1"), "Guias TISS");
  EXPECT_EQ(cells.at("A3"), "Informações Gerais");
  EXPECT_EQ(cells.at("A4"), "Nome:");
  EXPECT_EQ(cells.at("D4"), "consulta-tres-guias.xml");
  // Headings after the groups, then one row per guide.
  const int headings = report.Sheets()[0].Print.RepeatFirstRow + 1;
  EXPECT_EQ(cells.at(fmt::format("A{}", headings)), "Dados da Guia");
  EXPECT_EQ(cells.at(fmt::format("C{}", headings + 1)), "Número da Guia");
  EXPECT_EQ(cells.at(fmt::format("C{}", headings + 2)), "C-1001");
  EXPECT_EQ(cells.at(fmt::format("C{}", headings + 4)), "C-1003");
  EXPECT_EQ(cells.at(fmt::format("D{}", headings + 2)), "1234.56");
  const std::string sheet = ZipEntry(file, "xl/worksheets/sheet1.xml");
  EXPECT_EQ(sheet.find("<headerFooter"), std::string::npos);
  EXPECT_NE(sheet.find("<mergeCell ref=\"A" + std::to_string(headings) + ":D" +
                       std::to_string(headings) + "\"/>"),
            std::string::npos);
  EXPECT_NE(sheet.find("<pageSetup paperSize=\"9\" orientation=\"landscape\""), std::string::npos);
}

// The template's rows 3-4 are the groups block (a group's name, then a row per value), repeated
// per group and per value as the template's ranges are: the headings and the records move down
// by the rows the groups add to those two, and the records are in row 8 with one group of one
// value.
// Records given as they stand.
class TRecordList final : public IListingRecords {
 public:
  explicit TRecordList(std::vector<TListingRecord> records) : FRecords(std::move(records)) {}
  std::size_t RecordCount() const override { return FRecords.size(); }
  TListingRecord Record(std::size_t index) const override { return FRecords[index]; }

 private:
  std::vector<TListingRecord> FRecords;
};

TEST(ListingSpreadsheetTest, RecordsFollowTheGroupsBlockAsTheTemplateExpands) {
  const TListingLayout layout{"Lista", page::kA4Landscape, {{"Faixa", 0, 0}}, {{"Número"}}};
  const TGrupo geral{"Informações Gerais",
                     {{"Nome", "a.xml"}, {"Endereço", "/"}, {"Tamanho", "1 KB"}}};
  const TGrupo tiss{"TISS", {{"Versão", "4.01.00"}, {"Transação", "ENVIO_LOTE_GUIAS"}}};
  const struct {
    std::vector<TGrupo> grupos;
    int recordRow;  // as the spreadsheet numbers rows
  } cases[] = {
      {{{"TISS", {{"Versão", "4.01.00"}}}}, 8},
      {{}, 6},
      {{{"TISS", {}}}, 7},
      {{geral, tiss}, 13},
  };
  for (const auto& c : cases) {
    const TListingRecord record{{std::string("G-001")}, {}};
    const sheet::TSheet sheet =
        ListingSheet(layout, c.grupos, TRecordList({record}), test::TFixedMetrics());
    const auto at = [&](int row) {
      const auto cell = std::find_if(sheet.Cells.begin(), sheet.Cells.end(), [&](const auto& x) {
        return x.Row == row - 1 && x.Column == 0;
      });
      return cell == sheet.Cells.end() ? sheet::TCellValue() : cell->Value;
    };
    EXPECT_EQ(at(1), sheet::TCellValue(std::string("Lista")));
    if (!c.grupos.empty()) {
      EXPECT_EQ(at(3), sheet::TCellValue(c.grupos.front().Nome));
    }
    EXPECT_EQ(at(c.recordRow - 2), sheet::TCellValue(std::string("Faixa"))) << c.recordRow;
    EXPECT_EQ(at(c.recordRow - 1), sheet::TCellValue(std::string("Número"))) << c.recordRow;
    EXPECT_EQ(at(c.recordRow), sheet::TCellValue(std::string("G-001"))) << c.recordRow;
  }
}

// The spreadsheet holds guide and card numbers: nothing of it, the library's scratch files
// included, goes to the temporary folder that every user shares; all is made beside the target.
TEST(ListingSpreadsheetTest, WritesNothingOutsideTheTargetsFolder) {
  const test::TempFolder shared;
  const test::TempFolder target;
  const test::ScopedEnv tmpdir("TMPDIR", shared.Path().string());
  const test::ScopedEnv tmp("TMP", shared.Path().string());
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, shared.Path().c_str(), IN_CREATE | IN_MOVED_TO), 0);
  TListagemGuiasTissReport report("lote.xml", nullptr, GuideRows(2), test::FixedSettings());
  const auto file = target.Path() / "guias.xlsx";
  sheet::WriteXlsx(report.Sheets(), file);

  alignas(inotify_event) char events[4096];
  const ssize_t read = ::read(watch, events, sizeof events);
  ::close(watch);
  EXPECT_EQ(read, -1) << "made in the shared folder: "
                      << (read > 0 ? reinterpret_cast<inotify_event*>(events)->name : "");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(target.Path())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"guias.xlsx"});
  EXPECT_EQ(test::SheetCells(file).at("A1"), "Guias TISS");
}

TEST(ListingSpreadsheetTest, UnwritableTargetRaisesAndLeavesNothing) {
  test::TempFolder folder;
  TListagemGuiasTissReport report("lote.xml", nullptr, GuideRows(1), test::FixedSettings());
  EXPECT_THROW(sheet::WriteXlsx(report.Sheets(), folder.Path() / "missing" / "guias.xlsx"),
               std::exception);
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "missing"));
}

// The progress climbs once a percent to every cell; a cancel midway leaves the old file whole
// and nothing beside it.
TEST(ListingSpreadsheetTest, ProgressToTheLastCellAndACancelThatKeepsTheOldFile) {
  test::TempFolder folder;
  TListagemGuiasTissReport report("lote.xml", nullptr, GuideRows(300), test::FixedSettings());
  const int cells = static_cast<int>(report.Sheets()[0].Cells.size());
  const auto file = folder.Path() / "guias.xlsx";
  std::vector<std::pair<int, int>> steps;
  EXPECT_TRUE(sheet::WriteXlsx(
      report.Sheets(), file, {[&](int done, int total) { steps.emplace_back(done, total); }, {}}));
  ASSERT_EQ(steps.size(), 100u);
  EXPECT_EQ(steps.back(), std::make_pair(cells, cells));
  EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
  const auto written = SheetCells(file);

  int told = 0;
  EXPECT_FALSE(sheet::WriteXlsx(report.Sheets(), file,
                                {[&](int, int) { ++told; }, [&] { return told == 50; }}));
  EXPECT_EQ(told, 50);
  EXPECT_EQ(SheetCells(file), written);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"guias.xlsx"});
}

}  // namespace
}  // namespace vexa::reports
