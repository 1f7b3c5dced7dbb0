// tiss-report: one report of a TISS file as PDF or spreadsheet, or in the preview window.
#include <fmt/format.h>
#include <malloc.h>
#include <stdlib.h>

#include <QApplication>
#include <QIcon>
#include <csignal>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

#include "CommandLine.h"
#include "MessageOutput.h"
#include "ToolInput.h"
#include "platform/Files.h"
#include "platform/RemovedOnTermination.h"
#include "platform/qt/ToolkitTranslation.h"
#include "reports/forms/FormReport.h"
#include "reports/framework/ReportCatalogue.h"
#include "reports/render/ExportFormats.h"
#include "reports/render/QtTextMetrics.h"
#include "reports/ui/CustomPreview.h"
#include "tiss/document/DocumentFile.h"
#include "tiss/document/DocumentText.h"
#include "tiss/document/DocumentValidation.h"
#include "tiss/validation/Validator.h"

namespace {

namespace fs = std::filesystem;
using namespace vexa;

constexpr int kNotApplicable = 1;

// The one report that validates the file.
constexpr std::string_view kMessagesReport = "mensagens";

const tools::TToolSpec kSpec{
    "tiss-report",
    "FILE REPORT",
    2,
    2,
    "Makes one report of a TISS file as the document window's print menu makes it. REPORT is\n"
    "guias (the listing of the guides of a guide batch), monitoramento (the listing of the\n"
    "guides of a monitoring file, with their procedures), mensagens (the validation messages,\n"
    "every rule enabled, with --schemas and --tuss as tiss-check takes them), guia (the paper\n"
    "form of every guide of a guide batch) or anexo (the annex of other expenses of every guide\n"
    "of an SP/SADT or hospitalisation batch). FILE is a file: \"-\" names one, not standard "
    "input.\n"
    "OUT ending in .pdf writes the pages as printed, with the page header and footer (the paper\n"
    "forms have none); .xlsx writes the spreadsheet, without them. Without -o the report opens\n"
    "in the print preview window, which needs a display.",
    {{"-o", "OUT", "the PDF or spreadsheet file to write (replaced whole)"},
     tools::kSchemasOption,
     tools::kTussOption},
    "  0  the report was written (or the preview closed)\n"
    "  1  the file cannot be bound, or the report does not apply to it\n"
    "  2  bad usage, or a file that cannot be read or written\n"};

struct TOptions {
  fs::path File;  // as given: the lines printed name it so
  std::string Report;
  std::optional<fs::path> Output;
  tools::TCommandLine CommandLine;
};

// The options, or the status to exit with.
std::variant<TOptions, int> ParseOptions(int argc, char** argv) {
  const tools::TParsedCommandLine parsed = tools::ParseCommandLine(kSpec, argc, argv);
  if (!parsed.CommandLine) return parsed.ExitStatus;
  TOptions options{parsed.CommandLine->Operands[0], parsed.CommandLine->Operands[1], std::nullopt,
                   *parsed.CommandLine};
  if (reports::FindReportKind(options.Report) == nullptr) {
    return tools::UsageError(kSpec, fmt::format("unknown report {}", options.Report));
  }
  if (const auto output = parsed.CommandLine->Value("-o")) {
    options.Output = *output;
    if (reports::render::ExportFormatOf(*options.Output) == nullptr) {
      return tools::UsageError(kSpec, "OUT must end in .pdf or .xlsx");
    }
    if (const auto refusal = tools::OutputOverInput(options.File.string(), *options.Output)) {
      tools::PrintError(kSpec, *refusal);
      return tools::kCannotRun;
    }
  } else if (qEnvironmentVariableIsEmpty("DISPLAY") &&
             qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
             qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    return tools::UsageError(kSpec, "no display for the preview: give -o OUT");
  }
  return options;
}

// The keys of every rule, as with every validation enabled in the settings.
std::vector<std::string> AllRuleKeys() {
  std::vector<std::string> keys;
  const tiss::validation::TTissValidator catalogue(nullptr, {}, nullptr);
  for (const auto& identity : catalogue.Validations(true)) keys.push_back(identity->Name());
  return keys;
}

// A text that the validation reads no further (it does not parse, or its document type is
// refused): its messages are the reasons, and there is no report of them.
class EUnreadDocument : public std::runtime_error {
 public:
  explicit EUnreadDocument(std::vector<xml::IXmlMessagePtr> errors)
      : std::runtime_error("the document was not read"), FErrors(std::move(errors)) {}
  const std::vector<xml::IXmlMessagePtr>& Errors() const { return FErrors; }

 private:
  std::vector<xml::IXmlMessagePtr> FErrors;
};

// What the report is made of. The messages report prints the messages that the program shows
// after a validation with every rule enabled; the others need only the bound file.
// setup: what the messages report validates with; nothing for the other reports.
reports::TReportSource Source(const TOptions& options, xml::TReadText read,
                              const tools::TToolValidationSetup* setup,
                              reports::TReportSettings settings) {
  // The pages name the file by its whole path, as the window's print menu does.
  reports::TReportSource source{
      fs::absolute(options.File), nullptr, {}, reports::forms::kTodasAsGuias, std::move(settings)};
  if (setup == nullptr) {
    source.ArquivoTiss = tiss::document::BindText(std::move(read.Text), read.Reading);
    return source;
  }
  const tiss::document::TValidation validation = tiss::document::ValidateText(
      std::move(read.Text), tools::SetupOfRead(setup->Setup(), read.Reading));
  if (validation.UnreadableSchema) throw *validation.UnreadableSchema;
  if (!validation.ValidXml) throw EUnreadDocument(validation.Messages);
  source.ArquivoTiss = validation.ArquivoTiss;
  if (source.ArquivoTiss) {
    source.Messages = tiss::document::Publish(validation, AllRuleKeys()).Messages;
  }
  return source;
}

// Outside a desktop session (cron, ssh) XDG_RUNTIME_DIR is not set and Qt warns about it on
// standard error: the run then gets a private one (mode 0700) of its own, removed at the end.
class TRuntimeFolder {
 public:
  TRuntimeFolder() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
    std::string pattern = (fs::temp_directory_path() / "tiss-report-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    FPath = pattern;
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(pattern));
  }
  ~TRuntimeFolder() {
    if (FPath.empty()) return;
    std::error_code ignored;
    fs::remove_all(FPath, ignored);
  }
  TRuntimeFolder(const TRuntimeFolder&) = delete;
  TRuntimeFolder& operator=(const TRuntimeFolder&) = delete;

 private:
  fs::path FPath;
};

int Run(int argc, char** argv) {
  // A write past the file-size limit then fails with EFBIG, reported and cleaned up as any
  // failed write, instead of killing the tool beside its temporary file.
  std::signal(SIGXFSZ, SIG_IGN);
  // Ended while it writes, it leaves the old file and nothing beside it.
  platform::RemoveHeldFilesOnTerminationSignals();
  // The PDF writer compresses every page through buffers of its own, made anew for each page:
  // with the top of the heap given back to the system at every free, each page faulted them in
  // again, a third of a long export's processor time.
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_TOP_PAD, 64 << 20);
  const auto parsed = ParseOptions(argc, argv);
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  const TOptions& options = std::get<TOptions>(parsed);
  const bool preview = !options.Output;
  if (!preview && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  const TRuntimeFolder runtimeFolder;
  QApplication application(argc, argv);

  xml::TReadText read;
  std::optional<tools::TToolValidationSetup> setup;
  try {
    read = tiss::document::ReadDocument(options.File);
    if (options.Report == kMessagesReport) setup.emplace(options.CommandLine);
  } catch (const platform::EFileError& e) {
    // The other tools read standard input there.
    const bool dash = e.File() == tools::kStandardStream;
    tools::PrintError(kSpec, dash ? fmt::format("{} (\"-\" names a file here: tiss-report does "
                                                "not read standard input)",
                                                e.what())
                                  : e.what());
    return tools::kCannotRun;
  } catch (const std::exception& e) {
    tools::PrintError(kSpec, e.what());
    return tools::kCannotRun;
  }
  reports::TReportSettings settings;
  settings.Metrics = std::make_shared<reports::render::TQtTextMetrics>();
  const reports::render::TExportFormat* format =
      preview ? nullptr : reports::render::ExportFormatOf(*options.Output);
  reports::IReportPtr report;
  try {
    reports::TReportSource source =
        Source(options, std::move(read), setup ? &*setup : nullptr, std::move(settings));
    report = reports::MakeReport(options.Report, source);
    // A form reads the bound file as it runs; a listing has its rows, and the file's tree and
    // text go before its pages or its spreadsheet are made.
    if (!reports::FindReportKind(options.Report)->ReadsFileWhenRun) source = {};
    // Only what the output needs: the pages, or the spreadsheet.
    if (format != nullptr && format->Kind == reports::render::TExportKind::Xlsx) {
      report->Sheets();
    } else {
      report->Run();
    }
  } catch (const xml::EInvalidXml& e) {
    tools::PrintUnreadDocument(options.File.string(), e.Errors());
    return kNotApplicable;
  } catch (const tiss::document::EDoctypeRefused& e) {
    tools::PrintUnreadDocument(options.File.string(), {e.Message()});
    return kNotApplicable;
  } catch (const EUnreadDocument& e) {
    tools::PrintUnreadDocument(options.File.string(), e.Errors());
    return kNotApplicable;
  } catch (const xml::EXmlSchemaFileError& e) {
    tools::PrintError(kSpec, tools::SchemaFileErrorText(e));
    return tools::kCannotRun;
  } catch (const std::exception& e) {
    tools::PrintError(kSpec, fmt::format("{}: {}", options.File.string(), e.what()));
    return kNotApplicable;
  }
  if (preview) {
    // The preview's dialogs ask as the program's do.
    platform::qt::UseToolkitInPortuguese(application);
    // The free icon theme that the program ships with, where the desktop sets none.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == "hicolor") {
      QIcon::setThemeName(QStringLiteral("breeze"));
    }
    reports::ui::TFCustomPreview::Display(report, nullptr);
    return 0;
  }
  if (const auto outcome = format->Write(*report, {}, *options.Output, {});
      !outcome.Error.empty()) {
    tools::PrintError(kSpec, outcome.Error);
    return tools::kCannotRun;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return tools::ExitStatusAfterOutput(kSpec, Run(argc, argv));
}
