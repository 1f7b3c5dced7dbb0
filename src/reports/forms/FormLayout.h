#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "reports/page/PageModel.h"
#include "reports/page/TextMetrics.h"

// A paper guide form as data: its title, section bands, numbered boxes and tables, each box and
// column with the fields of the page record that fill it. The layouts live in resources/forms/
// and are built into the program.
namespace vexa::reports::forms {

struct TFormBox {
  int Number = 0;
  std::string Title;
  // The page-record field ("Campo07"); empty for a box left blank (a signature).
  std::string Field;
  page::TRectMm Rect;
  double FontSizePt = 9;
  page::THorizontalAlign Align = page::THorizontalAlign::Left;
};

struct TFormSection {
  double Y = 0;
  double Height = 0;
  std::string Caption;
};

// A fixed text of the form, such as a declaration that the beneficiary signs, wrapped.
struct TFormParagraph {
  page::TRectMm Rect;
  double FontSizePt = 7;
  std::string Text;
};

// One column of a table: the fields whose values, joined, fill its cell in row k. A field
// spells the row as {k} ("Campo25_{k}") or with two digits as {kk} ("Campo34_seq{kk}").
struct TFormColumn {
  int Number = 0;
  // Empty for a column without heading (a caption line of the rows).
  std::string Title;
  std::vector<std::string> Fields;
  double X = 0;
  double Width = 0;
  // The line of the row the cell sits on, from 0, for tables whose rows take several lines.
  int Line = 0;
  page::THorizontalAlign Align = page::THorizontalAlign::Left;
};

struct TFormTable {
  double Y = 0;
  double HeadingHeight = 0;
  int Rows = 0;
  // The height of one row, all its lines together.
  double RowPitch = 0;
  double FontSizePt = 7;
  std::vector<TFormColumn> Columns;

  int LinesPerRow() const;
  double Left() const;
  double Right() const;
  double Bottom() const { return Y + HeadingHeight + Rows * RowPitch; }
};

struct TFormLayout {
  // One entry a line, stacked.
  std::vector<std::string> Title;
  std::string Subtitle;
  std::vector<TFormSection> Sections;
  std::vector<TFormBox> Boxes;
  std::vector<TFormTable> Tables;
  std::vector<TFormParagraph> Paragraphs;

  // The title lines joined by blanks.
  std::string TitleText() const;
};

class EFormLayoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the tab-separated layout text; EFormLayoutError names the line of a malformed entry.
TFormLayout ParseFormLayout(std::string_view text);

// The built-in layout of that name ("consulta"); EFormLayoutError when there is none.
const TFormLayout& FormLayout(std::string_view name);

// One page of the form: field -> value; absent fields print empty.
using TFormRecord = std::map<std::string, std::string>;

// The field names of a column's cell in row k (1-based).
std::vector<std::string> CellFields(const TFormColumn& column, int row);
// The text of that cell: its fields' values joined.
std::string CellText(const TFormColumn& column, int row, const TFormRecord& record);

// Ends a box whose value goes on on the guide's continuation sheet; a box too narrow for it
// ends in the cut mark alone.
inline constexpr std::string_view kContinuationMark = "… ver continuação";

// A value that its box could not hold at the smallest type: the continuation sheet prints it
// whole.
struct TContinuedValue {
  int Box = 0;
  // The box's number and caption ("41 - Descrição").
  std::string Caption;
  // The table row, from 1; 0 for a box printed once a page.
  int Row = 0;
  // The guide's page the box is on, from 1.
  int Page = 1;
  std::string Value;
  // The label that the form prints before the table row ("06 - "); empty for a row without one.
  std::string RowLabel = {};
};

// The form drawn with one record, every value fitted into its box; a value that does not fit
// ends in the continuation mark and is added to `continued`.
page::TPage FormPage(const TFormLayout& layout, const TFormRecord& record,
                     const page::ITextMetrics& metrics,
                     std::vector<TContinuedValue>* continued = nullptr);

// The continuation sheet of a guide, printed after its pages: the guide's number, then each
// value its boxes could not hold, under its box's number and caption, page by page in the
// order of the boxes' numbers; a table row's value after the row's label, and the value of a
// box printed on every page once. Empty without values.
std::vector<page::TPage> ContinuationPages(const TFormLayout& layout, std::string_view numeroGuia,
                                           const std::vector<TContinuedValue>& values,
                                           bool severalPages, const page::ITextMetrics& metrics);

}  // namespace vexa::reports::forms
