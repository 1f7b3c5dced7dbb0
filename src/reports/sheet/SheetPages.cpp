#include "reports/sheet/SheetPages.h"

#include <algorithm>
#include <numeric>

namespace vexa::reports::sheet {
namespace {

using namespace page;

constexpr double kPaddingMm = 0.8;
constexpr TColor kGridColor{160, 160, 160};

double CellWidthMm(const TSheet& sheet, const TCell& cell) {
  double width = 0;
  for (int c = cell.Column; c <= cell.LastColumn && c < static_cast<int>(sheet.Columns.size());
       ++c) {
    width += sheet.Columns[static_cast<std::size_t>(c)].WidthMm;
  }
  return width;
}

double CellHeightMm(const TSheet& sheet, const TCell& cell, const ITextMetrics& metrics) {
  const double lineHeight = metrics.LineHeightMm(cell.Style.Font);
  std::size_t lines = 1;
  if (cell.Style.Wrap) {
    const double width = CellWidthMm(sheet, cell) - 2 * kPaddingMm;
    lines = WrapText(DisplayText(cell.Value, cell.Style.Format), width, cell.Style.Font, metrics)
                .size();
  }
  return static_cast<double>(lines) * lineHeight + 2 * kPaddingMm;
}

std::vector<std::vector<const TCell*>> CellsByRow(const TSheet& sheet) {
  std::vector<std::vector<const TCell*>> rows(sheet.Rows.size());
  for (const TCell& cell : sheet.Cells) rows[static_cast<std::size_t>(cell.Row)].push_back(&cell);
  return rows;
}

// Draws the rows of one page and strip.
class TPagePainter {
 public:
  TPagePainter(const TSheet& sheet, const std::vector<const TCell*>& rowCells,
               const std::vector<int>& strip, double leftMm, const ITextMetrics& metrics)
      : FRowCells(rowCells), FStrip(strip), FMetrics(metrics) {
    double x = leftMm;
    for (const int column : strip) {
      FColumnX.push_back(x);
      x += sheet.Columns[static_cast<std::size_t>(column)].WidthMm;
    }
    FColumnX.push_back(x);
  }

  void PaintRow(TPage& page, double y, double height) const {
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
    if (cell.Style.Fill || cell.Style.Border) {
      page.Items.push_back(TBox{rect, cell.Style.Fill,
                                cell.Style.Border ? std::optional(kGridColor) : std::nullopt,
                                0.15});
    }
    const std::string text = DisplayText(cell.Value, cell.Style.Format);
    if (text.empty()) return;
    // A piece of a merged cell cut off from its start shows its text only where it fits.
    if (FStrip[first] != cell.Column &&
        FMetrics.WidthMm(text, cell.Style.Font) + 2 * kPaddingMm > rect.Width) {
      return;
    }
    // A one-line text on the left runs on over the empty cells at its right, as on screen.
    std::size_t textLast = last;
    if (!cell.Style.Wrap && cell.Style.Align == THorizontalAlign::Left &&
        cell.Column == cell.LastColumn) {
      while (textLast + 1 < FStrip.size() && !occupied[textLast + 1] &&
             FStrip[textLast + 1] == FStrip[textLast] + 1 &&
             FMetrics.WidthMm(text, cell.Style.Font) + 2 * kPaddingMm >
                 FColumnX[textLast + 1] - FColumnX[first]) {
        ++textLast;
      }
    }
    const TRectMm textRect{FColumnX[first] + kPaddingMm, y + kPaddingMm,
                           FColumnX[textLast + 1] - FColumnX[first] - 2 * kPaddingMm,
                           height - 2 * kPaddingMm};
    page.Items.push_back(TText{textRect, text, cell.Style.Font, cell.Style.Align,
                               cell.Style.Wrap ? TVerticalAlign::Top : TVerticalAlign::Middle,
                               cell.Style.TextColor, cell.Style.Wrap});
  }

  const std::vector<const TCell*>& FRowCells;
  const std::vector<int>& FStrip;
  const ITextMetrics& FMetrics;
  std::vector<double> FColumnX;
};

}  // namespace

std::vector<double> RowHeights(const TSheet& sheet, const ITextMetrics& metrics) {
  const double emptyRow = metrics.LineHeightMm(TFont{}) + 2 * kPaddingMm;
  std::vector<double> heights(sheet.Rows.size(), emptyRow);
  const auto rows = CellsByRow(sheet);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (sheet.Rows[r].HeightMm) {
      heights[r] = *sheet.Rows[r].HeightMm;
      continue;
    }
    for (const TCell* cell : rows[r]) {
      heights[r] = std::max(heights[r], CellHeightMm(sheet, *cell, metrics));
    }
  }
  return heights;
}

std::vector<std::vector<int>> ColumnStrips(const TSheet& sheet) {
  const TPrintSetup& print = sheet.Print;
  const double width = print.Size.WidthMm - print.LeftMarginMm - print.RightMarginMm;
  const int count = static_cast<int>(sheet.Columns.size());
  auto columnWidth = [&](int c) { return sheet.Columns[static_cast<std::size_t>(c)].WidthMm; };
  std::vector<std::vector<int>> strips;
  for (int column = 0; column < count;) {
    std::vector<int> strip;
    double used = 0;
    if (print.RepeatColumn >= 0 && column > print.RepeatColumn) {
      strip.push_back(print.RepeatColumn);
      used = columnWidth(print.RepeatColumn);
    }
    // At least one column per strip, however wide.
    do {
      strip.push_back(column);
      used += columnWidth(column);
      ++column;
    } while (column < count && used + columnWidth(column) <= width);
    strips.push_back(std::move(strip));
  }
  return strips;
}

std::vector<TPage> SheetPages(const TSheet& sheet, TBodyArea area, const ITextMetrics& metrics) {
  const std::vector<double> heights = RowHeights(sheet, metrics);
  const auto cellsByRow = CellsByRow(sheet);
  const TPrintSetup& print = sheet.Print;
  const double bottom = print.Size.HeightMm - area.BottomMm;
  const bool repeats = print.RepeatFirstRow >= 0 && print.RepeatLastRow >= print.RepeatFirstRow;

  std::vector<TPage> pages;
  const auto strips = ColumnStrips(sheet);
  for (std::size_t s = 0; s < strips.size(); ++s) {
    const std::vector<int>& strip = strips[s];
    // What stands above the headings (title, groups) prints once, in the first strip.
    const int firstRow = s > 0 && repeats ? print.RepeatFirstRow : 0;
    std::vector<TPagePainter> painters;
    for (const auto& rowCells : cellsByRow) {
      painters.emplace_back(sheet, rowCells, strip, print.LeftMarginMm, metrics);
    }
    TPage page;
    double y = area.TopMm;
    bool pageHasRows = false;
    for (int row = firstRow; row < sheet.RowCount(); ++row) {
      const double height = heights[static_cast<std::size_t>(row)];
      if (pageHasRows && y + height > bottom) {
        pages.push_back(std::move(page));
        page = TPage{};
        y = area.TopMm;
        if (repeats && row > print.RepeatLastRow) {
          for (int r = print.RepeatFirstRow; r <= print.RepeatLastRow; ++r) {
            painters[static_cast<std::size_t>(r)].PaintRow(page, y,
                                                           heights[static_cast<std::size_t>(r)]);
            y += heights[static_cast<std::size_t>(r)];
          }
        }
      }
      painters[static_cast<std::size_t>(row)].PaintRow(page, y, height);
      y += height;
      pageHasRows = true;
    }
    pages.push_back(std::move(page));
  }
  return pages;
}

}  // namespace vexa::reports::sheet
