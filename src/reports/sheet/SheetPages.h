#pragma once

#include <memory>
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

// Where the pages of a worksheet break, found from the row heights alone; each page is drawn
// up only when asked for. Immutable once made: pages may be asked for from any thread.
class TSheetPagination {
 public:
  TSheetPagination(std::shared_ptr<const TSheet> sheet, TBodyArea area,
                   std::shared_ptr<const page::ITextMetrics> metrics);

  int PageCount() const { return static_cast<int>(FSpans.size()); }
  page::TPage Page(int index) const;

 private:
  // The rows of one page: the headings first when it starts a later page of a strip.
  struct TSpan {
    int Strip = 0;
    int FirstRow = 0;
    int LastRow = -1;
    bool Headings = false;
  };

  std::shared_ptr<const TSheet> FSheet;
  TBodyArea FArea;
  std::shared_ptr<const page::ITextMetrics> FMetrics;
  std::vector<double> FHeights;
  std::vector<std::vector<const TCell*>> FCellsByRow;
  std::vector<std::vector<int>> FStrips;
  std::vector<TSpan> FSpans;
};

}  // namespace vexa::reports::sheet
