#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "reports/page/PageModel.h"
#include "reports/page/TextMetrics.h"
#include "reports/sheet/Sheet.h"

// A worksheet laid out on pages as a spreadsheet program prints it: rows fill a page from the
// top margin to the bottom margin, the sheet's heading rows start every later page, and a sheet
// wider than the page prints in strips of columns, all pages of one strip before the next. The
// grid lines and the row and column headings, when asked for, take their room from the rows and
// columns: the pages break where they do without them.
namespace vexa::reports::sheet {

struct TBodyArea {
  double TopMm = 0;
  double BottomMm = 0;  // distance from the page's bottom edge
};

// The cells of a worksheet's rows that the worksheet does not hold, made when asked for: a
// listing's hundreds of thousands of record cells are measured once, a few thousand rows at a
// time, and made again only for the pages drawn. Immutable: asked from any thread.
class ISheetCells {
 public:
  virtual ~ISheetCells() = default;
  // The cells of the rows first to last (0-based, inclusive); each row's in the worksheet's order.
  virtual std::vector<TCell> Cells(int firstRow, int lastRow) const = 0;
};

// Row heights as printed: the fixed ones, else the tallest cell of the row (wrapped texts over
// as many lines as they need), of the sheet's cells and those made for it.
std::vector<double> RowHeights(const TSheet& sheet, const page::ITextMetrics& metrics,
                               const ISheetCells* made = nullptr);

// The room between a cell's edges and its text, on each side.
inline constexpr double kCellPaddingMm = 0.8;

// The narrowest cell that still shows a text whole in no more lines than a cell widthMm wide
// shows it at font: those lines at the smallest legible type, with the cell's padding.
double WholeTextWidthMm(std::string_view text, double widthMm, const page::TFont& font,
                        const page::ITextMetrics& metrics);

// Gives the rows that hold a wrapped text in merged cells the height that shows it: spreadsheet
// programs fit a row to the wrapped text of a single cell only.
void FixMergedRowHeights(TSheet& sheet, const page::ITextMetrics& metrics);

// The columns of each strip, in print order, the same with row headings or without: their
// room comes out of the strip's columns.
std::vector<std::vector<int>> ColumnStrips(const TSheet& sheet);

// Where the pages of a worksheet break, found from the row heights alone; each page is drawn
// up only when asked for. Immutable once made: pages may be asked for from any thread.
class TSheetPagination {
 public:
  // The cells are the sheet's and, when given, those made for it.
  TSheetPagination(std::shared_ptr<const TSheet> sheet, TBodyArea area,
                   std::shared_ptr<const page::ITextMetrics> metrics,
                   const TPrintOptions& options = {},
                   std::shared_ptr<const ISheetCells> made = nullptr);

  // The same worksheet paged with other print options; its rows are not measured again.
  std::shared_ptr<const TSheetPagination> WithOptions(const TPrintOptions& options) const;

  int PageCount() const { return static_cast<int>(FSpans.size()); }
  page::TPage Page(int index) const;

 private:
  // The worksheet with its rows measured, shared by its paginations.
  struct TMeasuredSheet {
    std::shared_ptr<const TSheet> Sheet;
    std::shared_ptr<const ISheetCells> Made;
    TBodyArea Area;
    std::shared_ptr<const page::ITextMetrics> Metrics;
    std::vector<double> Heights;
    // The sheet's own cells by row, each row's in the sheet's order.
    std::vector<const TCell*> CellsInRowOrder;
  };

  // The cells of each of the rows first to last: the sheet's own, then the made ones, which
  // `made` keeps.
  std::vector<std::vector<const TCell*>> RowCells(int first, int last,
                                                  std::vector<TCell>& made) const;

  // The rows of one page: the headings first when it starts a later page of a strip.
  struct TSpan {
    int Strip = 0;
    int FirstRow = 0;
    int LastRow = -1;
    bool Headings = false;
  };

  TSheetPagination(std::shared_ptr<const TMeasuredSheet> measured, const TPrintOptions& options);
  // Where the rows start: under the column headings when they print.
  double BodyTop() const;
  // The rows' heights on the page: pressed together by the column headings' row, so that a
  // page holds the rows it holds without them.
  double RowScale() const;

  std::shared_ptr<const TMeasuredSheet> FMeasured;
  TPrintOptions FOptions;
  std::vector<std::vector<int>> FStrips;
  std::vector<TSpan> FSpans;
};

}  // namespace vexa::reports::sheet
