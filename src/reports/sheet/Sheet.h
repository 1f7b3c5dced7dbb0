#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "reports/page/PageModel.h"
#include "xml/XmlValueTypes.h"

// A filled worksheet: the cells a listing writes, with their formats, column widths and print
// setup. The spreadsheet export writes it as it is; the paginator lays it out on pages the way
// a spreadsheet program prints it (rows down, then columns across, heading rows repeated).
namespace vexa::reports::sheet {

using TCellValue = std::variant<std::monostate, std::string, double, xml::TDate>;

enum class TNumberFormat {
  General,
  Integer,  // "#,0"
  Amount,   // "#,0.00"
  // "#,0.00##": a quantity, which the schema allows with four decimals.
  Quantity,
  Date,  // "dd/mm/yyyy"
};

struct TCellStyle {
  page::TFont Font;
  std::optional<page::TColor> Fill;
  page::TColor TextColor = page::kBlack;
  TNumberFormat Format = TNumberFormat::General;
  page::THorizontalAlign Align = page::THorizontalAlign::Left;
  bool Wrap = false;
  bool Border = false;
  auto operator<=>(const TCellStyle&) const = default;
};

// A cell's style, kept once for the whole program: a listing's hundreds of thousands of cells
// share a handful of styles, and a cell holds only where its style is.
class TSharedStyle {
 public:
  TSharedStyle() : TSharedStyle(TCellStyle{}) {}
  // Implicit: a cell is given its style as it is.
  TSharedStyle(const TCellStyle& style);  // NOLINT(google-explicit-constructor)

  const TCellStyle& operator*() const { return *FStyle; }
  const TCellStyle* operator->() const { return FStyle; }

 private:
  const TCellStyle* FStyle;
};

// One cell, 0-based; LastColumn beyond Column merges the cells of the row up to it.
struct TCell {
  int Row = 0;
  int Column = 0;
  int LastColumn = 0;
  TCellValue Value;
  TSharedStyle Style;
};

struct TColumn {
  double WidthMm = 20;
  // What the texts that must stay whole (headings, codes) fill of the width: printed beside the
  // row numbers, the column gives up only the rest.
  double FilledMm = 0;
};

struct TRow {
  // Fixed height; without one the row grows to hold its wrapped texts.
  std::optional<double> HeightMm;
  // Printed on the same page as the row after it (the lines of one record, a heading and what
  // it heads), unless together they are taller than a page.
  bool KeepWithNext = false;
};

// What a spreadsheet program prints besides the cells, when asked.
struct TPrintOptions {
  bool GridLines = false;
  // The column letters above and the row numbers left of the cells.
  bool Headings = false;
  auto operator<=>(const TPrintOptions&) const = default;
};

struct TPrintSetup {
  page::TPageSize Size = page::kA4Landscape;
  double LeftMarginMm = 10;
  double RightMarginMm = 10;
  // Rows printed again at the top of every page after the first that shows them (0-based,
  // inclusive); none when FirstRow is negative.
  int RepeatFirstRow = -1;
  int RepeatLastRow = -1;
};

struct TSheet {
  std::string Name = "Data";
  std::vector<TColumn> Columns;
  std::vector<TRow> Rows;
  std::vector<TCell> Cells;
  TPrintSetup Print;

  int RowCount() const { return static_cast<int>(Rows.size()); }
  // Adds the row (and any rows before it) when absent.
  TRow& RowAt(int row);
  void SetCell(TCell cell);
};

// The text a cell shows: numbers in the pt-BR forms of their format, dates as dd/mm/yyyy.
std::string DisplayText(const TCellValue& value, TNumberFormat format);

// The spreadsheet column name of a 0-based index: 0 "A", 25 "Z", 26 "AA".
std::string ColumnName(int column);

}  // namespace vexa::reports::sheet
