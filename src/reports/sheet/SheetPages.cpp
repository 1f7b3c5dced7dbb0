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
  // A listing uses a handful of fonts over hundreds of thousands of cells.
  std::vector<std::pair<TFont, double>> lineHeights;
  auto oneLine = [&](const TFont& font) {
    for (const auto& [known, height] : lineHeights) {
      if (known == font) return height;
    }
    lineHeights.emplace_back(font, metrics.LineHeightMm(font) + 2 * kPaddingMm);
    return lineHeights.back().second;
  };
  for (const TCell& cell : sheet.Cells) {
    const auto r = static_cast<std::size_t>(cell.Row);
    if (sheet.Rows[r].HeightMm) continue;
    const double height =
        cell.Style.Wrap ? CellHeightMm(sheet, cell, metrics) : oneLine(cell.Style.Font);
    heights[r] = std::max(heights[r], height);
  }
  for (std::size_t r = 0; r < heights.size(); ++r) {
    if (sheet.Rows[r].HeightMm) heights[r] = *sheet.Rows[r].HeightMm;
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

TSheetPagination::TSheetPagination(std::shared_ptr<const TSheet> sheet, TBodyArea area,
                                   std::shared_ptr<const ITextMetrics> metrics)
    : FSheet(std::move(sheet)),
      FArea(area),
      FMetrics(std::move(metrics)),
      FHeights(RowHeights(*FSheet, *FMetrics)),
      FCellsByRow(CellsByRow(*FSheet)),
      FStrips(ColumnStrips(*FSheet)) {
  const TPrintSetup& print = FSheet->Print;
  const double bottom = print.Size.HeightMm - FArea.BottomMm;
  const bool repeats = print.RepeatFirstRow >= 0 && print.RepeatLastRow >= print.RepeatFirstRow;
  double headingsHeight = 0;
  for (int r = print.RepeatFirstRow; repeats && r <= print.RepeatLastRow; ++r) {
    headingsHeight += FHeights[static_cast<std::size_t>(r)];
  }
  for (int s = 0; s < static_cast<int>(FStrips.size()); ++s) {
    // What stands above the headings (title, groups) prints once, in the first strip.
    TSpan span{s, s > 0 && repeats ? print.RepeatFirstRow : 0};
    double y = FArea.TopMm;
    for (int row = span.FirstRow; row < FSheet->RowCount(); ++row) {
      const double height = FHeights[static_cast<std::size_t>(row)];
      if (span.LastRow >= span.FirstRow && y + height > bottom) {
        FSpans.push_back(span);
        span = TSpan{s, row, row - 1, repeats && row > print.RepeatLastRow};
        y = FArea.TopMm + (span.Headings ? headingsHeight : 0);
      }
      span.LastRow = row;
      y += height;
    }
    FSpans.push_back(span);
  }
}

TPage TSheetPagination::Page(int index) const {
  const TSpan& span = FSpans[static_cast<std::size_t>(index)];
  const TPrintSetup& print = FSheet->Print;
  const std::vector<int>& strip = FStrips[static_cast<std::size_t>(span.Strip)];
  TPage page;
  double y = FArea.TopMm;
  auto paint = [&](int row) {
    const auto r = static_cast<std::size_t>(row);
    TPagePainter(*FSheet, FCellsByRow[r], strip, print.LeftMarginMm, *FMetrics)
        .PaintRow(page, y, FHeights[r]);
    y += FHeights[r];
  };
  if (span.Headings) {
    for (int r = print.RepeatFirstRow; r <= print.RepeatLastRow; ++r) paint(r);
  }
  for (int r = span.FirstRow; r <= span.LastRow; ++r) paint(r);
  return page;
}

}  // namespace vexa::reports::sheet
