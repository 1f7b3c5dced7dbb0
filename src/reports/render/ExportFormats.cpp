#include "reports/render/ExportFormats.h"

#include <algorithm>

#include "reports/render/PageOutput.h"
#include "reports/sheet/XlsxWriter.h"

namespace vexa::reports::render {

namespace {

bool WritePdf(IReport& report, const std::filesystem::path& fileName,
              const TOutputProgress& progress) {
  return ExportToPdf(*report.Document(), fileName, progress);
}

bool WriteXlsx(IReport& report, const std::filesystem::path& fileName,
               const TOutputProgress& progress) {
  return sheet::WriteXlsx(report.Sheets(), fileName, progress);
}

// The workbook written is Office Open XML whatever the name, so only its extension is offered.
constexpr TExportFormat kExportFormats[] = {
    {TExportKind::Pdf, "Arquivos PDF (*.pdf)", "pdf", WritePdf},
    {TExportKind::Xlsx, "Excel 2007 ou mais recente (*.xlsx)", "xlsx", WriteXlsx},
};

}  // namespace

std::span<const TExportFormat> ExportFormats() {
  return kExportFormats;
}

const TExportFormat& ExportFormat(TExportKind kind) {
  return *std::find_if(std::begin(kExportFormats), std::end(kExportFormats),
                       [&](const TExportFormat& format) { return format.Kind == kind; });
}

const TExportFormat* ExportFormatOf(const std::filesystem::path& fileName) {
  const std::string extension = fileName.extension().string();
  const auto found = std::find_if(std::begin(kExportFormats), std::end(kExportFormats),
                                  [&](const TExportFormat& format) {
                                    return extension == std::string(".") + format.Extension;
                                  });
  return found != std::end(kExportFormats) ? &*found : nullptr;
}

}  // namespace vexa::reports::render
