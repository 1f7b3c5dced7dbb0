#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "platform/Files.h"
#include "reports/framework/Report.h"
#include "reports/page/OutputProgress.h"

// The files a report is exported to, in one table: the save dialog's filter and extension, the
// reports each applies to, and the writer. The window's menus, the preview and `tiss-report`
// write through it.
namespace vexa::reports::render {

enum class TExportKind { Pdf, Xlsx };

// How a write ended: written, cancelled (the file then as it was), or failed with the reason.
struct TExportOutcome {
  bool Cancelled = false;
  std::string Error;
  // When the file itself could not be written: why, for the reader's own words.
  std::optional<platform::TFileReason> FileFailure;

  bool Written() const { return !Cancelled && Error.empty(); }
};

struct TExportFormat {
  TExportKind Kind;
  // "PDF", "planilha": how messages name the format.
  const char* ShortName;
  const char* Filter;
  // Without the dot.
  const char* Extension;
  // Whether the report has what the format writes (its pages, its worksheets); may build the
  // report's content, and raises what its build raises.
  bool (*AppliesTo)(IReport& report);
  // Runs the report when it has not run; the pages are laid out with options (the grid lines
  // and headings of a worksheet's pages). Never raises.
  TExportOutcome (*Write)(IReport& report, const sheet::TPrintOptions& options,
                          const std::filesystem::path& fileName, const TOutputProgress& progress);

  // Whether the file name ends in the format's extension, whatever its case.
  bool Matches(const std::filesystem::path& fileName) const;
};

std::span<const TExportFormat> ExportFormats();
const TExportFormat& ExportFormat(TExportKind kind);
// The format of a file name's extension, whatever its case; nothing for another.
const TExportFormat* ExportFormatOf(const std::filesystem::path& fileName);

}  // namespace vexa::reports::render
