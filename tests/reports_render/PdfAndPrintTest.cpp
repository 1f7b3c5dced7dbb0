#include <fmt/format.h>
#include <gtest/gtest.h>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <QPrinter>
#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "ReportTestSupport.h"
#include "platform/Files.h"
#include "reports/listings/Listings.h"
#include "reports/page/TextFit.h"
#include "reports/render/ExportFormats.h"
#include "reports/render/PageOutput.h"
#include "reports/render/QtTextMetrics.h"
#include "reports/rows/ArquivoRows.h"
#include "support/EndedWhileWriting.h"
#include "support/Patterns.h"
#include "support/PlantedLinks.h"
#include "support/RepeatedStrays.h"
#include "support/TempFolder.h"
#include "support/ToolRun.h"

namespace vexa::reports::render {
namespace {

// What a shell command writes on its standard output.
std::string Output(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    pclose(pipe);
  }
  return output;
}

int PdfPages(const std::filesystem::path& pdf) {
  const auto pages =
      test::TPattern(R"(Pages:\s+(\d+))").Captures(Output("pdfinfo '" + pdf.string() + "'"));
  return pages.empty() ? -1 : std::stoi(pages.front());
}

std::string PdfText(const std::filesystem::path& pdf) {
  return Output("pdftotext -layout '" + pdf.string() + "' -");
}

TReportSettings QtSettings() {
  TReportSettings settings;
  settings.Metrics = std::make_shared<TQtTextMetrics>();
  return settings;
}

std::shared_ptr<TListagemGuiasTissReport> LongListing(int guides) {
  std::vector<rows::TGuiaTissRow> rows(static_cast<std::size_t>(guides));
  for (int i = 0; i < guides; ++i) {
    rows[static_cast<std::size_t>(i)].Ordem = i + 1;
    rows[static_cast<std::size_t>(i)].NumeroGuiaPrestador = fmt::format("G-{:03}", i + 1);
  }
  return std::make_shared<TListagemGuiasTissReport>("/dados/lote.xml", nullptr, rows, QtSettings());
}

TEST(PrintTest, PagesThreeToFiveOfALongerReport) {
  test::TempFolder folder;
  const auto report = LongListing(200);
  const auto document = report->Document();
  ASSERT_GE(document->PageCount(), 6);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const auto file = folder.Path() / "impressao.pdf";
  printer.setOutputFileName(QString::fromStdString(file.string()));
  std::vector<std::pair<int, int>> progress;
  EXPECT_TRUE(PrintPages(printer, *document, 3, 3,
                         {[&](int page, int total) { progress.emplace_back(page, total); }, {}}));
  EXPECT_EQ(PdfPages(file), 3);
  const std::string text = PdfText(file);
  EXPECT_NE(text.find(fmt::format("Página 3 de {}", document->PageCount())), std::string::npos);
  EXPECT_NE(text.find(fmt::format("Página 5 de {}", document->PageCount())), std::string::npos);
  EXPECT_EQ(text.find(fmt::format("Página 6 de {}", document->PageCount())), std::string::npos);
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
}

TEST(PdfExportTest, CancelledExportLeavesTheFileAsItWas) {
  test::TempFolder folder;
  const auto file = folder.Path() / "lote.pdf";
  std::ofstream(file) << "old";
  const auto report = LongListing(200);
  int pages = 0;
  EXPECT_FALSE(ExportToPdf(*report->Document(), file,
                           {[&](int, int) { ++pages; }, [&] { return pages == 2; }}));
  EXPECT_EQ(pages, 2);
  std::ifstream in(file);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
}

TEST(PdfExportTest, UnwritableFolderRaises) {
  test::TempFolder folder;
  EXPECT_THROW(ExportToPdf(*LongListing(1)->Document(), folder.Path() / "missing" / "lote.pdf"),
               std::exception);
}

// The file-size limit of this process lowered for a scope, its signal ignored: a write past it
// fails with EFBIG instead of ending the process.
class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t bytes) : FHandler(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &FOriginal);
    rlimit limited = FOriginal;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~TFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &FOriginal);
    std::signal(SIGXFSZ, FHandler);
  }
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

 private:
  rlimit FOriginal{};
  void (*FHandler)(int);
};

// A listing whose PDF is some times the limit, and the limit a little over one piece that the
// writer hands on.
constexpr int kLongListingGuides = 16000;
constexpr rlim_t kFileSizeLimit = 320 * 1024;

// The pages go to the file as they are made: a write that the system refuses halfway stops the
// pages there and fails with its reason, never as a success, and the old file stays whole.
TEST(PdfExportTest, AWriteRefusedHalfwayStopsThePagesAndFails) {
  test::TempFolder folder;
  const auto file = folder.Path() / "lote.pdf";
  std::ofstream(file) << "old";
  const auto document = LongListing(kLongListingGuides)->Document();
  int pages = 0;
  std::string error;
  {
    const TFileSizeLimit limit(kFileSizeLimit);
    try {
      ExportToPdf(*document, file, {[&](int, int) { ++pages; }, {}});
    } catch (const platform::EFileError& e) {
      error = e.what();
    }
  }
  EXPECT_NE(error.find("File too large"), std::string::npos) << error;
  EXPECT_GT(pages, 0);
  EXPECT_LT(pages, document->PageCount() / 2);
  std::ifstream in(file);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                          std::filesystem::directory_iterator()),
            1);
}

// ---- tiss-report ----

struct TRun {
  int Status;
  std::string Output;
};

// tiss-report, or the copy given, with those arguments.
TRun RunTool(const std::string& arguments, const std::string& tool = ZEZ_TISS_REPORT) {
  std::string output;
  FILE* pipe = popen((tool + " " + arguments + " 2>&1").c_str(), "r");
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int status = pclose(pipe);
  return {WEXITSTATUS(status), output};
}

std::string Fixture(const std::string& name) {
  return "'" + test::ReportFixture(name).string() + "'";
}

TEST(TissReportToolTest, GuideListingOfAThreeGuideBatchAsPdf) {
  test::TempFolder folder;
  const auto pdf = folder.Path() / "guias.pdf";
  const TRun run =
      RunTool(Fixture("reports/consulta-tres-guias.xml") + " guias -o '" + pdf.string() + "'");
  ASSERT_EQ(run.Status, 0) << run.Output;
  EXPECT_EQ(PdfPages(pdf), 1);
  const std::string text = PdfText(pdf);
  for (const char* expected : {"Guias TISS", "C-1001", "C-1002", "C-1003", "Gerado em",
                               "Página 1 de 1", "1.234,56", "80,00", "15,50", "CONSULTA"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  }
  EXPECT_TRUE(test::TPattern(R"(Gerado em \d\d/\d\d/\d{4} às \d\d:\d\d:\d\d)").FoundIn(text));
}

TEST(TissReportToolTest, GuideListingAsSpreadsheet) {
  test::TempFolder folder;
  const auto xlsx = folder.Path() / "guias.xlsx";
  const TRun run = RunTool(Fixture("conversion/3.03.03-spsadt-tres-guias.xml") + " guias -o '" +
                           xlsx.string() + "'");
  ASSERT_EQ(run.Status, 0) << run.Output;
  const auto cells = test::SheetCells(xlsx);
  EXPECT_EQ(cells.at("A1"), "Guias TISS");
  std::vector<std::string> numbers;
  for (const auto& [reference, value] : cells) {
    if (reference.starts_with("C") && value.starts_with("SADT-")) numbers.push_back(value);
  }
  EXPECT_EQ(numbers, (std::vector<std::string>{"SADT-20", "SADT-21", "SADT-22"}));
  EXPECT_EQ(test::ZipEntry(xlsx, "xl/worksheets/sheet1.xml").find("<headerFooter"),
            std::string::npos);
}

TEST(TissReportToolTest, MonitoringListingAndMessagesReport) {
  test::TempFolder folder;
  const auto monitoring = folder.Path() / "monitoramento.pdf";
  ASSERT_EQ(RunTool(Fixture("tiss/monitoramento-1.04.01/guias.xml") + " monitoramento -o '" +
                    monitoring.string() + "'")
                .Status,
            0);
  const std::string listing = PdfText(monitoring);
  EXPECT_NE(listing.find("Guias Monitoramento"), std::string::npos);
  EXPECT_NE(listing.find("11.222.333/0001-81"), std::string::npos);
  EXPECT_NE(listing.find("600,50"), std::string::npos);
  // The headings, the first guide and its first procedure fit below the groups: the first page
  // is not one of the groups alone.
  const std::string first = Output("pdftotext -f 1 -l 1 -layout '" + monitoring.string() + "' -");
  for (const char* text : {"Qtd Guias:", "Identificação da Transação", "Co-Participação",
                           "INCLUSÃO", "1.500,50", "81000065"}) {
    EXPECT_NE(first.find(text), std::string::npos) << text << "\n" << first;
  }
  EXPECT_EQ(first.find("ALTERAÇÃO"), std::string::npos) << "the second guide follows";

  const auto messages = folder.Path() / "mensagens.pdf";
  const TRun run = RunTool(Fixture("reports/consulta-tres-guias.xml") + " mensagens -o '" +
                           messages.string() + "'");
  ASSERT_EQ(run.Status, 0) << run.Output;
  const std::string text = PdfText(messages);
  EXPECT_NE(text.find("Mensagens de Validação"), std::string::npos);
  EXPECT_NE(text.find("informado no arquivo está inválido"), std::string::npos);
  EXPECT_NE(text.find("[Guia: C-1002]"), std::string::npos);
}

// The messages report validates as tiss-check does: the sample terminology beside the tool names
// itself there, --tuss and --schemas choose others, and a database that cannot be read is said
// as every tool says it. Outside a desktop session (no XDG_RUNTIME_DIR) nothing else is printed.
TEST(TissReportToolTest, TheMessagesReportTakesTheTerminologyAndSchemasOfTissCheck) {
  test::TempFolder folder;
  const auto messages = folder.Path() / "mensagens.pdf";
  const std::string report =
      Fixture("reports/consulta-tres-guias.xml") + " mensagens -o '" + messages.string() + "'";
  const std::string besideTheSample =
      test::CopyWithDatabase(ZEZ_TISS_REPORT, folder.Path() / "bin", ZEZ_TUSS_SAMPLE_DB).string();
  TRun run = RunTool(report, besideTheSample);
  ASSERT_EQ(run.Status, 0) << run.Output;
  EXPECT_NE(PdfText(messages).find("uma base de exemplo"), std::string::npos);

  run = RunTool("--tuss=" ZEZ_TUSS_DB " --schemas '" ZEZ_SCHEMA_DIR "' " + report);
  ASSERT_EQ(run.Status, 0) << run.Output;
  const std::string text = PdfText(messages);
  EXPECT_EQ(text.find("uma base de exemplo"), std::string::npos);
  EXPECT_NE(text.find("informado no arquivo está inválido"), std::string::npos);

  const std::string missing = (folder.Path() / "nao-existe.db").string();
  run = RunTool("--tuss '" + missing + "' " + report);
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Output, "tiss-report: cannot read " + missing + ": No such file or directory\n");

  const std::string alone = Output("env -u XDG_RUNTIME_DIR -u DISPLAY -u WAYLAND_DISPLAY " +
                                   std::string(ZEZ_TISS_REPORT) + " " + report + " 2>&1");
  EXPECT_EQ(alone, "");

  run = RunTool("--version");
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Output, "tiss-report 4.21.0\n");
}

// The messages report of a file of stray bytes lists the validation's findings as tiss-check
// gives them: the first 100 strays, each at its line, and one finding more that counts the rest.
TEST(TissReportToolTest, TheMessagesReportListsTheFirstStraysAndCountsTheRest) {
  // pdftotext breaks a message's lines where its box wraps them: the texts are compared without
  // their blanks.
  const auto withoutBlanks = [](std::string text) {
    std::erase_if(text, [](unsigned char c) { return std::isspace(c); });
    return text;
  };
  const auto occurrences = [](const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
  };
  const std::string stray = "(byte0xE3)nãoéUTF-8";
  for (const auto& c : test::kRepeatedStrayCases) {
    SCOPED_TRACE(std::to_string(c.Strays) + " strays");
    test::TempFolder folder;
    const test::TStrayFile file = test::StrayFile(test::kStrayFixtures[0], c.Strays);
    const auto batch = folder.Path() / "strays.xml";
    std::ofstream(batch, std::ios::binary) << file.Bytes;
    const auto messages = folder.Path() / "mensagens.pdf";
    const TRun run = RunTool("--tuss=" ZEZ_TUSS_DB " --schemas '" ZEZ_SCHEMA_DIR "' '" +
                             batch.string() + "' mensagens -o '" + messages.string() + "'");
    ASSERT_EQ(run.Status, 0) << run.Output;
    const std::string text = withoutBlanks(PdfText(messages));
    EXPECT_EQ(occurrences(text, stray), std::min<std::size_t>(c.Strays, 100));
    EXPECT_EQ(occurrences(text, "Alémdos100caracteresjáapontados"), c.Rest.empty() ? 0 : 1);
    if (!c.Rest.empty()) {
      EXPECT_EQ(occurrences(text, withoutBlanks(std::string(c.Rest))), 1);
    }
    EXPECT_EQ(occurrences(text, fmt::format("[Linha:{}]", file.Places.front().first)),
              file.Places.size());
  }
}

// A FIFO in place of a schema that the messages report's validation includes, in the folder of
// --schemas: one line naming it and exit 2, without waiting for a writer (the test's time limit
// guards), and nothing written.
TEST(TissReportToolTest, AFifoAmongTheSchemasIsRefusedWithoutWaiting) {
  test::TempFolder folder;
  const auto schemas = folder.Path() / "schemas";
  std::filesystem::create_directories(schemas);
  std::filesystem::copy(std::filesystem::path(ZEZ_SCHEMA_DIR) / "4.01.00", schemas / "4.01.00");
  const auto fifo = schemas / "4.01.00" / "tissComplexTypesV4_01_00.xsd";
  std::filesystem::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto messages = folder.Path() / "mensagens.pdf";
  const TRun run = RunTool("--tuss=" ZEZ_TUSS_DB " --schemas '" + schemas.string() + "' " +
                           Fixture("sample/lote-odonto-4.01.00.xml") + " mensagens -o '" +
                           messages.string() + "'");
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Output, "tiss-report: cannot read " + fifo.string() + ": not a regular file\n");
  EXPECT_FALSE(std::filesystem::exists(messages));
}

TEST(TissReportToolTest, ConsultationFormOfAThreeGuideBatch) {
  test::TempFolder folder;
  const auto pdf = folder.Path() / "consulta.pdf";
  const TRun run =
      RunTool(Fixture("reports/consulta-tres-guias.xml") + " guia -o '" + pdf.string() + "'");
  ASSERT_EQ(run.Status, 0) << run.Output;
  ASSERT_EQ(PdfPages(pdf), 3);
  const struct {
    const char* Guide;
    const char* Card;
    const char* Date;
    const char* Amount;
  } pages[] = {{"C-1001", "000111222", "05/06/2019", "1.234,56"},
               {"C-1002", "000333444", "12/06/2019", "80,00"},
               {"C-1003", "000555666", "01/07/2019", "15,50"}};
  for (int p = 0; p < 3; ++p) {
    const std::string text =
        Output(fmt::format("pdftotext -f {0} -l {0} '{1}' -", p + 1, pdf.string()));
    for (const char* expected : {"CONSULTA", "Registro ANS", pages[p].Guide, pages[p].Card,
                                 pages[p].Date, pages[p].Amount}) {
      EXPECT_NE(text.find(expected), std::string::npos) << "page " << p + 1 << ": " << expected;
    }
  }
  EXPECT_EQ(
      RunTool(Fixture("tiss/monitoramento-1.04.01/guias.xml") + " guia -o '" + pdf.string() + "'")
          .Status,
      1);
}

// The pages of a form as pdftotext reads them, one text a page.
std::vector<std::string> PdfPageTexts(const std::filesystem::path& pdf) {
  std::vector<std::string> pages;
  for (int p = 1; p <= PdfPages(pdf); ++p) {
    pages.push_back(Output(fmt::format("pdftotext -f {0} -l {0} '{1}' -", p, pdf.string())));
  }
  return pages;
}

TEST(TissReportToolTest, FormsOfEveryKindWithTheirBoxesAndValues) {
  test::TempFolder folder;
  const struct {
    const char* Fixture;
    const char* Report;
    // Per page, texts that pdftotext must find.
    std::vector<std::vector<const char*>> Pages;
  } cases[] = {
      {"reports/spsadt-duas-guias.xml",
       "guia",
       {{"SP/SADT", "47 - Valor Total (R$)", "65 - Total Geral (R$)", "S-3402", "Hemograma",
         "20,00", "30,25", "62,00", "987.654.321-00"},
        {"SP/SADT", "S-3403", "1.234,56", "45,10", "1.291,41", "11.222.333/0001-81"}}},
      {"reports/internacao-duas-guias.xml",
       "guia",
       {{"INTERNAÇÃO", "19- Hora do Início do Faturamento", "53 - Código CBO", "65 – Observações",
         "R-5001", "Ana Conceição Moreira", "529.982.247-25", "10:30:00", "07:00:00 a 09:15:00",
         "1.800,00", "5.469,35", "Rita Nunes Albuquerque"},
        {"INTERNAÇÃO", "R-5002", "11.222.333/0001-81", "Clínica Vida Plena", "400,00"}}},
      {"reports/odonto-duas-guias.xml",
       "guia",
       {{"ODONTOLÓGICO", "32 - Descrição", "42 - Assinatura", "56– Data do carimbo da empresa",
         "Declaro, que após ter sido devidamente esclarecido", "O-6001", "Júlia Andrade Teixeira",
         "Restauração em resina", "1.234,56", "12/06/2019", "1.344,56"},
        {"ODONTOLÓGICO", "O-6002", "Caio Lopes", "Consultório Dr. Lima", "35,00"}}},
      {"reports/anexo-onze-despesas.xml",
       "anexo",
       {{"OUTRAS DESPESAS", "Despesas Realizadas", "17 - Registro ANVISA", "27 - Total Geral (R$)",
         "S-3410", "01 - 02", "20 - Descrição: Dipirona", "100000001", "7,50", "62,00"},
        {"11 - 02", "Diária enfermaria", "62,00"}}},
      {"reports/honorarios-seis-profissionais.xml",
       "guia",
       {{"HONORÁRIOS", "(Somente para pacientes internados)", "38- Valor total dos honorários",
         "H-3404", "99.888.777/0001-66", "Anestesia geral", "1.200,50", "529.982.247-25",
         "2.105,50"},
        {"H-3404", "Sonia Melo", "2.105,50"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Fixture);
    const auto pdf = folder.Path() / "formulario.pdf";
    const TRun run = RunTool(Fixture(c.Fixture) + " " + c.Report + " -o '" + pdf.string() + "'");
    ASSERT_EQ(run.Status, 0) << run.Output;
    const auto pages = PdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), c.Pages.size());
    for (std::size_t p = 0; p < pages.size(); ++p) {
      for (const char* expected : c.Pages[p]) {
        EXPECT_NE(pages[p].find(expected), std::string::npos)
            << "page " << p + 1 << ": " << expected;
      }
    }
  }
}

// The schema takes an amount with white space around it as the amount itself, so the form and
// the listing print it.
TEST(TissReportToolTest, ValuesWrittenWithBlanksAroundThemPrintAsTheirValue) {
  const std::string fixture = "reports/consulta-valor-com-brancos.xml";
  ASSERT_EQ(test::SchemaErrors(test::FixtureText(fixture)), std::vector<std::string>{});
  test::TempFolder folder;
  const auto pdf = folder.Path() / "relatorio.pdf";
  const struct {
    const char* Report;
    std::vector<const char*> Expected;
  } cases[] = {
      {"guia", {"C-3401", "120,50"}},
      {"guias", {"C-3401", "120,50"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Report);
    const TRun run = RunTool(Fixture(fixture) + " " + c.Report + " -o '" + pdf.string() + "'");
    ASSERT_EQ(run.Status, 0) << run.Output;
    const std::string text = PdfText(pdf);
    for (const char* expected : c.Expected) {
      EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    EXPECT_EQ(text.find("0,00"), std::string::npos) << text;
  }
}

// A write that the file-size limit stops: the reason, exit status 2, and nothing left beside
// the target, for the PDF and the spreadsheet alike.
TEST(TissReportToolTest, AWriteStoppedByTheFileSizeLimitFailsWithItsReason) {
  test::TempFolder folder;
  for (const char* name : {"guias.pdf", "guias.xlsx"}) {
    SCOPED_TRACE(name);
    const auto out = folder.Path() / name;
    // ulimit -f counts blocks of 512 bytes in the POSIX shell.
    const std::string output = Output("(ulimit -f 2 && exec " + std::string(ZEZ_TISS_REPORT) + " " +
                                      Fixture("reports/consulta-tres-guias.xml") + " guias -o '" +
                                      out.string() + "') 2>&1; echo \"status $?\"");
    EXPECT_NE(output.find("File too large"), std::string::npos) << output;
    EXPECT_TRUE(output.ends_with("status 2\n")) << output;
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << output;
  }
}

// An output name where another user planted a link in a shared folder is refused with one line,
// the file it names untouched and nothing left beside it; the user's own link there, and in his
// own folder, is followed.
TEST(TissReportToolTest, ALinkPlantedInASharedFolderIsNotFollowed) {
  test::TempFolder folder;
  const auto shared = folder.Path() / "comum";
  test::MakeSharedFolder(shared);
  const auto victim = folder.Path() / "vitima.txt";
  platform::WriteFileSafely(victim, "do usuário");
  for (const char* name : {"guias.pdf", "guias.xlsx"}) {
    SCOPED_TRACE(name);
    const auto planted = shared / name;
    if (const std::string why = test::PlantForeignLink(victim, planted); !why.empty()) {
      GTEST_SKIP() << why;
    }
    const TRun run = RunTool(Fixture("reports/consulta-tres-guias.xml") + " guias -o '" +
                             planted.string() + "'");
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Output, "tiss-report: cannot write " + planted.string() +
                              ": a link made by another user in a shared folder; not followed\n");
    EXPECT_EQ(platform::ReadRegularFile(victim), "do usuário");
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shared),
                          std::filesystem::directory_iterator()),
            2);
  for (const auto& own : {shared / "meu.pdf", folder.Path() / "meu.pdf"}) {
    SCOPED_TRACE(own.string());
    const auto target = folder.Path() / ("alvo-" + own.parent_path().filename().string() + ".pdf");
    std::filesystem::create_symlink(target, own);
    const TRun run =
        RunTool(Fixture("reports/consulta-tres-guias.xml") + " guias -o '" + own.string() + "'");
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_TRUE(std::filesystem::is_symlink(own));
    EXPECT_EQ(PdfPages(target), 1);
  }
}

// A run ended by SIGTERM or SIGINT while it writes a long listing leaves the old PDF whole and
// nothing beside it.
TEST(TissReportToolTest, ARunEndedWhileItWritesLeavesTheOldFileAndNothingElse) {
  test::TempFolder folder;
  const std::string batch =
      platform::ReadRegularFile(test::ReportFixture("reports/consulta-tres-guias.xml"));
  const std::size_t first = batch.rfind('\n', batch.find("<ans:guiaConsulta>")) + 1;
  const std::string close = "</ans:guiaConsulta>\n";
  const std::size_t end = batch.rfind(close) + close.size();
  std::string guides;
  for (int copy = 0; copy < 1000; ++copy) guides += batch.substr(first, end - first);
  platform::WriteFileSafely(folder.Path() / "lote.xml",
                            batch.substr(0, first) + guides + batch.substr(end));
  const auto pdf = folder.Path() / "guias.pdf";
  const std::string old = "the PDF of an earlier run";
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    const auto restore = [&] { platform::WriteFileSafely(pdf, old); };
    restore();
    const int status =
        test::RunEndedWhileWriting(ZEZ_TISS_REPORT, {"lote.xml", "guias", "-o", "guias.pdf"},
                                   folder.Path(), pdf, signal, restore);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_FALSE(test::WritingTo(pdf));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              2);
    EXPECT_EQ(platform::ReadRegularFile(pdf), old);
  }
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream stream(text);
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// Elements of a fixture by name: `count` of them from the one after the first `skip`.
struct TElements {
  const char* Name;
  std::size_t Skip = 0;
  std::size_t Count = 99;
};

std::vector<std::string> ElementValues(const std::string& text, const TElements& elements) {
  std::vector<std::string> values;
  const std::string open = fmt::format("<ans:{}>", elements.Name);
  std::size_t seen = 0;
  for (std::size_t at = text.find(open); at != std::string::npos && values.size() < elements.Count;
       at = text.find(open, at + 1)) {
    if (seen++ < elements.Skip) continue;
    const std::size_t start = at + open.size();
    values.push_back(text.substr(start, text.find('<', start) - start));
  }
  return values;
}

// The longest values the schema allows print whole: each word of a 500-character observation,
// a 500-character clinical indication, a 150-character description and 70-character names, on
// the form and on the listing.
TEST(TissReportToolTest, LongValuesPrintEveryWord) {
  test::TempFolder folder;
  const struct {
    const char* Fixture;
    const char* Version;
    const char* Report;
    std::vector<const char*> Elements;
  } cases[] = {
      {"reports/spsadt-textos-longos.xml",
       "4.01.00",
       "guia",
       {"observacao", "indicacaoClinica", "descricaoProcedimento", "nomeContratadoSolicitante",
        "nomeProfissional"}},
      {"reports/consulta-textos-longos.xml", "4.01.00", "guia", {"observacao", "nomeProfissional"}},
      {"reports/internacao-textos-longos.xml",
       "3.05.00",
       "guia",
       {"observacao", "nomeBeneficiario", "nomeContratado"}},
      {"reports/odonto-textos-longos.xml", "3.05.00", "guia", {"observacao", "nomeBeneficiario"}},
      {"reports/internacao-textos-longos.xml",
       "3.05.00",
       "guias",
       {"nomeBeneficiario", "numeroCarteira"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Fixture) + " " + c.Report);
    const std::string text = test::FixtureText(c.Fixture);
    EXPECT_EQ(test::SchemaErrors(text, c.Version), std::vector<std::string>{});
    const auto pdf = folder.Path() / "longo.pdf";
    const TRun run = RunTool(Fixture(c.Fixture) + " " + c.Report + " -o '" + pdf.string() + "'");
    ASSERT_EQ(run.Status, 0) << run.Output;
    const std::string printed = Output("pdftotext '" + pdf.string() + "' -");
    // Nothing is cut: a box that cannot hold its value only sends the reader to the
    // continuation sheet.
    const auto count = [&](const std::string& piece) {
      std::size_t n = 0;
      for (std::size_t at = printed.find(piece); at != std::string::npos;
           at = printed.find(piece, at + 1)) {
        ++n;
      }
      return n;
    };
    EXPECT_EQ(count("…"), count("ver continuação"));
    for (const char* element : c.Elements) {
      const std::vector<std::string> values = ElementValues(text, {element, 0, 1});
      ASSERT_EQ(values.size(), 1u) << element;
      const std::string& value = values.front();
      ASSERT_GE(value.size(), 20u) << element;
      for (const std::string& word : Words(value)) {
        EXPECT_NE(printed.find(word), std::string::npos) << element << ": " << word;
      }
    }
  }
}

// A word of a PDF with the size of its type, as the PDF's fonts give it.
struct TPdfWord {
  int Page = 0;
  std::string Text;
  double SizePt = 0;
};

std::vector<TPdfWord> PdfWords(const std::filesystem::path& pdf) {
  std::vector<TPdfWord> words;
  const std::unique_ptr<poppler::document> document(
      poppler::document::load_from_file(pdf.string()));
  if (!document) return words;
  for (int p = 0; p < document->pages(); ++p) {
    const std::unique_ptr<poppler::page> page(document->create_page(p));
    for (const poppler::text_box& box : page->text_list(poppler::page::text_list_include_font)) {
      const poppler::byte_array utf8 = box.text().to_utf8();
      words.push_back({p + 1, std::string(utf8.begin(), utf8.end()), box.get_font_size()});
    }
  }
  return words;
}

// A guide of each form whose free-text fields hold as many characters as the schema allows:
// every word prints, in its box or on the continuation sheet after the guide's pages, and no
// text is smaller than the box captions' 5.5 pt, as the PDF's fonts say.
TEST(TissReportToolTest, ValuesAtTheirSchemaLengthsPrintWholeAndLegible) {
  test::TempFolder folder;
  const struct {
    const char* Fixture;
    const char* Version;
    const char* Report;
    // The elements the form prints: of some, only the occurrences it prints.
    std::vector<TElements> Elements;
    // The guide's own pages, and whether a continuation sheet follows them.
    int GuidePages;
    bool Continued;
  } cases[] = {
      {"reports/consulta-campos-maximos.xml",
       "4.01.00",
       "guia",
       {{"numeroGuiaPrestador"}, {"numeroGuiaOperadora"}, {"nomeProfissional"}, {"observacao"}},
       1,
       false},
      {"reports/spsadt-campos-maximos.xml",
       "4.01.00",
       "guia",
       {{"numeroGuiaPrestador"},
        {"guiaPrincipal"},
        {"numeroGuiaOperadora"},
        {"senha"},
        {"nomeContratadoSolicitante"},
        {"nomeProfissional"},
        {"indicacaoClinica"},
        {"codigoPrestadorNaOperadora"},
        {"descricaoProcedimento", 0, 2},
        {"nomeProf"},
        {"observacao"}},
       1,
       true},
      {"reports/internacao-campos-maximos.xml",
       "3.05.00",
       "guia",
       {{"numeroGuiaPrestador"},
        {"numeroGuiaSolicitacaoInternacao"},
        {"numeroGuiaOperadora"},
        {"senha"},
        {"nomeBeneficiario"},
        {"nomeContratado"},
        {"descricaoProcedimento"},
        {"nomeProf"},
        {"observacao"}},
       1,
       true},
      {"reports/odonto-campos-maximos.xml",
       "3.05.00",
       "guia",
       {{"numeroGuiaPrestador"},
        {"numeroGuiaPrincipal"},
        {"senhaAutorizacao"},
        {"numeroGuiaOperadora"},
        {"nomeBeneficiario"},
        {"planoBeneficiario"},
        {"nomeEmpresa"},
        {"nomeTitular"},
        {"nomeProfSolic"},
        {"croSolic"},
        {"nomeProfExec"},
        {"croExec"},
        {"descricaoProcedimento"},
        {"observacao"}},
       1,
       true},
      {"reports/honorarios-campos-maximos.xml",
       "4.01.00",
       "guia",
       {{"numeroGuiaPrestador"},
        {"guiaSolicInternacao"},
        {"senha"},
        {"numeroGuiaOperadora"},
        {"nomeContratado"},
        {"descricaoProcedimento"},
        {"nomeProfissional"},
        {"observacao"}},
       2,
       true},
      {"reports/anexo-campos-maximos.xml",
       "4.01.00",
       "anexo",
       {{"numeroGuiaPrestador"},
        {"descricaoProcedimento", 2},
        {"codigoRefFabricante"},
        {"autorizacaoFuncionamento"}},
       2,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Fixture);
    const std::string text = test::FixtureText(c.Fixture);
    EXPECT_EQ(test::SchemaErrors(text, c.Version), std::vector<std::string>{});
    const auto pdf = folder.Path() / "maximos.pdf";
    const TRun run = RunTool(Fixture(c.Fixture) + " " + c.Report + " -o '" + pdf.string() + "'");
    ASSERT_EQ(run.Status, 0) << run.Output;
    const std::vector<TPdfWord> words = PdfWords(pdf);
    ASSERT_FALSE(words.empty());
    const auto smallest = std::min_element(words.begin(), words.end(),
                                           [](auto& a, auto& b) { return a.SizePt < b.SizePt; });
    EXPECT_GE(smallest->SizePt, 5.5 - 0.01) << smallest->Text << " on page " << smallest->Page;
    std::cout << c.Fixture << ": smallest text " << smallest->SizePt << " pt (\"" << smallest->Text
              << "\")\n";
    std::set<std::string> printed;
    for (const TPdfWord& word : words) printed.insert(word.Text);
    for (const TElements& elements : c.Elements) {
      const std::vector<std::string> values = ElementValues(text, elements);
      ASSERT_FALSE(values.empty()) << elements.Name;
      for (const std::string& value : values) {
        for (const std::string& word : Words(value)) {
          EXPECT_TRUE(printed.count(word)) << elements.Name << ": " << word;
        }
      }
    }
    // The guide's pages, then its continuation sheet for the values its boxes cannot hold.
    const std::vector<std::string> pages = PdfPageTexts(pdf);
    ASSERT_EQ(static_cast<int>(pages.size()), c.GuidePages + (c.Continued ? 1 : 0));
    for (std::size_t p = 0; p < pages.size(); ++p) {
      const bool sheet = c.Continued && p + 1 == pages.size();
      EXPECT_EQ(pages[p].find("Folha de Continuação") != std::string::npos, sheet) << p + 1;
    }
    if (c.Continued) {
      EXPECT_NE(pages.front().find("ver continuação"), std::string::npos) << pages.front();
    }
  }
}

// Non-white pixels of the PDF's first page drawn at a low resolution.
long InkedPixels(const std::filesystem::path& pdf) {
  const std::string image = Output("pdftoppm -gray -r 30 -f 1 -l 1 '" + pdf.string() + "'");
  // P5, width, height, maximum, then one byte a pixel.
  std::istringstream header(image);
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  header >> magic >> width >> height >> maximum;
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (magic != "P5" || image.size() < pixels) return -1;
  const std::string data = image.substr(image.size() - pixels);
  return std::count_if(data.begin(), data.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 250; });
}

TEST(PdfExportTest, GridLinesAndHeadingsShowInThePdf) {
  test::TempFolder folder;
  const auto report = LongListing(3);
  const auto plain = folder.Path() / "simples.pdf";
  const auto grid = folder.Path() / "grade.pdf";
  const auto headings = folder.Path() / "titulos.pdf";
  ASSERT_TRUE(ExportToPdf(*report->Document(), plain));
  ASSERT_TRUE(ExportToPdf(*report->Document({.GridLines = true}), grid));
  ASSERT_TRUE(ExportToPdf(*report->Document({.Headings = true}), headings));
  EXPECT_GT(InkedPixels(grid), InkedPixels(plain) + 200);
  const test::TPattern columnLetters(R"(A\s+B\s+C\s+D\s+E)");
  EXPECT_TRUE(columnLetters.FoundIn(PdfText(headings)));
  EXPECT_FALSE(columnLetters.FoundIn(PdfText(plain)));
}

// The fixture's bytes with each text replaced, written into folder.
std::filesystem::path WithValues(const std::string& fixture,
                                 const std::vector<std::pair<std::string, std::string>>& values,
                                 const std::filesystem::path& folder) {
  std::ifstream in(test::ReportFixture(fixture), std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), {}};
  for (const auto& [from, to] : values) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
  }
  const std::filesystem::path file = folder / std::filesystem::path(fixture).filename();
  std::ofstream(file, std::ios::binary) << text;
  return file;
}

// Guide numbers, passwords, card and plan numbers as long as the schema allows (20 digits)
// print whole on one line in the listings, where they broke before their last digit.
TEST(TissReportToolTest, CodesAsLongAsTheSchemaAllowsPrintWholeInTheListings) {
  test::TempFolder folder;
  const std::vector<std::pair<std::string, std::string>> guias = {
      {">S-3402<", ">00000000088120051204<"},
      {">OP-3402<", ">00000000088120051205<"},
      {">SENHA-34<", ">88120051204000000001<"},
      {">000333444<", ">12345678901234567890<"}};
  const std::vector<std::pair<std::string, std::string>> monitoramento = {
      {">PR-2016-0001<", ">00000000088120051206<"},
      {">OP-2016-0001<", ">00000000088120051204<"},
      {">123456789<", ">12345678901234567891<"}};
  const struct {
    std::filesystem::path File;
    const char* Report;
    const std::vector<std::pair<std::string, std::string>>& Values;
  } cases[] = {
      {WithValues("reports/spsadt-duas-guias.xml", guias, folder.Path()), "guias", guias},
      {WithValues("tiss/monitoramento-1.04.01/guias.xml", monitoramento, folder.Path()),
       "monitoramento", monitoramento},
  };
  for (const auto& c : cases) {
    const auto pdf = folder.Path() / (std::string(c.Report) + ".pdf");
    ASSERT_EQ(
        RunTool("'" + c.File.string() + "' " + c.Report + " -o '" + pdf.string() + "'").Status, 0);
    const std::string text = PdfText(pdf);
    for (const auto& [from, code] : c.Values) {
      const std::string digits = code.substr(1, code.size() - 2);
      EXPECT_NE(text.find(digits), std::string::npos) << c.Report << " " << digits << "\n" << text;
    }
  }
}

// The texts of a page as they are drawn, line breaks and type size, by their words.
std::map<std::string, std::pair<std::string, double>> DrawnTexts(const page::TPage& page) {
  std::map<std::string, std::pair<std::string, double>> texts;
  for (const page::TPageItem& item : page.Items) {
    if (const auto* text = std::get_if<page::TText>(&item)) {
      std::string words = text->Text;
      std::replace(words.begin(), words.end(), '\n', ' ');
      texts.emplace(words, std::pair(text->Text, text->Font.SizePt));
    }
  }
  return texts;
}

// With the row numbers printed beside them, the headings of the listings stand whole (a word
// broken or cut would not be found by its words), in no more lines than without: the row
// numbers' column takes its room where the headings leave some, and a heading's type shrinks
// no further than the smallest legible one.
TEST(ListingPrintOptionsTest, HeadingsOnKeepEveryColumnHeadingWhole) {
  const auto bound = test::BindFile(test::ReportFixture("tiss/monitoramento-1.04.01/guias.xml"));
  const auto rows = rows::GuiasMonitoramentoRowsOf(*bound.Arquivo);
  ASSERT_TRUE(rows);
  TListagemGuiasMonitoramentoReport report("guias.xml", bound.Arquivo.get(), *rows, QtSettings());
  const auto plain = DrawnTexts(report.Document()->Page(0));
  const auto headings = DrawnTexts(report.Document({.Headings = true})->Page(0));
  for (const char* heading : {"Procedimento", "Co-Participação", "Código Procedimento",
                              "Processamento", "Número Operadora", "Tipo de Registro",
                              "Valor CoParticipação", "Identificação da Transação"}) {
    ASSERT_TRUE(plain.count(heading)) << heading;
    ASSERT_TRUE(headings.count(heading)) << heading;
    const auto lines = [](const std::string& text) {
      return std::count(text.begin(), text.end(), '\n');
    };
    EXPECT_LE(lines(headings.at(heading).first), lines(plain.at(heading).first)) << heading;
    EXPECT_GE(headings.at(heading).second, page::kMinLegiblePt) << heading;
  }
}

TEST(ExportFormatsTest, AnExtensionMatchesWhateverItsCase) {
  const struct {
    const char* Name;
    const TExportFormat* Format;
  } cases[] = {
      {"lista.pdf", &ExportFormat(TExportKind::Pdf)},
      {"LISTA.PDF", &ExportFormat(TExportKind::Pdf)},
      {"/dados/Lista.Pdf", &ExportFormat(TExportKind::Pdf)},
      {"guias.XLSX", &ExportFormat(TExportKind::Xlsx)},
      {"guias.xLsX", &ExportFormat(TExportKind::Xlsx)},
      {"guias.xls", nullptr},
      {"guias.pdfx", nullptr},
      {"pdf", nullptr},
      {"guias", nullptr},
  };
  for (const auto& entry : cases) EXPECT_EQ(ExportFormatOf(entry.Name), entry.Format) << entry.Name;
}

// A report without worksheets: the spreadsheet does not apply to it, and a write says so as a
// value, leaving no file.
class TPagesOnlyReport : public TReportBase {
 public:
  TPagesOnlyReport() : TReportBase("/dados/lote.xml", nullptr, QtSettings()) {}
  std::string Name() const override { return "report.paginas"; }

 protected:
  TReportContent Build() override {
    TReportContent content;
    content.Title = "Páginas";
    content.PageCount = 1;
    content.MakePage = [](int) { return page::TPage{}; };
    return content;
  }
};

TEST(ExportFormatsTest, EachFormatSaysWhichReportsItAppliesToAndFailsAsAValue) {
  test::TempFolder folder;
  TPagesOnlyReport pagesOnly;
  const TExportFormat& pdf = ExportFormat(TExportKind::Pdf);
  const TExportFormat& xlsx = ExportFormat(TExportKind::Xlsx);
  EXPECT_TRUE(pdf.AppliesTo(pagesOnly));
  EXPECT_FALSE(xlsx.AppliesTo(pagesOnly));
  const auto sheet = folder.Path() / "paginas.xlsx";
  const TExportOutcome refused = xlsx.Write(pagesOnly, {}, sheet, {});
  EXPECT_EQ(refused.Error, "este relatório não se exporta como planilha");
  EXPECT_FALSE(std::filesystem::exists(sheet));
  EXPECT_TRUE(pdf.Write(pagesOnly, {}, folder.Path() / "paginas.pdf", {}).Written());

  const auto listing = LongListing(3);
  EXPECT_TRUE(xlsx.AppliesTo(*listing));
  EXPECT_TRUE(xlsx.Write(*listing, {}, folder.Path() / "guias.xlsx", {}).Written());
  const TExportOutcome unwritable =
      pdf.Write(*listing, {}, folder.Path() / "nao" / "existe" / "guias.pdf", {});
  EXPECT_FALSE(unwritable.Written());
  EXPECT_FALSE(unwritable.Cancelled);
  EXPECT_NE(unwritable.Error, "");
}

// The extension chooses the format whatever its case.
TEST(TissReportToolTest, AnUpperCaseExtensionChoosesItsFormat) {
  test::TempFolder folder;
  for (const char* name : {"LISTA.PDF", "GUIAS.XLSX"}) {
    const auto out = folder.Path() / name;
    const TRun run =
        RunTool(Fixture("reports/consulta-tres-guias.xml") + " guias -o '" + out.string() + "'");
    ASSERT_EQ(run.Status, 0) << name << ": " << run.Output;
    EXPECT_EQ(test::ZipEntry(out, "[Content_Types].xml").empty(), name == std::string("LISTA.PDF"))
        << name << ": a workbook is a zip archive, a PDF is not";
  }
  EXPECT_EQ(PdfPages(folder.Path() / "LISTA.PDF"), 1);
}

// A file that does not parse, and an empty one, get the reason at its place, as tiss-check
// gives it.
TEST(TissReportToolTest, ABrokenFileIsToldAtItsLineAndColumnInTissChecksWords) {
  test::TempFolder folder;
  const std::filesystem::path file = folder.Path() / "quebrado.xml";
  std::ifstream in(test::ReportFixture("reports/consulta-tres-guias.xml"), std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), {}};
  text.replace(text.find("</ans:CBOS>"), 11, "</ans:CBOX>");
  std::ofstream(file, std::ios::binary) << text;
  const std::filesystem::path empty = folder.Path() / "vazio.xml";
  std::ofstream{empty};
  const std::pair<std::filesystem::path, std::string> cases[] = {
      {file,
       ":46:31: error: A marca de fechamento </ans:CBOX> não corresponde ao elemento "
       "aberto <ans:CBOS>.\n"},
      {empty, ":0:0: error: Xml is empty\n"},
  };
  // The messages report validates the file, the others bind it: both say the same.
  for (const auto& [input, line] : cases) {
    for (const char* report : {"guias", "mensagens"}) {
      SCOPED_TRACE(input.filename().string() + " " + report);
      const TRun run = RunTool("'" + input.string() + "' " + report + " -o '" +
                               (folder.Path() / "x.pdf").string() + "'");
      EXPECT_EQ(run.Status, 1);
      EXPECT_EQ(run.Output, input.string() + line + input.string() +
                                ": 0 erros fatais, 1 erro, 0 avisos, 0 informações, 0 sucessos\n");
      EXPECT_FALSE(std::filesystem::exists(folder.Path() / "x.pdf"));
    }
  }
}

TEST(TissReportToolTest, ExitStatus) {
  test::TempFolder folder;
  const std::string out = " -o '" + (folder.Path() / "x.pdf").string() + "'";
  const std::string lote = Fixture("reports/consulta-tres-guias.xml");
  const struct {
    std::string Arguments;
    int Status;
  } cases[] = {
      {lote + " guias -o", 2},                                               // no output name
      {lote + " relatorio" + out, 2},                                        // unknown report
      {lote + " guias -o '" + (folder.Path() / "x.txt").string() + "'", 2},  // unknown format
      {Fixture("missing.xml") + " guias" + out, 2},                          // unreadable
      {lote + " monitoramento" + out, 1},                     // not a monitoring file
      {lote + " anexo" + out, 1},                             // no other expenses
      {Fixture("xml/todos-os-nos.xml") + " guias" + out, 1},  // not TISS
      {lote + " guias -o '" + (folder.Path() / "no" / "x.pdf").string() + "'", 2},  // unwritable
  };
  for (const auto& c : cases) EXPECT_EQ(RunTool(c.Arguments).Status, c.Status) << c.Arguments;
}

// A document type declaration is refused by every report with the validation's reason, before
// its entities are expanded, as a file that cannot be bound: nothing is written.
TEST(TissReportToolTest, ADoctypeIsRefusedByEveryReport) {
  test::TempFolder folder;
  const std::string file = test::ReportFixture("tiss/doctype/lote-odonto-entidade.xml").string();
  for (const char* report : {"guias", "guia", "mensagens"}) {
    SCOPED_TRACE(report);
    const auto pdf = folder.Path() / "relatorio.pdf";
    const TRun run = RunTool("'" + file + "' " + report + " -o '" + pdf.string() + "'");
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Output, file +
                              ":2:1: error: O arquivo contém uma declaração de tipo de documento "
                              "(DOCTYPE), que um arquivo TISS não tem: ele não é validado.\n" +
                              file +
                              ": 0 erros fatais, 1 erro, 0 avisos, 0 informações, 0 sucessos\n");
    EXPECT_FALSE(std::filesystem::exists(pdf));
  }
}

// An output that is the input, by its name or through a link, is refused before anything is
// read or written: the input stays as it was.
TEST(TissReportToolTest, AnOutputThatIsTheInputIsRefused) {
  test::TempFolder folder;
  const auto file = folder.Path() / "x.pdf";
  std::filesystem::copy_file(test::ReportFixture("reports/consulta-tres-guias.xml"), file);
  const std::string text = test::FixtureText("reports/consulta-tres-guias.xml");
  const auto link = folder.Path() / "atalho.pdf";
  std::filesystem::create_symlink(file, link);
  const std::pair<std::filesystem::path, std::filesystem::path> cases[] = {
      {file, file}, {file, link}, {link, file}};
  for (const auto& [input, output] : cases) {
    SCOPED_TRACE(input.string() + " -o " + output.string());
    const TRun run = RunTool("'" + input.string() + "' guias -o '" + output.string() + "'");
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Output,
              "tiss-report: " + output.string() + ": is the input file; choose another output\n");
    EXPECT_EQ(test::FixtureText(file.string()), text);
  }
}

// The lines name the file as it was given, as every tool names it; "-" is the name of a file
// here, not standard input as in the other tools, and a file that cannot be read by that name
// says so.
TEST(TissReportToolTest, TheFileIsNamedAsItWasGiven) {
  test::TempFolder folder;
  std::filesystem::copy_file(test::ReportFixture("tiss/doctype/lote-odonto-entidade.xml"),
                             folder.Path() / "entidade.xml");
  const std::string inFolder = "cd '" + folder.Path().string() + "' && " + ZEZ_TISS_REPORT + " ";
  const struct {
    std::string File;
    std::string Output;
  } cases[] = {
      {"entidade.xml",
       "entidade.xml:2:1: error: O arquivo contém uma declaração de tipo de documento (DOCTYPE), "
       "que um arquivo TISS não tem: ele não é validado.\n"
       "entidade.xml: 0 erros fatais, 1 erro, 0 avisos, 0 informações, 0 sucessos\n"},
      {"nao-existe.xml", "tiss-report: cannot read nao-existe.xml: No such file or directory\n"},
      {"-",
       "tiss-report: cannot read -: No such file or directory (\"-\" names a file here: "
       "tiss-report does not read standard input)\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Output(inFolder + c.File + " guias -o x.pdf 2>&1 </dev/null"), c.Output);
  }
}

// The help is wrapped at 100 columns, as every tool's is.
TEST(TissReportToolTest, TheHelpFitsInAHundredColumns) {
  const TRun run = RunTool("--help");
  ASSERT_EQ(run.Status, 0);
  std::istringstream lines(run.Output);
  for (std::string line; std::getline(lines, line);) {
    const auto columns =
        std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; });
    EXPECT_LE(columns, 100) << line;
  }
}

// Standard output that cannot be written is said and exits with 2, as in every tool; with
// standard error on the full disk too, whatever was printed, the run ends with 2 as well.
TEST(TissReportToolTest, AFailedWriteOfStandardOutputExitsWithTwo) {
  EXPECT_EQ(Output(std::string("(") + ZEZ_TISS_REPORT + " --version >/dev/full; echo $?) 2>&1"),
            "tiss-report: cannot write standard output: No space left on device\n2\n");
  const test::TempFolder folder;
  const std::string pdf = " -o '" + (folder.Path() / "x.pdf").string() + "'";
  for (const std::string& arguments :
       {std::string("--help"), std::string("--version"), Fixture("missing.xml") + " guias" + pdf,
        Fixture("reports/consulta-tres-guias.xml") + " relatorio" + pdf,
        Fixture("tiss/doctype/lote-odonto-entidade.xml") + " guias" + pdf}) {
    EXPECT_EQ(
        Output(std::string(ZEZ_TISS_REPORT) + " " + arguments + " >/dev/full 2>/dev/full; echo $?"),
        "2\n")
        << arguments;
  }
}

}  // namespace
}  // namespace vexa::reports::render
