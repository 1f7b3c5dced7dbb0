/*
 * Keeps one table of export formats and finds a row in it by kind or by a file name's extension.
 * Each row pairs a test of whether the report suits the format with a writer wrapped in Guarded.
 * The wrapper runs that test, has the report build its pages or sheets, writes them out, and turns
 * standard exceptions into a TExportOutcome, so callers read a result instead of catching.
 */
#include "reports/render/ExportFormats.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

#include "reports/render/PageOutput.h"
#include "reports/sheet/XlsxWriter.h"

namespace vexa::reports::render {

namespace {

bool HasPages(IReport&) {
  return true;  // every report is laid out in pages
}

bool HasSheets(IReport& report) {
  return report.HasSheets();
}

bool WritePdf(IReport& report, const sheet::TPrintOptions& options,
              const std::filesystem::path& fileName, const TOutputProgress& progress) {
  return ExportToPdf(*report.Document(options), fileName, progress);
}

// The print options go unused here; the parameter stays so that the signature matches Guarded's
// Writer.
bool WriteXlsx(IReport& report, const sheet::TPrintOptions&, const std::filesystem::path& fileName,
               const TOutputProgress& progress) {
  return sheet::WriteXlsx(report.Sheets(), fileName, progress);
}

TExportOutcome Failed(std::string error,
                      std::optional<platform::TFileReason> fileFailure = std::nullopt) {
  TExportOutcome outcome;
  outcome.Error = std::move(error);
  outcome.FileFailure = fileFailure;
  return outcome;
}

// The writer of a format with its failures (the report's build, the file's write) as a value.
template <TExportKind Kind, bool (*Writer)(IReport&, const sheet::TPrintOptions&,
                                           const std::filesystem::path&, const TOutputProgress&)>
TExportOutcome Guarded(IReport& report, const sheet::TPrintOptions& options,
                       const std::filesystem::path& fileName, const TOutputProgress& progress) {
  try {
    const TExportFormat& format = ExportFormat(Kind);
    // Tested before the writer runs, so a report without sheets asked for a workbook gets an error
    // text and no file is begun.
    if (!format.AppliesTo(report)) {
      return Failed(fmt::format("este relatório não se exporta como {}", format.ShortName));
    }
    TExportOutcome outcome;
    // A writer's false counts as a cancel, not an error; failures arrive as exceptions.
    outcome.Cancelled = !Writer(report, options, fileName, progress);
    return outcome;
  } catch (const platform::EFileError& error) {
    // Only this handler passes on a file reason; the one below leaves FileFailure empty.
    return Failed(error.what(), error.Reason());
  } catch (const std::exception& error) {
    return Failed(error.what());
  }
}

// The workbook written is Office Open XML whatever the name, so only its extension is offered.
constexpr TExportFormat kExportFormats[] = {
    {TExportKind::Pdf, "PDF", "Arquivos PDF (*.pdf)", "pdf", HasPages,
     Guarded<TExportKind::Pdf, WritePdf>},
    {TExportKind::Xlsx, "planilha", "Excel 2007 ou mais recente (*.xlsx)", "xlsx", HasSheets,
     Guarded<TExportKind::Xlsx, WriteXlsx>},
};

// Folds ASCII letters only, so the result does not hang on the locale.
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool TExportFormat::Matches(const std::filesystem::path& fileName) const {
  const std::string extension = fileName.extension().string();
  const std::string wanted = std::string(".") + Extension;
  // Lengths must agree too: "a.PDF" matches "pdf", while "a.pdfx" and a name without an extension
  // do not.
  return std::equal(extension.begin(), extension.end(), wanted.begin(), wanted.end(),
                    [](char a, char b) { return Lower(a) == Lower(b); });
}

std::span<const TExportFormat> ExportFormats() {
  return kExportFormats;
}

const TExportFormat& ExportFormat(TExportKind kind) {
  // The result is dereferenced without a test for the end, so a new TExportKind needs its row in
  // the table first.
  return *std::find_if(std::begin(kExportFormats), std::end(kExportFormats),
                       [&](const TExportFormat& format) { return format.Kind == kind; });
}

const TExportFormat* ExportFormatOf(const std::filesystem::path& fileName) {
  const auto found =
      std::find_if(std::begin(kExportFormats), std::end(kExportFormats),
                   [&](const TExportFormat& format) { return format.Matches(fileName); });
  // Points into the static table, so the caller must not free it; null means no format has that
  // extension.
  return found != std::end(kExportFormats) ? &*found : nullptr;
}

}  // namespace vexa::reports::render
