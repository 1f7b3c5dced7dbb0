#pragma once

#include <vector>

#include "reports/page/PageModel.h"
#include "reports/page/TextMetrics.h"
#include "reports/sheet/Sheet.h"

// A worksheet laid out on pages as a spreadsheet program prints it: rows fill a page from the
// top margin to the bottom margin, the sheet's heading rows start every later page, and a sheet
// wider than the page prints in strips of columns, all pages of one strip before the next.
namespace vexa::reports::sheet {

struct TBodyArea {
  double TopMm = 0;
  double BottomMm = 0;  // distance from the page's bottom edge
};

// Row heights as printed: the fixed ones, else the tallest cell of the row (wrapped texts over
// as many lines as they need).
std::vector<double> RowHeights(const TSheet& sheet, const page::ITextMetrics& metrics);

// The columns of each strip, in print order, the repeated column first.
std::vector<std::vector<int>> ColumnStrips(const TSheet& sheet);

std::vector<page::TPage> SheetPages(const TSheet& sheet, TBodyArea area,
                                    const page::ITextMetrics& metrics);

}  // namespace vexa::reports::sheet
