#pragma once

#include <filesystem>
#include <span>

#include "reports/framework/Report.h"
#include "reports/page/OutputProgress.h"

// The files a report is exported to, in one table: the save dialog's filter and extension, and
// the writer. The window's menus, the preview and `tiss-report` pick their writer here.
namespace vexa::reports::render {

enum class TExportKind { Pdf, Xlsx };

struct TExportFormat {
  TExportKind Kind;
  const char* Filter;
  // Without the dot.
  const char* Extension;
  // Runs the report when it has not run; raises what the writer raises. False when cancelled,
  // the file then as it was.
  bool (*Write)(IReport& report, const std::filesystem::path& fileName,
                const TOutputProgress& progress);
};

std::span<const TExportFormat> ExportFormats();
const TExportFormat& ExportFormat(TExportKind kind);
// The format of a file name's extension; nothing for another.
const TExportFormat* ExportFormatOf(const std::filesystem::path& fileName);

}  // namespace vexa::reports::render
