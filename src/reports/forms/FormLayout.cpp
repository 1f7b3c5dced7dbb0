/*
 * Turns tab-separated layout texts into form structures and draws them, filled from a page record,
 * as page items placed in millimetres. ParseFormLayout splits a text into lines for ParseEntry,
 * and FormLayout keeps the built-in layouts parsed. FormPage draws the title, sections, boxes,
 * tables and paragraphs; the values of boxes and cells pass through FitValue, which notes those
 * that had to be cut. ContinuationPages takes these notes for a whole guide, sorts them, merges
 * repeats and prints each in full on extra sheets.
 */
#include "reports/forms/FormLayout.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <tuple>

#include "reports/forms/FormLayoutTexts.h"
#include "reports/page/TextFit.h"

namespace vexa::reports::forms {
namespace {

using namespace page;

constexpr TColor kFormLine{70, 70, 70};
constexpr TColor kCellLine{160, 160, 160};
constexpr TColor kBandFill{214, 222, 232};
constexpr TColor kTitleText{90, 90, 90};
// The form's horizontal limits: section bands and continuation boxes span them, and a table's Left
// and Right start their searches from the opposite limit.
constexpr double kLeft = 12;
constexpr double kRight = 285;
constexpr double kTitleTop = 6;
constexpr double kTitleHeight = 12;
constexpr TFont kBoxTitleFont{5.5};
constexpr double kBoxTitleHeight = 2.9;
// A box at least this high reads from its top, as a paragraph.
constexpr double kTallBoxMm = 14;

// Keeps empty parts, so two separators in a row give an empty field, and an empty text gives one
// empty part: the result always has a first element, which ParseEntry relies on. The parts are
// views into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? text.npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Takes the whole field or throws: "12.5" gives 12.5, while "12mm", " 12", "12,5" and an empty
// field are errors. from_chars ignores the locale, so the decimal sign stays a point under the
// Brazilian default.
double Number(std::string_view text, int lineNumber) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    throw EFormLayoutError(fmt::format("line {}: \"{}\" is not a number", lineNumber, text));
  }
  return value;
}

THorizontalAlign Align(std::string_view text, int lineNumber) {
  if (text == "left") return THorizontalAlign::Left;
  if (text == "center") return THorizontalAlign::Center;
  if (text == "right") return THorizontalAlign::Right;
  throw EFormLayoutError(fmt::format("line {}: unknown alignment \"{}\"", lineNumber, text));
}

// A dash in the layout stands for an empty text, as for a box that no record field fills.
std::string Field(std::string_view text) {
  return text == "-" ? std::string() : std::string(text);
}

// Kind and exact field count together choose the branch, so a box line with a field too few ends
// in the last error instead of a half-filled box. The count includes the kind: a box has ten
// fields, its kind and nine values. Texts are copied into the layout, which therefore does not
// depend on the parsed text.
void ParseEntry(const std::vector<std::string_view>& fields, int line, TFormLayout& layout) {
  const std::string_view kind = fields[0];
  if (kind == "title" && fields.size() == 2) {
    layout.Title.emplace_back(fields[1]);
  } else if (kind == "subtitle" && fields.size() == 2) {
    layout.Subtitle = fields[1];
  } else if (kind == "section" && fields.size() == 4) {
    layout.Sections.push_back(
        {Number(fields[1], line), Number(fields[2], line), std::string(fields[3])});
  } else if (kind == "box" && fields.size() == 10) {
    layout.Boxes.push_back({static_cast<int>(Number(fields[1], line)),
                            std::string(fields[2]),
                            Field(fields[3]),
                            {Number(fields[4], line), Number(fields[5], line),
                             Number(fields[6], line), Number(fields[7], line)},
                            Number(fields[8], line),
                            Align(fields[9], line)});
  } else if (kind == "table" && fields.size() == 6) {
    layout.Tables.push_back({Number(fields[1], line),
                             Number(fields[2], line),
                             static_cast<int>(Number(fields[3], line)),
                             Number(fields[4], line),
                             Number(fields[5], line),
                             {}});
  } else if (kind == "column" && fields.size() == 8) {
    // A column joins the table line read last, so the order of these lines matters.
    if (layout.Tables.empty()) {
      throw EFormLayoutError(fmt::format("line {}: a column before any table", line));
    }
    TFormColumn column{static_cast<int>(Number(fields[1], line)),
                       Field(fields[2]),
                       {},
                       Number(fields[4], line),
                       Number(fields[5], line),
                       static_cast<int>(Number(fields[6], line)),
                       Align(fields[7], line)};
    // A plus sign joins fields in one cell: "A+B" gives two names, whose values CellText prints
    // with nothing between them. A dash leaves the column without fields and its cells blank.
    if (fields[3] != "-") {
      for (const std::string_view field : Split(fields[3], '+')) column.Fields.emplace_back(field);
    }
    layout.Tables.back().Columns.push_back(std::move(column));
  } else if (kind == "paragraph" && fields.size() == 7) {
    layout.Paragraphs.push_back({{Number(fields[1], line), Number(fields[2], line),
                                  Number(fields[3], line), Number(fields[4], line)},
                                 Number(fields[5], line),
                                 std::string(fields[6])});
  } else {
    throw EFormLayoutError(fmt::format(
        "line {}: not a title, subtitle, section, box, table, column or paragraph", line));
  }
}

// The search goes on after the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, or the loop would find a match at every step and not
// end.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

void DrawTitle(const TFormLayout& layout, TPage& page) {
  page.Items.push_back(TImage{{kLeft, kTitleTop, 50, kTitleHeight}, "logo"});
  // A title alone on one line takes the larger type. Otherwise the title lines and the subtitle
  // share the 12 mm band equally: two title lines and a subtitle get 4 mm each.
  const bool oneLine = layout.Title.size() == 1 && layout.Subtitle.empty();
  const TFont font{oneLine ? 15.0 : 11.0, true};
  const std::size_t lines = layout.Title.size() + (layout.Subtitle.empty() ? 0 : 1);
  // Counts at least one line, so a layout with neither title nor subtitle does not divide by zero.
  const double lineHeight = kTitleHeight / static_cast<double>(std::max<std::size_t>(lines, 1));
  double y = kTitleTop;
  for (const std::string& line : layout.Title) {
    page.Items.push_back(TText{
        {66, y, 160, lineHeight}, line, font, THorizontalAlign::Center, TVerticalAlign::Middle});
    y += lineHeight;
  }
  if (!layout.Subtitle.empty()) {
    page.Items.push_back(TText{{66, y, 160, lineHeight},
                               layout.Subtitle,
                               {8, false, true},
                               THorizontalAlign::Center,
                               TVerticalAlign::Middle});
  }
}

// The value fitted into its area; one that does not fit goes on the continuation sheet too.
TFittedText FitValue(const std::string& value, const TRectMm& area, double sizePt,
                     const ITextMetrics& metrics, int box, const std::string& caption, int row,
                     std::string rowLabel, std::vector<TContinuedValue>* continued) {
  // A box too narrow for the whole mark ends in the cut mark alone.
  const std::string_view mark = metrics.WidthMm(kContinuationMark, {kMinLegiblePt}) <= area.Width
                                    ? kContinuationMark
                                    : kCutMark;
  TFittedText fitted = FitText(value, area.Width, area.Height, {sizePt}, metrics, true, mark);
  // Without a list the value still prints cut, but nothing is noted. The note holds the whole
  // value, not just the part that was cut off.
  if (fitted.Cut && continued) {
    continued->push_back({box, caption, row, 1, value, std::move(rowLabel)});
  }
  return fitted;
}

// The band runs the full width of the form; continuation sheets use it for their heading too.
void DrawSection(const TFormSection& section, TPage& page) {
  page.Items.push_back(
      TBox{{kLeft, section.Y, kRight - kLeft, section.Height}, kBandFill, std::nullopt});
  page.Items.push_back(TText{
      {kLeft + 2, section.Y, kRight - kLeft - 4, section.Height}, section.Caption, {7, true}});
}

// Frame and title are drawn before the value is looked up, so a box with no field or no value
// still prints as an empty box.
void DrawBox(const TFormBox& box, const TFormRecord& record, const ITextMetrics& metrics,
             TPage& page, std::vector<TContinuedValue>* continued) {
  page.Items.push_back(TBox{box.Rect, std::nullopt, kFormLine, 0.25});
  page.Items.push_back(
      TText{{box.Rect.X + 1, box.Rect.Y + 0.4, box.Rect.Width - 2, kBoxTitleHeight},
            box.Title,
            kBoxTitleFont,
            THorizontalAlign::Left,
            TVerticalAlign::Top,
            kTitleText});
  if (box.Field.empty()) return;
  const auto value = record.find(box.Field);
  if (value == record.end() || value->second.empty()) return;
  // The value takes the whole box under its title's line.
  const double top = box.Rect.Y + 0.4 + metrics.LineHeightMm(kBoxTitleFont);
  // A box at Y 20 and 8 mm high, with a title line of 2.5 mm, leaves the value the space from 22.9
  // to 27.7, that is 4.8 mm.
  const TRectMm area{box.Rect.X + 1.5, top, box.Rect.Width - 3, box.Rect.Bottom() - top - 0.3};
  const bool tall = box.Rect.Height >= kTallBoxMm;
  page.Items.push_back(FittedTextItem(FitValue(value->second, area, box.FontSizePt, metrics,
                                               box.Number, box.Title, 0, {}, continued),
                                      area, box.Align,
                                      tall ? TVerticalAlign::Top : TVerticalAlign::Middle, kBlack));
}

// The label that the form prints before a table's row: the values of its sequence fields.
std::string RowLabel(const TFormTable& table, int row, const TFormRecord& record) {
  std::string label;
  for (const TFormColumn& column : table.Columns) {
    for (const std::string& field : CellFields(column, row)) {
      // A label field is known by "_seq" in its name; the row's other fields are passed over.
      if (field.find("_seq") == std::string::npos) continue;
      if (const auto value = record.find(field); value != record.end()) label += value->second;
    }
  }
  return label;
}

// The heading of every column over its cells, one thin box per cell and a rule under each row.
void DrawTable(const TFormTable& table, const TFormRecord& record, const ITextMetrics& metrics,
               TPage& page, std::vector<TContinuedValue>* continued) {
  const double left = table.Left();
  const double right = table.Right();
  page.Items.push_back(
      TBox{{left, table.Y, right - left, table.Bottom() - table.Y}, std::nullopt, kFormLine, 0.25});
  // Only titled columns count, so the heading can have fewer lines than a row: if just the first
  // line of the rows has titles, that line gets the whole heading height.
  int headingLines = 1;
  for (const TFormColumn& column : table.Columns) {
    if (!column.Title.empty()) headingLines = std::max(headingLines, column.Line + 1);
  }
  const double headingLine = table.HeadingHeight / headingLines;
  // RowPitch covers all lines of a row: 9 mm over three lines gives cells 3 mm high.
  const double line = table.RowPitch / table.LinesPerRow();
  const double firstRow = table.Y + table.HeadingHeight;
  // Goes down each column in turn, so cut values are noted in column order; GivenValues later
  // sorts them by box and row.
  for (const TFormColumn& column : table.Columns) {
    if (!column.Title.empty()) {
      page.Items.push_back(TText{{column.X + 0.5, table.Y + column.Line * headingLine + 0.2,
                                  column.Width - 1, headingLine - 0.2},
                                 column.Title,
                                 kBoxTitleFont,
                                 column.Align,
                                 TVerticalAlign::Top,
                                 kTitleText,
                                 true});
    }
    for (int row = 1; row <= table.Rows; ++row) {
      const TRectMm cell{column.X, firstRow + (row - 1) * table.RowPitch + column.Line * line,
                         column.Width, line};
      page.Items.push_back(TBox{{cell.X + 0.3, cell.Y + 0.3, cell.Width - 0.6, cell.Height - 0.6},
                                std::nullopt,
                                kCellLine,
                                0.1});
      const std::string text = CellText(column, row, record);
      if (text.empty()) continue;
      const TRectMm area{cell.X + 0.8, cell.Y, cell.Width - 1.6, cell.Height};
      // The continuation sheet has to name the value's column, so one without a heading goes by
      // its number.
      const std::string caption =
          column.Title.empty() ? std::to_string(column.Number) : column.Title;
      page.Items.push_back(
          FittedTextItem(FitValue(text, area, table.FontSizePt, metrics, column.Number, caption,
                                  row, RowLabel(table, row, record), continued),
                         area, column.Align, TVerticalAlign::Middle, kBlack));
    }
  }
  // Stops before the last row, whose lower edge is already the table's outline.
  for (int row = 1; row < table.Rows; ++row) {
    const double y = firstRow + row * table.RowPitch;
    page.Items.push_back(TLine{left, y, right, y, kCellLine, 0.15});
  }
}

}  // namespace

// The highest Line is an index from 0, so 2 means three lines. The result is at least 1, as
// DrawTable divides the row height by it.
int TFormTable::LinesPerRow() const {
  int lines = 1;
  for (const TFormColumn& column : Columns) lines = std::max(lines, column.Line + 1);
  return lines;
}

// Starts at the far limit so that a column further left replaces it. The table needs a column for
// this to mean anything: without one, Left gives 285 and Right 12.
double TFormTable::Left() const {
  double left = kRight;
  for (const TFormColumn& column : Columns) left = std::min(left, column.X);
  return left;
}

double TFormTable::Right() const {
  double right = kLeft;
  for (const TFormColumn& column : Columns) right = std::max(right, column.X + column.Width);
  return right;
}

std::string TFormLayout::TitleText() const {
  std::string text;
  for (const std::string& line : Title) text += (text.empty() ? "" : " ") + line;
  return text;
}

TFormLayout ParseFormLayout(std::string_view text) {
  TFormLayout layout;
  int lineNumber = 0;
  // Lines are counted before blank ones and # comments are skipped, so the number in an error
  // matches the layout text. Only a newline ends a line; a carriage return would stay in the last
  // field.
  for (const std::string_view line : Split(text, '\n')) {
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;
    ParseEntry(Split(line, '\t'), lineNumber, layout);
  }
  return layout;
}

const TFormLayout& FormLayout(std::string_view name) {
  // The first call parses every built-in layout, and initialisation of a local static is
  // thread-safe. A malformed layout therefore throws whichever name was asked for, and the next
  // call parses again. The map does not change afterwards, so returned references stay valid until
  // the program ends. The transparent comparison finds a string_view without building a string.
  static const std::map<std::string, TFormLayout, std::less<>> layouts = [] {
    std::map<std::string, TFormLayout, std::less<>> parsed;
    for (const auto& [layoutName, text] : kFormLayoutTexts) {
      parsed.emplace(layoutName, ParseFormLayout(text));
    }
    return parsed;
  }();
  const auto found = layouts.find(name);
  if (found == layouts.end()) {
    throw EFormLayoutError(fmt::format("no form layout \"{}\"", name));
  }
  return found->second;
}

std::vector<std::string> CellFields(const TFormColumn& column, int row) {
  std::vector<std::string> fields;
  for (const std::string& field : column.Fields) {
    // Row 3 turns "Campo25_{k}" into "Campo25_3" and "Campo34_seq{kk}" into "Campo34_seq03". Two
    // digits are a minimum: row 12 gives 12 in both forms.
    fields.push_back(ReplaceAll(ReplaceAll(field, "{kk}", fmt::format("{:02}", row)), "{k}",
                                std::to_string(row)));
  }
  return fields;
}

// Absent fields add nothing, so a cell with a value for one of its two fields prints that one
// alone.
std::string CellText(const TFormColumn& column, int row, const TFormRecord& record) {
  std::string text;
  for (const std::string& field : CellFields(column, row)) {
    const auto value = record.find(field);
    if (value != record.end()) text += value->second;
  }
  return text;
}

// Adds to `continued` without clearing it, so one list can gather a guide's pages. Each new note
// says page 1, whatever page is being drawn; for later pages the caller has to set Page before
// ContinuationPages sorts and captions by it.
TPage FormPage(const TFormLayout& layout, const TFormRecord& record, const ITextMetrics& metrics,
               std::vector<TContinuedValue>* continued) {
  TPage page;
  DrawTitle(layout, page);
  for (const TFormSection& section : layout.Sections) {
    DrawSection(section, page);
  }
  for (const TFormBox& box : layout.Boxes) DrawBox(box, record, metrics, page, continued);
  for (const TFormTable& table : layout.Tables) DrawTable(table, record, metrics, page, continued);
  for (const TFormParagraph& paragraph : layout.Paragraphs) {
    page.Items.push_back(TText{paragraph.Rect,
                               paragraph.Text,
                               {paragraph.FontSizePt},
                               THorizontalAlign::Left,
                               TVerticalAlign::Top,
                               kBlack,
                               true});
  }
  return page;
}

}  // namespace vexa::reports::forms

namespace vexa::reports::forms {
namespace {

constexpr double kContinuationTop = 26;
constexpr double kContinuationBottom = 200;
constexpr TFont kContinuedValueFont{8};

// A value as the continuation sheet gives it: once, however many of the guide's pages show it.
struct TGivenValue {
  // The first of the merged entries; as they are sorted by page, its Page is the first that shows
  // the value.
  TContinuedValue Value;
  bool OnSeveralPages = false;
};

// The caption names where the value stands when the box and the row's label do not: the page
// of a box that holds it on that page alone, the page and the row of a row without a label.
std::string ContinuedCaption(const TGivenValue& given, bool severalPages) {
  const TContinuedValue& value = given.Value;
  const bool row = value.Row > 0 && value.RowLabel.empty();
  // In a guide of several pages, a box cut on page 2 alone adds "(página 2)" to its caption, and
  // row 3 without a label adds "(página 2, linha 3)". In a one-page guide that row adds just
  // "(linha 3)". A labelled row adds nothing, since its label is printed before the value.
  const bool page = severalPages && !given.OnSeveralPages && (value.Row == 0 || row);
  if (!page && !row) return value.Caption;
  std::string where = page ? fmt::format("página {}", value.Page) : std::string();
  if (row) where += fmt::format("{}linha {}", where.empty() ? "" : ", ", value.Row);
  return fmt::format("{} ({})", value.Caption, where);
}

// The values page by page in the order of the boxes, a box printed on every page with the same
// value on each given once.
std::vector<TGivenValue> GivenValues(std::vector<TContinuedValue> values) {
  // Page comes first in the comparison, so box 50 of page 1 precedes box 8 of page 2; equal keys
  // keep their order. The list is the function's own copy, so sorting it and moving its values out
  // leave the caller's untouched.
  std::stable_sort(values.begin(), values.end(), [](const auto& a, const auto& b) {
    return std::tie(a.Page, a.Box, a.Row) < std::tie(b.Page, b.Box, b.Row);
  });
  std::vector<TGivenValue> given;
  for (TContinuedValue& value : values) {
    const auto same = std::find_if(given.begin(), given.end(), [&](const TGivenValue& g) {
      // Only boxes outside tables merge, and only with equal text: box 41 with different texts on
      // pages 1 and 2 stays two entries, each captioned with its page. Table rows stay apart even
      // when their texts match, as each stands for its own row.
      return value.Row == 0 && g.Value.Row == 0 && g.Value.Box == value.Box &&
             g.Value.Value == value.Value;
    });
    if (same != given.end()) {
      same->OnSeveralPages = true;
    } else {
      given.push_back({std::move(value)});
    }
  }
  return given;
}

}  // namespace

std::vector<TPage> ContinuationPages(const TFormLayout& layout, std::string_view numeroGuia,
                                     const std::vector<TContinuedValue>& values, bool severalPages,
                                     const ITextMetrics& metrics) {
  const std::vector<TGivenValue> ordered = GivenValues(values);
  std::vector<TPage> pages;
  double y = kContinuationBottom;
  // Leaves 1.5 mm inside each edge of the box: 285 - 12 - 3 gives 270 mm. Wrapping and drawing use
  // the same width, so the lines measured here are the lines printed.
  const double width = kRight - kLeft - 3;
  const double captionHeight = metrics.LineHeightMm(kBoxTitleFont) + 0.4;
  for (const TGivenValue& given : ordered) {
    // The row's label is joined on before wrapping, so that the first line leaves room for it and
    // the height below counts any line it adds.
    const std::vector<std::string> lines =
        WrapText(given.Value.RowLabel + given.Value.Value, width, kContinuedValueFont, metrics);
    const double valueHeight =
        static_cast<double>(lines.size()) * metrics.LineHeightMm(kContinuedValueFont);
    const double height = captionHeight + valueHeight + 1;
    // A value stays together on one sheet: at 180 mm, one 25 mm high would end at 205, past the
    // limit of 200, and so opens a new sheet.
    if (pages.empty() || y + height > kContinuationBottom) {
      TPage& page = pages.emplace_back();
      DrawTitle(layout, page);
      // The band lies from 21 to 24.4 mm, between the title, which ends at 18, and the first value
      // at 26.
      DrawSection({kContinuationTop - 5, 3.4,
                   fmt::format("Folha de Continuação - Nº Guia no Prestador: {}", numeroGuia)},
                  page);
      y = kContinuationTop;
    }
    // Fetched after the branch, because adding a sheet can move the earlier ones in memory.
    TPage& page = pages.back();
    const TRectMm box{kLeft, y, kRight - kLeft, height};
    page.Items.push_back(TBox{box, std::nullopt, kFormLine, 0.25});
    page.Items.push_back(TText{{kLeft + 1, y + 0.4, box.Width - 2, captionHeight},
                               ContinuedCaption(given, severalPages),
                               kBoxTitleFont,
                               THorizontalAlign::Left,
                               TVerticalAlign::Top,
                               kTitleText});
    // Built straight from the wrapped lines, without FitText, which could cut the value that this
    // sheet has to give whole.
    page.Items.push_back(FittedTextItem({lines, kContinuedValueFont, false},
                                        {kLeft + 1.5, y + captionHeight, width, valueHeight},
                                        THorizontalAlign::Left, TVerticalAlign::Top, kBlack));
    // Leaves a gap of 1.5 mm before the next box.
    y += height + 1.5;
  }
  return pages;
}

}  // namespace vexa::reports::forms
