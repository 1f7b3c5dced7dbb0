/*
 * Lays a filled sheet out on printed pages. Rows are measured, columns are cut into strips that
 * fit the paper, and the rows of a strip are cut into spans of one page; Page then paints one span
 * as boxes, lines and texts. Row heights and the cells sorted by row sit in a TMeasuredSheet
 * shared by paginations that differ only in their options. Cells come from the sheet and, when
 * given, from an ISheetCells that makes them for a range of rows. The breaks ignore the options:
 * printed headings shrink rows and columns instead of moving them.
 */
#include "reports/sheet/SheetPages.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "reports/page/TextFit.h"

namespace vexa::reports::sheet {
namespace {

using namespace page;

constexpr TColor kGridColor{160, 160, 160};
constexpr TColor kGridLineColor{200, 200, 200};
constexpr TColor kHeadingsFill{235, 235, 235};
constexpr TFont kHeadingsFont{6};
// The room the column letters take: BodyTop moves the rows down by it and RowScale shrinks them by
// as much, so a change here keeps both in step.
constexpr double kHeadingsRowMm = 4.2;
constexpr double kHeadingsColumnMm = 9;

// Sums the columns a merged cell spans, stopping at the sheet's last column when the merge reaches
// beyond it.
double CellWidthMm(const TSheet& sheet, const TCell& cell) {
  double width = 0;
  for (int c = cell.Column; c <= cell.LastColumn && c < static_cast<int>(sheet.Columns.size());
       ++c) {
    width += sheet.Columns[static_cast<std::size_t>(c)].WidthMm;
  }
  return width;
}

// An unwrapped text takes one line whatever its length. A wrapped one is fitted to the cell's
// inner width with no height limit, and the padding is added back above and below.
double CellHeightMm(const TSheet& sheet, const TCell& cell, const ITextMetrics& metrics) {
  if (!cell.Style->Wrap) return metrics.LineHeightMm(cell.Style->Font) + 2 * kCellPaddingMm;
  const double width = CellWidthMm(sheet, cell) - 2 * kCellPaddingMm;
  return FitText(DisplayText(cell.Value, cell.Style->Format), width, std::nullopt, cell.Style->Font,
                 metrics)
             .HeightMm(metrics) +
         2 * kCellPaddingMm;
}

// The sort is stable, so cells of one row keep the order in which they were added, which is also
// the order they are painted in. The pointers refer to sheet.Cells, so that vector must not change
// while they are in use.
std::vector<const TCell*> CellsInRowOrder(const TSheet& sheet) {
  std::vector<const TCell*> cells;
  cells.reserve(sheet.Cells.size());
  for (const TCell& cell : sheet.Cells) cells.push_back(&cell);
  std::stable_sort(cells.begin(), cells.end(),
                   [](const TCell* a, const TCell* b) { return a->Row < b->Row; });
  return cells;
}

// Made cells are measured this many rows at a time, never all held at once.
constexpr int kMeasuredRows = 4096;

// The rows' heights as printed, found cell by cell.
class TRowMeasure {
 public:
  // Rows start at one line of the default font plus padding, so a row without cells still has a
  // height.
  TRowMeasure(const TSheet& sheet, const ITextMetrics& metrics)
      : FSheet(sheet),
        FMetrics(metrics),
        FHeights(sheet.Rows.size(), metrics.LineHeightMm(TFont{}) + 2 * kCellPaddingMm) {}

  // The cell's row must already exist in the sheet. A row of fixed height is skipped, which spares
  // the text fitting; otherwise the tallest cell wins.
  void Add(const TCell& cell) {
    const auto r = static_cast<std::size_t>(cell.Row);
    if (FSheet.Rows[r].HeightMm) return;
    const double height =
        cell.Style->Wrap ? CellHeightMm(FSheet, cell, FMetrics) : OneLine(cell.Style->Font);
    FHeights[r] = std::max(FHeights[r], height);
  }

  // Callable only on an expiring object, because the heights are moved out and the measure is
  // spent afterwards. Fixed heights replace the starting value here.
  std::vector<double> Heights() && {
    for (std::size_t r = 0; r < FHeights.size(); ++r) {
      if (FSheet.Rows[r].HeightMm) FHeights[r] = *FSheet.Rows[r].HeightMm;
    }
    return std::move(FHeights);
  }

 private:
  // Remembers the height per font, so the metrics are asked once for each distinct font of the
  // unwrapped cells.
  double OneLine(const TFont& font) {
    for (const auto& [known, height] : FLineHeights) {
      if (known == font) return height;
    }
    FLineHeights.emplace_back(font, FMetrics.LineHeightMm(font) + 2 * kCellPaddingMm);
    return FLineHeights.back().second;
  }

  const TSheet& FSheet;
  const ITextMetrics& FMetrics;
  std::vector<double> FHeights;
  // A listing uses a handful of fonts over hundreds of thousands of cells.
  std::vector<std::pair<TFont, double>> FLineHeights;
};

// The left edge of each column of a strip, and the right edge of the last. The row numbers'
// column, when it prints, takes its room from the strip's columns: from what their whole texts
// leave free, in proportion, or else from all of them alike. The options never push a column
// onto pages of its own.
std::vector<double> ColumnEdges(const TSheet& sheet, const std::vector<int>& strip,
                                double headingsMm) {
  const TPrintSetup& print = sheet.Print;
  const double room = print.Size.WidthMm - print.LeftMarginMm - print.RightMarginMm;
  const auto columnOf = [&](int column) -> const TColumn& {
    return sheet.Columns[static_cast<std::size_t>(column)];
  };
  double total = 0;
  double spare = 0;
  for (const int column : strip) {
    total += columnOf(column).WidthMm;
    // Only the part of a column beyond its whole texts counts as spare; a column already
    // overfilled adds 0 and not a negative amount.
    spare += std::max(0.0, columnOf(column).WidthMm - columnOf(column).FilledMm);
  }
  // A column wider than the page stands as wide as it is, less the row numbers' room.
  const double givenUp = std::max(0.0, total + headingsMm - std::max(room, total));
  // With 277 mm of room, columns of 270 and 9 for the row numbers, 270 + 9 - 277 = 2 mm must be
  // given up. A lone column of 300 mm gives up the full 9 and keeps its overhang.
  const bool fromSpare = givenUp > 0 && spare >= givenUp;
  // Applied when the spare is too small: in the same example all columns shrink by 2 / 270. The
  // test on total avoids a division by zero.
  const double scale = total > 0 ? 1.0 - givenUp / total : 1.0;
  std::vector<double> edges;
  double x = print.LeftMarginMm + headingsMm;
  for (const int column : strip) {
    edges.push_back(x);
    const TColumn& c = columnOf(column);
    // Shares the loss by spare room: with 2 mm to give up and 4 mm spare in all, a column holding
    // 1 mm of it loses 2 * 1 / 4 = 0.5 mm and one without any keeps its width.
    x += fromSpare ? c.WidthMm - givenUp * std::max(0.0, c.WidthMm - c.FilledMm) / spare
                   : c.WidthMm * scale;
  }
  // One edge more than there are columns, so the painters can read the edge at i + 1 for the last
  // column too.
  edges.push_back(x);
  return edges;
}

// Draws the rows of one page and strip.
class TPagePainter {
 public:
  // Keeps references only: the cells, strip, edges and metrics must outlive the painter, which
  // Page makes afresh for one row at a time.
  TPagePainter(const std::vector<const TCell*>& rowCells, const std::vector<int>& strip,
               const std::vector<double>& columnX, const ITextMetrics& metrics)
      : FRowCells(rowCells), FStrip(strip), FMetrics(metrics), FColumnX(columnX) {}

  // The grid around the row's cells: a merged cell shows no line inside it.
  void PaintGridLines(TPage& page, double y, double height) const {
    const double left = FColumnX.front();
    const double right = FColumnX.back();
    page.Items.push_back(TLine{left, y, right, y, kGridLineColor, 0.1});
    page.Items.push_back(TLine{left, y + height, right, y + height, kGridLineColor, 0.1});
    // Runs one past the last column to draw the right edge as well; the two outer edges can never
    // be inside a merged cell.
    for (std::size_t i = 0; i <= FStrip.size(); ++i) {
      const bool inside = i > 0 && i < FStrip.size() && FStrip[i] == FStrip[i - 1] + 1 &&
                          std::any_of(FRowCells.begin(), FRowCells.end(), [&](const TCell* cell) {
                            return cell->Column <= FStrip[i - 1] && FStrip[i] <= cell->LastColumn;
                          });
      if (!inside) {
        page.Items.push_back(TLine{FColumnX[i], y, FColumnX[i], y + height, kGridLineColor, 0.1});
      }
    }
  }

  void PaintRow(TPage& page, double y, double height) const {
    // The whole row is marked before anything is painted, since a text may only run on over
    // columns that no cell takes, and that includes cells later in the list. A cell without text
    // also counts as taking its columns.
    std::vector<bool> occupied(FStrip.size(), false);
    for (const TCell* cell : FRowCells) {
      for (std::size_t i = 0; i < FStrip.size(); ++i) {
        if (FStrip[i] >= cell->Column && FStrip[i] <= cell->LastColumn) occupied[i] = true;
      }
    }
    for (const TCell* cell : FRowCells) PaintCell(page, *cell, y, height, occupied);
  }

 private:
  void PaintCell(TPage& page, const TCell& cell, double y, double height,
                 const std::vector<bool>& occupied) const {
    // Each run of the cell's columns that stand side by side in this strip.
    for (std::size_t i = 0; i < FStrip.size();) {
      // Columns of the strip outside the cell are passed over. For a strip of columns 3, 4, 5 and
      // a cell merged over 1 to 4, the run painted is 3 and 4.
      if (FStrip[i] < cell.Column || FStrip[i] > cell.LastColumn) {
        ++i;
        continue;
      }
      std::size_t end = i;
      while (end + 1 < FStrip.size() && FStrip[end + 1] == FStrip[end] + 1 &&
             FStrip[end + 1] <= cell.LastColumn) {
        ++end;
      }
      PaintRun(page, cell, i, end, y, height, occupied);
      i = end + 1;
    }
  }

  void PaintRun(TPage& page, const TCell& cell, std::size_t first, std::size_t last, double y,
                double height, const std::vector<bool>& occupied) const {
    const TRectMm rect{FColumnX[first], y, FColumnX[last + 1] - FColumnX[first], height};
    // Fill and border go in before the text so that the text lies on top, and they are drawn for a
    // cell without text too.
    if (cell.Style->Fill || cell.Style->Border) {
      page.Items.push_back(TBox{rect, cell.Style->Fill,
                                cell.Style->Border ? std::optional(kGridColor) : std::nullopt,
                                0.15});
    }
    const std::string text = DisplayText(cell.Value, cell.Style->Format);
    if (text.empty()) return;
    // A piece of a merged cell cut off from its start shows its text only where it fits.
    if (FStrip[first] != cell.Column &&
        FMetrics.WidthMm(text, cell.Style->Font) + 2 * kCellPaddingMm > rect.Width) {
      return;
    }
    // A one-line text on the left runs on over the empty cells at its right, as on screen.
    std::size_t textLast = last;
    // Only the room for the text grows, not the box above. A text needing 35 mm in a 20 mm column
    // takes in one empty 20 mm neighbour and stops at 40; a taken column or the strip's end stops
    // it earlier.
    if (!cell.Style->Wrap && cell.Style->Align == THorizontalAlign::Left &&
        cell.Column == cell.LastColumn) {
      while (textLast + 1 < FStrip.size() && !occupied[textLast + 1] &&
             FStrip[textLast + 1] == FStrip[textLast] + 1 &&
             FMetrics.WidthMm(text, cell.Style->Font) + 2 * kCellPaddingMm >
                 FColumnX[textLast + 1] - FColumnX[first]) {
        ++textLast;
      }
    }
    const TRectMm textRect{FColumnX[first] + kCellPaddingMm, y + kCellPaddingMm,
                           FColumnX[textLast + 1] - FColumnX[first] - 2 * kCellPaddingMm,
                           height - 2 * kCellPaddingMm};
    // A wrapped text is held to the height of its row and starts at the top; a one-line text gets
    // no height limit and stands in the middle.
    const bool wrap = cell.Style->Wrap;
    const TFittedText fitted =
        FitText(text, textRect.Width, wrap ? std::optional(textRect.Height) : std::nullopt,
                cell.Style->Font, FMetrics, wrap);
    page.Items.push_back(FittedTextItem(fitted, textRect, cell.Style->Align,
                                        wrap ? TVerticalAlign::Top : TVerticalAlign::Middle,
                                        cell.Style->TextColor));
  }

  const std::vector<const TCell*>& FRowCells;
  const std::vector<int>& FStrip;
  const ITextMetrics& FMetrics;
  const std::vector<double>& FColumnX;
};

// A row as it stands on a page.
struct TPrintedRow {
  int Row = 0;
  double Y = 0;
  double Height = 0;
  // Points into the row lists that Page holds, so it is valid only while that page is being built.
  const std::vector<const TCell*>* Cells = nullptr;
};

TBox HeadingsBox(const TRectMm& rect) {
  return TBox{rect, kHeadingsFill, kGridColor, 0.1};
}

TText HeadingsText(const TRectMm& rect, std::string text) {
  return TText{rect, std::move(text), kHeadingsFont, THorizontalAlign::Center};
}

// The column letters over the strip and the number of each printed row at its left.
void PaintHeadings(TPage& page, const std::vector<int>& strip, const std::vector<double>& columnX,
                   const std::vector<TPrintedRow>& printed, double topMm) {
  // The edges already leave room for the row numbers, so stepping back by their width lands on the
  // left margin. The first box is the empty corner between letters and numbers.
  const double left = columnX.front() - kHeadingsColumnMm;
  page.Items.push_back(HeadingsBox({left, topMm, kHeadingsColumnMm, kHeadingsRowMm}));
  for (std::size_t i = 0; i < strip.size(); ++i) {
    const TRectMm rect{columnX[i], topMm, columnX[i + 1] - columnX[i], kHeadingsRowMm};
    page.Items.push_back(HeadingsBox(rect));
    page.Items.push_back(HeadingsText(rect, ColumnName(strip[i])));
  }
  for (const TPrintedRow& row : printed) {
    const TRectMm rect{left, row.Y, kHeadingsColumnMm, row.Height};
    page.Items.push_back(HeadingsBox(rect));
    // Rows are 0-based inside and numbered from 1 on paper. Repeated heading rows show their own
    // number again.
    page.Items.push_back(HeadingsText(rect, std::to_string(row.Row + 1)));
  }
}

// The height the row needs on its page: with the rows kept with it, when they fit on a page.
double KeptHeight(const TSheet& sheet, const std::vector<double>& heights, int row, double pageMm) {
  // Follows the chain of KeepWithNext: three rows of 5 mm, the first two flagged, need 15 mm. A
  // chain taller than the page is given up and the row counts alone, or it could never be placed.
  double height = heights[static_cast<std::size_t>(row)];
  for (int r = row;
       sheet.Rows[static_cast<std::size_t>(r)].KeepWithNext && r + 1 < sheet.RowCount(); ++r) {
    height += heights[static_cast<std::size_t>(r) + 1];
  }
  return height <= pageMm ? height : heights[static_cast<std::size_t>(row)];
}

}  // namespace

// Covers the sheet's own cells and, unless made is null, the made ones. A row's height is the
// maximum over both.
std::vector<double> RowHeights(const TSheet& sheet, const ITextMetrics& metrics,
                               const ISheetCells* made) {
  TRowMeasure measure(sheet, metrics);
  for (const TCell& cell : sheet.Cells) measure.Add(cell);
  // For 10000 rows the batches are 0 to 4095, 4096 to 8191 and 8192 to 9999; the made cells of a
  // batch are released before the next is asked for.
  for (int first = 0; made != nullptr && first < sheet.RowCount(); first += kMeasuredRows) {
    const int last = std::min(first + kMeasuredRows, sheet.RowCount()) - 1;
    for (const TCell& cell : made->Cells(first, last)) measure.Add(cell);
  }
  return std::move(measure).Heights();
}

// Breaks the text as it would stand in the given width, then measures those lines at the smallest
// legible size. The widest line plus padding is the least width that still holds them, and never
// more than the width given.
double WholeTextWidthMm(std::string_view text, double widthMm, const TFont& font,
                        const ITextMetrics& metrics) {
  const TFittedText fitted =
      FitText(text, widthMm - 2 * kCellPaddingMm, std::nullopt, font, metrics);
  TFont smallest = font;
  smallest.SizePt = kMinLegiblePt;
  double widest = 0;
  for (const std::string& line : fitted.Lines) {
    widest = std::max(widest, metrics.WidthMm(line, smallest));
  }
  return std::min(widthMm, widest + 2 * kCellPaddingMm);
}

// Gives rows holding a wrapped merged cell a fixed height, as spreadsheet programs commonly do not
// grow a row for such a cell. It has to run before the sheet is measured, because TRowMeasure
// takes the heights written here as they are.
void FixMergedRowHeights(TSheet& sheet, const ITextMetrics& metrics) {
  // Only the rows with such a cell are measured: a listing may hold a million cells.
  std::vector<bool> merged(sheet.Rows.size(), false);
  for (const TCell& cell : sheet.Cells) {
    const auto r = static_cast<std::size_t>(cell.Row);
    // A row that already has a fixed height is left alone.
    if (cell.Style->Wrap && cell.LastColumn > cell.Column && !sheet.Rows[r].HeightMm) {
      merged[r] = true;
    }
  }
  std::vector<double> heights(sheet.Rows.size(),
                              metrics.LineHeightMm(TFont{}) + 2 * kCellPaddingMm);
  // This second pass looks at all the sheet's cells in the marked rows, not just the merged ones,
  // since an ordinary neighbour may be the tallest.
  for (const TCell& cell : sheet.Cells) {
    const auto r = static_cast<std::size_t>(cell.Row);
    if (merged[r]) heights[r] = std::max(heights[r], CellHeightMm(sheet, cell, metrics));
  }
  for (std::size_t r = 0; r < merged.size(); ++r) {
    if (merged[r]) sheet.Rows[r].HeightMm = heights[r];
  }
}

// Fills strips from left to right. With 277 mm of room and three columns of 100, the first two
// make one strip (200) and the third starts another, as 300 would not fit. A sheet without columns
// gives no strips and so no pages.
std::vector<std::vector<int>> ColumnStrips(const TSheet& sheet) {
  const TPrintSetup& print = sheet.Print;
  const double width = print.Size.WidthMm - print.LeftMarginMm - print.RightMarginMm;
  const int count = static_cast<int>(sheet.Columns.size());
  auto columnWidth = [&](int c) { return sheet.Columns[static_cast<std::size_t>(c)].WidthMm; };
  std::vector<std::vector<int>> strips;
  for (int column = 0; column < count;) {
    std::vector<int> strip;
    double used = 0;
    // At least one column per strip, however wide.
    do {
      strip.push_back(column);
      used += columnWidth(column);
      ++column;
    } while (column < count && used + columnWidth(column) <= width + kWidthToleranceMm);
    strips.push_back(std::move(strip));
  }
  return strips;
}

// Measures rows and sorts cells once, then hands the result to the constructor below, which works
// out the strips and breaks.
TSheetPagination::TSheetPagination(std::shared_ptr<const TSheet> sheet, TBodyArea area,
                                   std::shared_ptr<const ITextMetrics> metrics,
                                   const TPrintOptions& options,
                                   std::shared_ptr<const ISheetCells> made)
    : TSheetPagination(std::make_shared<const TMeasuredSheet>(TMeasuredSheet{
                           sheet, made, area, metrics, RowHeights(*sheet, *metrics, made.get()),
                           CellsInRowOrder(*sheet)}),
                       options) {}

// FStrips is computed from FMeasured, so the class has to declare FMeasured first: members are
// initialised in the order of declaration.
TSheetPagination::TSheetPagination(std::shared_ptr<const TMeasuredSheet> measured,
                                   const TPrintOptions& options)
    : FMeasured(std::move(measured)), FOptions(options), FStrips(ColumnStrips(*FMeasured->Sheet)) {
  const TSheet& sheet = *FMeasured->Sheet;
  const std::vector<double>& heights = FMeasured->Heights;
  const TPrintSetup& print = sheet.Print;
  // The breaks are those of the page without the options: their room comes out of the rows.
  const double top = FMeasured->Area.TopMm;
  // Area.BottomMm is counted from the lower edge of the paper; bottom is turned into a position
  // from the top, to compare with y.
  const double bottom = print.Size.HeightMm - FMeasured->Area.BottomMm;
  // Repeating needs a valid range of rows, and that range must lie within the sheet, as the
  // heights are read by its indexes.
  const bool repeats = print.RepeatFirstRow >= 0 && print.RepeatLastRow >= print.RepeatFirstRow;
  double headingsHeight = 0;
  for (int r = print.RepeatFirstRow; repeats && r <= print.RepeatLastRow; ++r) {
    headingsHeight += heights[static_cast<std::size_t>(r)];
  }
  for (int s = 0; s < static_cast<int>(FStrips.size()); ++s) {
    // What stands above the headings (title, groups) prints once, in the first strip.
    TSpan span{s, s > 0 && repeats ? print.RepeatFirstRow : 0};
    // A later strip starts at the heading rows as ordinary body rows, so its first page needs no
    // repeated headings and y begins at the top.
    double y = top;
    for (int row = span.FirstRow; row < sheet.RowCount(); ++row) {
      // The break is tried only when the page already has a row. A row taller than the page
      // therefore still gets placed, and the loop moves on.
      if (span.LastRow >= span.FirstRow &&
          y + KeptHeight(sheet, heights, row, bottom - top) > bottom) {
        FSpans.push_back(span);
        // LastRow starts one before the first row, which marks the new page as empty until the row
        // is added below. Headings are repeated only once the break falls after them: a page
        // starting inside the heading rows shows them as body.
        span = TSpan{s, row, row - 1, repeats && row > print.RepeatLastRow};
        y = top + (span.Headings ? headingsHeight : 0);
      }
      span.LastRow = row;
      y += heights[static_cast<std::size_t>(row)];
    }
    // Closes the strip's last page; even a sheet without rows gets one page per strip.
    FSpans.push_back(span);
  }
}

// Shares the measured sheet, so no row is measured again. The strips and breaks are worked out
// anew but come out the same, since neither reads the options.
std::shared_ptr<const TSheetPagination> TSheetPagination::WithOptions(
    const TPrintOptions& options) const {
  return std::shared_ptr<const TSheetPagination>(new TSheetPagination(FMeasured, options));
}

double TSheetPagination::BodyTop() const {
  return FMeasured->Area.TopMm + (FOptions.Headings ? kHeadingsRowMm : 0);
}

// For a body of 180 mm the factor is (180 - 4.2) / 180, about 0.977: rows that filled the page
// still fill it below the column letters, and no break moves.
double TSheetPagination::RowScale() const {
  if (!FOptions.Headings) return 1;
  const double body =
      FMeasured->Sheet->Print.Size.HeightMm - FMeasured->Area.BottomMm - FMeasured->Area.TopMm;
  return (body - kHeadingsRowMm) / body;
}

// Entry 0 of the result is the row first. The pointers lead into the sheet and into made, so the
// caller must keep made alive and unchanged as long as it uses the result.
std::vector<std::vector<const TCell*>> TSheetPagination::RowCells(int first, int last,
                                                                  std::vector<TCell>& made) const {
  std::vector<std::vector<const TCell*>> rows(
      static_cast<std::size_t>(std::max(last - first + 1, 0)));
  const std::vector<const TCell*>& own = FMeasured->CellsInRowOrder;
  // The binary search relies on the cells being sorted by row and finds the first one at or after
  // the wanted row.
  auto cell = std::lower_bound(own.begin(), own.end(), first,
                               [](const TCell* c, int row) { return c->Row < row; });
  for (; cell != own.end() && (*cell)->Row <= last; ++cell) {
    rows[static_cast<std::size_t>((*cell)->Row - first)].push_back(*cell);
  }
  if (FMeasured->Made) {
    // The vector is filled completely before addresses are taken, so they stay valid. The made
    // cells must lie within first and last, as the row is used as an index.
    made = FMeasured->Made->Cells(first, last);
    for (const TCell& c : made) rows[static_cast<std::size_t>(c.Row - first)].push_back(&c);
  }
  return rows;
}

// Builds the page from scratch on each call and changes nothing in the pagination. The index must
// be that of an existing span.
TPage TSheetPagination::Page(int index) const {
  const TSpan& span = FSpans[static_cast<std::size_t>(index)];
  const TSheet& sheet = *FMeasured->Sheet;
  const TPrintSetup& print = sheet.Print;
  const std::vector<int>& strip = FStrips[static_cast<std::size_t>(span.Strip)];
  const std::vector<double> columnX =
      ColumnEdges(sheet, strip, FOptions.Headings ? kHeadingsColumnMm : 0);
  // Two buffers, because the heading cells are still pointed at when the body cells are made;
  // sharing one would leave those pointers dangling.
  std::vector<TCell> madeHeadings, madeBody;
  const auto headingCells = span.Headings
                                ? RowCells(print.RepeatFirstRow, print.RepeatLastRow, madeHeadings)
                                : std::vector<std::vector<const TCell*>>{};
  const auto bodyCells = RowCells(span.FirstRow, span.LastRow, madeBody);
  TPage page;
  std::vector<TPrintedRow> printed;
  double y = BodyTop();
  const double rowScale = RowScale();
  // Each call paints at the current y and moves it on, so rows must be painted in the order they
  // print. The row is also noted for the grid lines and headings drawn later.
  auto paint = [&](int row, const std::vector<const TCell*>& cells) {
    const double height = FMeasured->Heights[static_cast<std::size_t>(row)] * rowScale;
    TPagePainter(cells, strip, columnX, *FMeasured->Metrics).PaintRow(page, y, height);
    printed.push_back({row, y, height, &cells});
    y += height;
  };
  for (std::size_t i = 0; i < headingCells.size(); ++i) {
    paint(print.RepeatFirstRow + static_cast<int>(i), headingCells[i]);
  }
  for (std::size_t i = 0; i < bodyCells.size(); ++i) {
    paint(span.FirstRow + static_cast<int>(i), bodyCells[i]);
  }
  // Drawn after all the rows: otherwise the fill of a row would cover the line it shares with the
  // one above.
  if (FOptions.GridLines) {
    for (const TPrintedRow& row : printed) {
      TPagePainter(*row.Cells, strip, columnX, *FMeasured->Metrics)
          .PaintGridLines(page, row.Y, row.Height);
    }
  }
  // Starts at the top of the area and not at BodyTop, since the column letters stand in the room
  // BodyTop left free.
  if (FOptions.Headings) PaintHeadings(page, strip, columnX, printed, FMeasured->Area.TopMm);
  return page;
}

}  // namespace vexa::reports::sheet
