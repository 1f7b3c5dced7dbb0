#pragma once

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "reports/page/OutputProgress.h"
#include "reports/sheet/Sheet.h"

// Writes worksheets as an Office Open XML workbook (.xlsx): values typed (texts, numbers, dates
// with their number formats), merged cells, fills, bold, column widths and the paper setup.
namespace vexa::reports::sheet {

class EXlsxWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Replaces the file; EXlsxWriteError when it cannot be written. The steps of the progress are
// the cells, told about once a percent; false when cancelled, and the file is then as it was.
bool WriteXlsx(const std::vector<TSheet>& sheets, const std::filesystem::path& fileName,
               const TOutputProgress& progress = {});

}  // namespace vexa::reports::sheet
