#include "reports/framework/DatasetReport.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "reports/page/TextFit.h"
#include "reports/sheet/SheetPages.h"

namespace vexa::reports {
namespace {

using namespace page;
using sheet::TCell;
using sheet::TCellStyle;

constexpr TColor kTitleColor{0, 58, 112};
constexpr TColor kBandFill{0, 84, 147};
constexpr TColor kHeadingFill{221, 231, 242};
constexpr TColor kOddFill{242, 242, 242};
constexpr TColor kDetailHeadingFill{236, 240, 245};
constexpr int kGroupValueColumn = 3;  // D
// On a folded page: where a group's values start.
constexpr double kPaperGroupValueMm = 45;
constexpr double kPaperGapMm = 1.5;
constexpr TFont kRecordFont{7.5};
constexpr TFont kHeadingFont{7.5, true};

TCellStyle TextStyle(double sizePt, bool bold = false, TColor color = kBlack) {
  TCellStyle style;
  style.Font = {sizePt, bold};
  style.TextColor = color;
  return style;
}

TCellStyle HeadingStyle(const TListingColumn& column) {
  TCellStyle style;
  style.Font = kHeadingFont;
  style.Fill = kHeadingFill;
  style.Align = column.Align;
  style.Border = true;
  style.Wrap = true;
  return style;
}

// Texts wrap and their rows grow; numbers and dates stay on their line.
TCellStyle RecordStyle(const TListingColumn& column, bool shaded) {
  TCellStyle style;
  style.Font = kRecordFont;
  style.Align = column.Align;
  style.Format = column.Format;
  style.Wrap = column.Format == sheet::TNumberFormat::General;
  style.Border = true;
  if (shaded) style.Fill = kOddFill;
  return style;
}

// Worksheet columns first to last, on one of the lines a record prints on.
struct TSpan {
  int Line = 0;
  int First = 0;
  int Last = 0;
};

// Where the parts of a listing stand on its worksheet.
struct TPlacement {
  std::vector<double> ColumnWidths;
  // What the headings and codes in each column fill of its width (see sheet::TColumn).
  std::vector<double> ColumnFilled;
  int Lines = 1;
  std::vector<TSpan> Columns;
  std::vector<TSpan> Bands;
  std::vector<TSpan> Details;
  TSpan GroupDescription;
  TSpan GroupValue;
};

// The width of a cell that shows text on one line at font.
double OneLineWidthMm(std::string_view text, const TFont& font, const ITextMetrics& metrics) {
  return metrics.WidthMm(text, font) + 2 * sheet::kCellPaddingMm;
}

// The width that the longest code of a column needs at font; 0 for a column of other values.
double CodeWidthMm(const TListingColumn& column, const TFont& font, const ITextMetrics& metrics) {
  if (column.CodeLength == 0) return 0;
  return OneLineWidthMm(std::string(static_cast<std::size_t>(column.CodeLength), '0'), font,
                        metrics);
}

// The width of a heading's longest word: narrower, the heading would break inside it.
double HeadingWordMm(const TListingColumn& column, const ITextMetrics& metrics) {
  const double widest = page::WidestWordMm(column.Heading, kHeadingFont, metrics);
  return widest > 0 ? widest + 2 * sheet::kCellPaddingMm : 0;
}

// The widths of the columns of one line, each code column widened to its codes' width and the
// other columns narrowed to make up for it: from what their headings' words leave, in
// proportion, or else all of them in proportion to their widths.
std::vector<double> WithCodesWhole(std::vector<double> widths,
                                   const std::vector<const TListingColumn*>& columns,
                                   const ITextMetrics& metrics) {
  double widened = 0;
  double others = 0;
  std::vector<double> spare(widths.size(), 0);
  for (std::size_t i = 0; i < widths.size(); ++i) {
    const double code = CodeWidthMm(*columns[i], kRecordFont, metrics);
    if (code > widths[i]) {
      widened += code - widths[i];
      widths[i] = code;
    } else if (code == 0) {
      others += widths[i];
      spare[i] = std::max(0.0, widths[i] - HeadingWordMm(*columns[i], metrics));
    }
  }
  if (widened == 0 || others <= widened) return widths;
  const double spareTotal = std::accumulate(spare.begin(), spare.end(), 0.0);
  for (std::size_t i = 0; i < widths.size(); ++i) {
    if (columns[i]->CodeLength != 0) continue;
    widths[i] -=
        spareTotal >= widened ? widened * spare[i] / spareTotal : widened * widths[i] / others;
  }
  return widths;
}

// What the headings and the codes of the columns fill of the worksheet's columns, as the
// narrowest cells that show them whole: each text in proportion to the widths of the worksheet
// columns it covers.
void FillColumns(TPlacement& placement, const TListingLayout& layout, const ITextMetrics& metrics) {
  placement.ColumnFilled.assign(placement.ColumnWidths.size(), 0);
  const auto fill = [&](const TSpan& span, const TListingColumn& column) {
    double width = 0;
    for (int c = span.First; c <= span.Last; ++c) {
      width += placement.ColumnWidths[static_cast<std::size_t>(c)];
    }
    if (width <= 0) return;
    const double filled =
        std::max(sheet::WholeTextWidthMm(column.Heading, width, kHeadingFont, metrics),
                 std::min(width, CodeWidthMm(column, {page::kMinLegiblePt}, metrics)));
    for (int c = span.First; c <= span.Last; ++c) {
      double& columnFilled = placement.ColumnFilled[static_cast<std::size_t>(c)];
      columnFilled = std::max(columnFilled,
                              placement.ColumnWidths[static_cast<std::size_t>(c)] * filled / width);
    }
  };
  for (std::size_t c = 0; c < layout.Columns.size(); ++c) {
    fill(placement.Columns[c], layout.Columns[c]);
  }
  for (std::size_t c = 0; c < layout.DetailColumns.size(); ++c) {
    fill(placement.Details[c], layout.DetailColumns[c]);
  }
}

std::vector<const TListingColumn*> ColumnsOf(const std::vector<TListingColumn>& columns) {
  std::vector<const TListingColumn*> pointers;
  for (const TListingColumn& column : columns) pointers.push_back(&column);
  return pointers;
}

// As the template has it: one line, each column in its own worksheet columns.
TPlacement TemplatePlacement(const TListingLayout& layout, const ITextMetrics& metrics) {
  TPlacement placement;
  std::vector<double> widths;
  for (const TListingColumn& column : layout.Columns) widths.push_back(column.WidthMm);
  widths = WithCodesWhole(std::move(widths), ColumnsOf(layout.Columns), metrics);
  std::vector<int> first;
  int next = 0;
  for (std::size_t c = 0; c < layout.Columns.size(); ++c) {
    const int span = layout.Columns[c].Span;
    first.push_back(next);
    placement.Columns.push_back({0, next, next + span - 1});
    for (int i = 0; i < span; ++i) placement.ColumnWidths.push_back(widths[c] / span);
    next += span;
  }
  first.push_back(next);
  for (const TListingBand& band : layout.Bands) {
    placement.Bands.push_back({0, first[static_cast<std::size_t>(band.FirstColumn)],
                               first[static_cast<std::size_t>(band.LastColumn) + 1] - 1});
  }
  for (std::size_t c = 0; c < layout.DetailColumns.size(); ++c) {
    const int column = layout.DetailFirstColumn + static_cast<int>(c);
    placement.Details.push_back({0, column, column});
  }
  placement.GroupDescription = {0, 0, 0};
  placement.GroupValue = {0, kGroupValueColumn, kGroupValueColumn};
  FillColumns(placement, layout, metrics);
  return placement;
}

// Edges of the columns of one paper line, from fromMm, their widths stretched to fill the width
// to toMm, with their codes whole.
std::vector<double> StretchedEdges(const std::vector<const TListingColumn*>& columns, double fromMm,
                                   double toMm, const ITextMetrics& metrics) {
  double total = 0;
  for (const TListingColumn* column : columns) total += column->WidthMm;
  std::vector<double> widths;
  for (const TListingColumn* column : columns) {
    widths.push_back(column->WidthMm * (toMm - fromMm) / total);
  }
  std::vector<double> edges{fromMm};
  for (const double width : WithCodesWhole(std::move(widths), columns, metrics)) {
    edges.push_back(edges.back() + width);
  }
  edges.back() = toMm;
  return edges;
}

// Folded: the worksheet's columns are the union of every paper line's column edges, and each
// part covers the columns between its edges.
TPlacement PaperPlacement(const TListingLayout& layout, const ITextMetrics& metrics) {
  const double width =
      layout.Size.WidthMm - sheet::TPrintSetup{}.LeftMarginMm - sheet::TPrintSetup{}.RightMarginMm;
  struct TEdges {
    int Line;
    double From;
    double To;
  };
  std::vector<TEdges> columns(layout.Columns.size());
  std::vector<TEdges> details(layout.DetailColumns.size());
  for (std::size_t line = 0; line < layout.PaperLines.size(); ++line) {
    std::vector<int> members;
    for (const int b : layout.PaperLines[line]) {
      const TListingBand& band = layout.Bands[static_cast<std::size_t>(b)];
      for (int c = band.FirstColumn; c <= band.LastColumn; ++c) members.push_back(c);
    }
    std::vector<const TListingColumn*> lineColumns;
    for (const int c : members) lineColumns.push_back(&layout.Columns[static_cast<std::size_t>(c)]);
    const std::vector<double> edges = StretchedEdges(lineColumns, 0, width, metrics);
    for (std::size_t i = 0; i < members.size(); ++i) {
      columns[static_cast<std::size_t>(members[i])] = {static_cast<int>(line), edges[i],
                                                       edges[i + 1]};
    }
  }
  if (!layout.DetailColumns.empty()) {
    const std::vector<double> edges =
        StretchedEdges(ColumnsOf(layout.DetailColumns), columns.front().To, width, metrics);
    for (std::size_t i = 0; i < details.size(); ++i) details[i] = {0, edges[i], edges[i + 1]};
  }

  // Edges a tenth of a millimetre apart are one.
  auto key = [](double mm) { return std::lround(mm * 10); };
  std::vector<long> grid{key(0), key(kPaperGroupValueMm), key(width)};
  for (const auto* parts : {&columns, &details}) {
    for (const TEdges& e : *parts) {
      grid.push_back(key(e.From));
      grid.push_back(key(e.To));
    }
  }
  std::sort(grid.begin(), grid.end());
  grid.erase(std::unique(grid.begin(), grid.end()), grid.end());
  TPlacement placement;
  placement.Lines = static_cast<int>(layout.PaperLines.size());
  for (std::size_t i = 1; i < grid.size(); ++i) {
    placement.ColumnWidths.push_back(static_cast<double>(grid[i] - grid[i - 1]) / 10);
  }
  auto span = [&](int line, double from, double to) {
    const auto at = [&](double mm) {
      return static_cast<int>(std::lower_bound(grid.begin(), grid.end(), key(mm)) - grid.begin());
    };
    return TSpan{line, at(from), at(to) - 1};
  };
  for (const TEdges& e : columns) placement.Columns.push_back(span(e.Line, e.From, e.To));
  for (const TEdges& e : details) placement.Details.push_back(span(0, e.From, e.To));
  for (const TListingBand& band : layout.Bands) {
    const TEdges& first = columns[static_cast<std::size_t>(band.FirstColumn)];
    placement.Bands.push_back(
        span(first.Line, first.From, columns[static_cast<std::size_t>(band.LastColumn)].To));
  }
  placement.GroupDescription = span(0, 0, kPaperGroupValueMm);
  placement.GroupValue = span(0, kPaperGroupValueMm, width);
  FillColumns(placement, layout, metrics);
  return placement;
}

// Places a listing's title, groups, headings and records on its worksheet. Keeps what it needs
// of the layout: the pages may make a record's cells again long after the placing.
class TListingPlacer {
 public:
  TListingPlacer(const TListingLayout& layout, TPlacement placement)
      : FLayout(layout), FPlacement(std::move(placement)) {
    for (const TListingColumn& column : layout.Columns) {
      FPlain.push_back(RecordStyle(column, false));
      FShaded.push_back(RecordStyle(column, true));
    }
    for (const TListingColumn& column : layout.DetailColumns) {
      FDetails.push_back(RecordStyle(column, false));
      TCellStyle style = HeadingStyle(column);
      style.Fill = kDetailHeadingFill;
      FDetailHeadings.push_back(style);
    }
  }

  // The worksheet's rows and the cells above its records; returns the first row of each record.
  // On paper the empty rows under the title and above the headings are narrow gaps, so that
  // the first page holds more than the groups.
  std::vector<int> PlaceRows(sheet::TSheet& sheet, const std::vector<TGrupo>& grupos,
                             const IListingRecords& records, bool onPaper) const {
    const auto gap = [&](int row) {
      if (onPaper) sheet.RowAt(row).HeightMm = kPaperGapMm;
    };
    sheet.Print.Size = FLayout.Size;
    for (std::size_t c = 0; c < FPlacement.ColumnWidths.size(); ++c) {
      sheet.Columns.push_back({FPlacement.ColumnWidths[c], FPlacement.ColumnFilled[c]});
    }
    const int lastColumn = static_cast<int>(FPlacement.ColumnWidths.size()) - 1;
    auto set = [&](int row, const TSpan& span, sheet::TCellValue value, sheet::TSharedStyle style) {
      sheet.SetCell(CellAt(row, span, std::move(value), style));
    };

    int row = 0;
    sheet.SetCell({row, 0, lastColumn, FLayout.Title, TextStyle(14, true, kTitleColor)});
    sheet.RowAt(row).HeightMm = 9;
    gap(row + 1);
    row += 2;
    for (const TGrupo& grupo : grupos) {
      set(row++, FPlacement.GroupDescription, grupo.Nome, TextStyle(8, true, kTitleColor));
      for (const TValor& valor : grupo.Valores) {
        set(row, FPlacement.GroupDescription, valor.Descricao + ":", TextStyle(7.5));
        set(row++, FPlacement.GroupValue, valor.Valor, TextStyle(7.5));
      }
    }
    gap(row++);

    // The band captions over the column headings, for each line a record prints on.
    const int headingsRow = row;
    TCellStyle band = TextStyle(7.5, true, kWhite);
    band.Fill = kBandFill;
    band.Align = THorizontalAlign::Center;
    band.Border = true;
    band.Wrap = true;
    for (std::size_t b = 0; b < FLayout.Bands.size(); ++b) {
      TSpan span = FPlacement.Bands[b];
      span.Line *= 2;
      set(headingsRow, span, FLayout.Bands[b].Caption, band);
    }
    for (std::size_t c = 0; c < FLayout.Columns.size(); ++c) {
      TSpan span = FPlacement.Columns[c];
      span.Line = 2 * span.Line + 1;
      set(headingsRow, span, FLayout.Columns[c].Heading, HeadingStyle(FLayout.Columns[c]));
    }
    row += 2 * FPlacement.Lines;
    // The headings stay with each other and with the first record.
    for (int r = headingsRow; r < row; ++r) sheet.RowAt(r).KeepWithNext = true;
    sheet.Print.RepeatFirstRow = headingsRow;
    sheet.Print.RepeatLastRow = row - 1;

    std::vector<int> firstRows;
    firstRows.reserve(records.RecordCount());
    for (std::size_t r = 0; r < records.RecordCount(); ++r) {
      firstRows.push_back(row);
      // A record's lines stay on one page, its last with its details' headings and these with
      // the first detail: details never open a page without the record they belong to.
      const std::size_t details = records.DetailCount(r);
      const int keptLines = FPlacement.Lines - (details > 0 ? 0 : 1);
      for (int line = 0; line < keptLines; ++line) sheet.RowAt(row + line).KeepWithNext = true;
      row += FPlacement.Lines;
      if (details > 0) {
        sheet.RowAt(row).KeepWithNext = true;
        row += 1 + static_cast<int>(details);
      }
      sheet.RowAt(row - 1);
    }
    return firstRows;
  }

  // The cells of a record whose first row is that one, in the worksheet's order.
  template <class TAdd>
  void MakeCells(TListingRecord record, int row, TAdd&& add) const {
    // Row numbers of the worksheet count from 1: odd rows are the even indexes.
    const auto& styles =
        FLayout.Shading == TRowShading::EveryRecord || row % 2 == 0 ? FShaded : FPlain;
    for (std::size_t c = 0; c < FLayout.Columns.size() && c < record.Values.size(); ++c) {
      add(CellAt(row, FPlacement.Columns[c], std::move(record.Values[c]), styles[c]));
    }
    row += FPlacement.Lines;
    if (record.Details.empty()) return;
    for (std::size_t c = 0; c < FLayout.DetailColumns.size(); ++c) {
      add(CellAt(row, FPlacement.Details[c], FLayout.DetailColumns[c].Heading, FDetailHeadings[c]));
    }
    ++row;
    for (auto& detail : record.Details) {
      for (std::size_t c = 0; c < FLayout.DetailColumns.size() && c < detail.size(); ++c) {
        add(CellAt(row, FPlacement.Details[c], std::move(detail[c]), FDetails[c]));
      }
      ++row;
    }
  }

  // At most a value a column for each record and detail, and the details' headings.
  std::size_t MostCells(const IListingRecords& records) const {
    std::size_t cells = 0;
    for (std::size_t r = 0; r < records.RecordCount(); ++r) {
      cells += FLayout.Columns.size();
      if (const std::size_t details = records.DetailCount(r); details > 0) {
        cells += (details + 1) * FLayout.DetailColumns.size();
      }
    }
    return cells;
  }

 private:
  static TCell CellAt(int row, const TSpan& span, sheet::TCellValue value,
                      sheet::TSharedStyle style) {
    return {row + span.Line, span.First, span.Last, std::move(value), style};
  }

  TListingLayout FLayout;
  TPlacement FPlacement;
  // The records' styles, a few for all their cells.
  std::vector<sheet::TSharedStyle> FPlain, FShaded, FDetails, FDetailHeadings;
};

// The cells of a listing's records, made again from the records for the rows asked for.
class TRecordCells final : public sheet::ISheetCells {
 public:
  TRecordCells(TListingPlacer placer, std::shared_ptr<const IListingRecords> records,
               std::vector<int> firstRows)
      : FPlacer(std::move(placer)),
        FRecords(std::move(records)),
        FFirstRows(std::move(firstRows)) {}

  std::vector<TCell> Cells(int firstRow, int lastRow) const override {
    std::vector<TCell> cells;
    // From the record that holds the first row: the last that starts on it or above it.
    const auto after = std::upper_bound(FFirstRows.begin(), FFirstRows.end(), firstRow);
    auto r = static_cast<std::size_t>(std::max(after - FFirstRows.begin() - 1, std::ptrdiff_t{0}));
    for (; firstRow <= lastRow && r < FFirstRows.size() && FFirstRows[r] <= lastRow; ++r) {
      FPlacer.MakeCells(FRecords->Record(r), FFirstRows[r], [&](TCell cell) {
        if (cell.Row >= firstRow && cell.Row <= lastRow) cells.push_back(std::move(cell));
      });
    }
    return cells;
  }

 private:
  TListingPlacer FPlacer;
  std::shared_ptr<const IListingRecords> FRecords;
  std::vector<int> FFirstRows;
};

}  // namespace

sheet::TSheet ListingSheet(const TListingLayout& layout, const std::vector<TGrupo>& grupos,
                           const IListingRecords& records, const page::ITextMetrics& metrics) {
  const TListingPlacer placer(layout, TemplatePlacement(layout, metrics));
  sheet::TSheet sheet;
  const std::vector<int> firstRows = placer.PlaceRows(sheet, grupos, records, false);
  // Hundreds of thousands of cells are made in one block, without the copies and the spare room
  // of a block that grows.
  sheet.Cells.reserve(sheet.Cells.size() + placer.MostCells(records));
  for (std::size_t r = 0; r < records.RecordCount(); ++r) {
    placer.MakeCells(records.Record(r), firstRows[r],
                     [&](TCell cell) { sheet.SetCell(std::move(cell)); });
  }
  return sheet;
}

TDatasetReport::TDatasetReport(const std::filesystem::path& fileName,
                               tiss::binding::IArquivoTiss* arquivoTiss, TReportSettings settings,
                               std::shared_ptr<const IListingRecords> records)
    : TReportBase(fileName, arquivoTiss, std::move(settings)), FRecords(std::move(records)) {}

TReportContent TDatasetReport::Build() {
  const TListingLayout& layout = Layout();
  TReportContent content;
  content.Title = layout.Title;
  content.Size = layout.Size;
  // The records are drawn up anew for each, one at a time: the pages and the spreadsheet are
  // seldom both made, and the rows they come from are kept anyway.
  content.MakeSheets = [this] {
    std::vector<sheet::TSheet> sheets;
    sheets.push_back(ListingSheet(Layout(), Grupos(), *FRecords, Metrics()));
    sheet::FixMergedRowHeights(sheets.front(), Metrics());
    return sheets;
  };
  // The pages hold the worksheet's rows and the cells above the records; a record's cells are
  // made from it when its rows are measured and again when a page that shows them is drawn.
  // Unfolded, the pages are the spreadsheet's worksheet; the pagination finds the same heights
  // that the spreadsheet's merged rows are given.
  content.MakePrintSheet = [this] {
    const TListingLayout& listing = Layout();
    TListingPlacer placer(listing, listing.PaperLines.empty()
                                       ? TemplatePlacement(listing, Metrics())
                                       : PaperPlacement(listing, Metrics()));
    auto sheet = std::make_shared<sheet::TSheet>();
    std::vector<int> firstRows = placer.PlaceRows(*sheet, Grupos(), *FRecords, true);
    return std::make_shared<const sheet::TSheetPagination>(
        std::move(sheet), sheet::TBodyArea{kTopMarginMm, kBottomMarginMm}, Settings().Metrics,
        sheet::TPrintOptions{},
        std::make_shared<const TRecordCells>(std::move(placer), FRecords, std::move(firstRows)));
  };
  return content;
}

}  // namespace vexa::reports
