// tiss-report FILE REPORT -o OUT
// tiss-report FILE REPORT --preview
//
// Writes one report of a TISS file without the window, as the document window's print menu
// makes it. REPORT is one of
//   guias          the listing of the guides of a guide batch
//   monitoramento  the listing of the guides of a monitoring file, with their procedures
//   mensagens      the report of the validation messages (every rule enabled)
// OUT ending in .pdf writes the pages, .xlsx the spreadsheet; --preview shows the report in the
// print preview window instead (it needs a display).
//
// Exit status: 0 when written, 1 when the file cannot be bound or the report does not apply to
// it, 2 for bad usage or an output that cannot be written.
#include <fmt/format.h>

#include <QApplication>
#include <QIcon>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/DataFolders.h"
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
constexpr int kBadUsage = 2;

struct TOptions {
  fs::path File;
  std::string Report;
  fs::path Output;
  bool Preview = false;
};

std::optional<TOptions> ParseOptions(int argc, char** argv) {
  TOptions options;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "-o" && i + 1 < argc) {
      options.Output = argv[++i];
    } else if (argument == "--preview") {
      options.Preview = true;
    } else if (argument.starts_with("-")) {
      return std::nullopt;
    } else {
      positional.emplace_back(argument);
    }
  }
  if (positional.size() != 2 || options.Output.empty() == !options.Preview) return std::nullopt;
  const std::string extension = options.Output.extension().string();
  if (!options.Preview && extension != ".pdf" && extension != ".xlsx") return std::nullopt;
  static const std::string_view kReports[] = {"guias", "monitoramento", "mensagens"};
  if (std::find(std::begin(kReports), std::end(kReports), positional[1]) == std::end(kReports)) {
    return std::nullopt;
  }
  options.File = fs::absolute(positional[0]);
  options.Report = positional[1];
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
  const std::optional<TOptions> options = ParseOptions(argc, argv);
  if (!options) {
    std::cerr << "usage: tiss-report FILE guias|monitoramento|mensagens -o OUT.pdf|OUT.xlsx\n"
                 "       tiss-report FILE guias|monitoramento|mensagens --preview\n";
    return kBadUsage;
  }
  if (!options->Preview && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication application(argc, argv);

  std::string text;
  try {
    text = tiss::document::ReadDocument(options->File);
  } catch (const std::exception& e) {
    std::cerr << fmt::format("tiss-report: {}\n", e.what());
    return kBadUsage;
  }
  reports::TReportSettings settings;
  settings.Metrics = std::make_shared<reports::render::TQtTextMetrics>();
  reports::IReportPtr report;
  tiss::binding::IArquivoTissPtr arquivo;
  try {
    report = options->Report == "mensagens" ? MensagensReport(*options, text, settings)
                                            : ListingReport(*options, text, settings, arquivo);
    report->Run();
  } catch (const std::exception& e) {
    std::cerr << fmt::format("tiss-report: {}: {}\n", options->File.string(), e.what());
    return kNotApplicable;
  }
  if (options->Preview) {
    // The free icon theme that the program ships with, where the desktop sets none.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == "hicolor") {
      QIcon::setThemeName(QStringLiteral("breeze"));
    }
    reports::ui::TFCustomPreview::Display(report, nullptr);
    return 0;
  }
  try {
    if (options->Output.extension() == ".pdf") {
      reports::render::ExportToPdf(*report, options->Output);
    } else {
      reports::sheet::WriteXlsx(report->Sheets(), options->Output);
    }
  } catch (const std::exception& e) {
    std::cerr << fmt::format("tiss-report: {}\n", e.what());
    return kBadUsage;
  }
  return 0;
}
