// tiss-report: one report of a TISS file as PDF or spreadsheet, or in the preview window.
#include <fmt/format.h>

#include <QApplication>
#include <QIcon>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "CommandLine.h"
#include "platform/DataFolders.h"
#include "platform/Files.h"
#include "reports/forms/FormReport.h"
#include "reports/forms/FormularioPorTipo.h"
#include "reports/listings/Listings.h"
#include "reports/render/PageOutput.h"
#include "reports/render/QtTextMetrics.h"
#include "reports/rows/ArquivoRows.h"
#include "reports/sheet/XlsxWriter.h"
#include "reports/ui/CustomPreview.h"
#include "tiss/bindings/VersionRegistry.h"
#include "tiss/document/DocumentFile.h"
#include "tiss/document/DocumentValidation.h"
#include "tiss/schemas/SchemaArchive.h"
#include "tiss/validation/DatabaseTuss.h"
#include "tiss/validation/Validator.h"
#include "xml/Xml.h"

namespace {

namespace fs = std::filesystem;
using namespace vexa;

constexpr int kNotApplicable = 1;

const tools::TToolSpec kSpec{
    "tiss-report",
    "FILE REPORT",
    2,
    2,
    "Makes one report of a TISS file as the document window's print menu makes it. REPORT is\n"
    "guias (the listing of the guides of a guide batch), monitoramento (the listing of the\n"
    "guides of a monitoring file, with their procedures), mensagens (the validation messages,\n"
    "every rule enabled), guia (the paper form of every guide of a guide batch) or anexo (the\n"
    "annex of other expenses of every guide of an SP/SADT or hospitalisation batch). OUT ending\n"
    "in .pdf writes the pages as printed, with the page header and footer (the paper forms\n"
    "have none); .xlsx writes the spreadsheet, without them. Without -o the report opens in the\n"
    "print preview window, which needs a display.",
    {{"-o", "OUT", "the PDF or spreadsheet file to write (replaced whole)"}},
    "  0  the report was written (or the preview closed)\n"
    "  1  the file cannot be bound, or the report does not apply to it\n"
    "  2  bad usage, or a file that cannot be read or written\n"};

constexpr std::string_view kReports[] = {"guias", "monitoramento", "mensagens", "guia", "anexo"};

struct TOptions {
  fs::path File;
  std::string Report;
  std::optional<fs::path> Output;
};

// The options, or the status to exit with.
std::variant<TOptions, int> ParseOptions(int argc, char** argv) {
  const tools::TParsedCommandLine parsed = tools::ParseCommandLine(kSpec, argc, argv);
  if (!parsed.CommandLine) return parsed.ExitStatus;
  TOptions options{fs::absolute(parsed.CommandLine->Operands[0]), parsed.CommandLine->Operands[1],
                   std::nullopt};
  if (std::find(std::begin(kReports), std::end(kReports), options.Report) == std::end(kReports)) {
    return tools::UsageError(kSpec, fmt::format("unknown report {}", options.Report));
  }
  if (const auto output = parsed.CommandLine->Value("-o")) {
    options.Output = *output;
    const std::string extension = options.Output->extension().string();
    if (extension != ".pdf" && extension != ".xlsx") {
      return tools::UsageError(kSpec, "OUT must end in .pdf or .xlsx");
    }
  } else if (qEnvironmentVariableIsEmpty("DISPLAY") &&
             qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
             qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    return tools::UsageError(kSpec, "no display for the preview: give -o OUT");
  }
  return options;
}

// A report that the file does not have: exit status 1.
class ENotApplicable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The keys of every rule, as with every validation enabled in the settings.
std::vector<std::string> AllRuleKeys() {
  std::vector<std::string> keys;
  const tiss::validation::TTissValidator catalogue(nullptr, {}, nullptr);
  for (const auto& identity : catalogue.Validations(true)) keys.push_back(identity->Name());
  return keys;
}

// The messages report as the message panel prints it: the messages that the program shows
// after a validation with every rule enabled.
reports::IReportPtr MensagensReport(const TOptions& options, const std::string& text,
                                    const reports::TReportSettings& settings) {
  tiss::schemas::ExtrairSchemasTiss();
  const tiss::document::TValidationSetup setup{platform::TConstantes::SchemaTissDirectory(),
                                               tiss::validation::TDatabaseTuss::DatabaseFileName()};
  const tiss::document::TValidation validation = tiss::document::ValidateText(text, setup);
  if (!validation.ArquivoTiss) throw ENotApplicable("o arquivo não foi reconhecido como TISS");
  const auto published = tiss::document::Publish(validation, AllRuleKeys());
  return std::make_shared<reports::TMensagensReport>(options.File, validation.ArquivoTiss.get(),
                                                     reports::MensagemRows(published.Messages),
                                                     settings);
}

// The guide listings need only the bound file.
reports::IReportPtr ListingReport(const TOptions& options, const std::string& text,
                                  const reports::TReportSettings& settings,
                                  tiss::binding::IArquivoTissPtr& arquivo) {
  arquivo = tiss::binding::ArquivoTissFactory().GetNewArquivoTiss(xml::TXml::Create(text));
  if (options.Report == "guia" || options.Report == "anexo") {
    const auto lote = reports::rows::LoteGuiasOf(*arquivo);
    if (!lote || lote->QtdGuias() == 0) throw ENotApplicable("o arquivo não é um lote de guias");
    if (options.Report == "anexo") {
      auto annex = reports::forms::CriarAnexoOutrasDespesas(
          lote->TipoGuia(), options.File, arquivo, reports::forms::kTodasAsGuias, settings);
      if (!annex) {
        throw ENotApplicable("o anexo de outras despesas é de lotes de SP/SADT ou de internação");
      }
      return annex;
    }
    auto form = reports::forms::CriarFormularioGuia(lote->TipoGuia(), options.File, arquivo,
                                                    reports::forms::kTodasAsGuias, settings);
    if (!form) throw ENotApplicable("o formulário deste tipo de guia ainda não está disponível");
    return form;
  }
  if (options.Report == "guias") {
    auto rows = reports::rows::GuiasTissRowsOf(*arquivo);
    if (!rows) throw ENotApplicable("o arquivo não é um lote de guias");
    return std::make_shared<reports::TListagemGuiasTissReport>(options.File, arquivo.get(),
                                                               std::move(*rows), settings);
  }
  auto rows = reports::rows::GuiasMonitoramentoRowsOf(*arquivo);
  if (!rows) throw ENotApplicable("o arquivo não é um arquivo de monitoramento");
  return std::make_shared<reports::TListagemGuiasMonitoramentoReport>(options.File, arquivo.get(),
                                                                      std::move(*rows), settings);
}

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = ParseOptions(argc, argv);
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  const TOptions& options = std::get<TOptions>(parsed);
  const bool preview = !options.Output;
  if (!preview && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication application(argc, argv);

  std::string text;
  try {
    text = tiss::document::ReadDocument(options.File);
  } catch (const std::exception& e) {
    tools::PrintError(kSpec, e.what());
    return tools::kCannotRun;
  }
  reports::TReportSettings settings;
  settings.Metrics = std::make_shared<reports::render::TQtTextMetrics>();
  reports::IReportPtr report;
  tiss::binding::IArquivoTissPtr arquivo;
  try {
    report = options.Report == "mensagens" ? MensagensReport(options, text, settings)
                                           : ListingReport(options, text, settings, arquivo);
    report->Run();
  } catch (const std::exception& e) {
    tools::PrintError(kSpec, fmt::format("{}: {}", options.File.string(), e.what()));
    return kNotApplicable;
  }
  if (preview) {
    // The free icon theme that the program ships with, where the desktop sets none.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == "hicolor") {
      QIcon::setThemeName(QStringLiteral("breeze"));
    }
    reports::ui::TFCustomPreview::Display(report, nullptr);
    return 0;
  }
  try {
    if (options.Output->extension() == ".pdf") {
      reports::render::ExportToPdf(*report, *options.Output);
    } else {
      reports::sheet::WriteXlsx(report->Sheets(), *options.Output);
    }
  } catch (const std::exception& e) {
    tools::PrintError(kSpec, e.what());
    return tools::kCannotRun;
  }
  return 0;
}
