#include "reports/framework/DatasetReport.h"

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

TCellStyle TextStyle(double sizePt, bool bold = false, TColor color = kBlack) {
  TCellStyle style;
  style.Font = {sizePt, bold};
  style.TextColor = color;
  return style;
}

TCellStyle HeadingStyle(const TListingColumn& column) {
  TCellStyle style;
  style.Font = {7.5, true};
  style.Fill = kHeadingFill;
  style.Align = column.Align;
  style.Border = true;
  style.Wrap = true;
  return style;
}

TCellStyle RecordStyle(const TListingColumn& column, bool wrap, bool shaded) {
  TCellStyle style;
  style.Font = {7.5};
  style.Align = column.Align;
  style.Format = column.Format;
  style.Wrap = wrap;
  style.Border = true;
  if (shaded) style.Fill = kOddFill;
  return style;
}

// The first worksheet column of each listing column.
std::vector<int> FirstSheetColumns(const std::vector<TListingColumn>& columns) {
  std::vector<int> first;
  int next = 0;
  for (const TListingColumn& column : columns) {
    first.push_back(next);
    next += column.Span;
  }
  first.push_back(next);
  return first;
}

}  // namespace

sheet::TSheet ListingSheet(const TListingLayout& layout, const std::vector<TGrupo>& grupos,
                           const std::vector<TListingRecord>& records) {
  sheet::TSheet sheet;
  sheet.Print.Size = layout.Size;
  sheet.Print.RepeatColumn = layout.RepeatColumn;
  const std::vector<int> first = FirstSheetColumns(layout.Columns);
  for (const TListingColumn& column : layout.Columns) {
    for (int i = 0; i < column.Span; ++i) sheet.Columns.push_back({column.WidthMm / column.Span});
  }
  const int lastColumn = first.back() - 1;

  int row = 0;
  sheet.SetCell({row, 0, lastColumn, layout.Title, TextStyle(14, true, kTitleColor)});
  sheet.RowAt(row).HeightMm = 9;
  row += 2;
  for (const TGrupo& grupo : grupos) {
    sheet.SetCell({row++, 0, 0, grupo.Nome, TextStyle(8, true, kTitleColor)});
    for (const TValor& valor : grupo.Valores) {
      sheet.SetCell({row, 0, 0, valor.Descricao + ":", TextStyle(7.5)});
      sheet.SetCell({row++, kGroupValueColumn, kGroupValueColumn, valor.Valor, TextStyle(7.5)});
    }
  }
  ++row;

  const int headingsRow = row;
  TCellStyle band = TextStyle(7.5, true, kWhite);
  band.Fill = kBandFill;
  band.Align = THorizontalAlign::Center;
  band.Border = true;
  for (const TListingBand& b : layout.Bands) {
    sheet.SetCell({row, first[static_cast<std::size_t>(b.FirstColumn)],
                   first[static_cast<std::size_t>(b.LastColumn) + 1] - 1, b.Caption, band});
  }
  ++row;
  for (std::size_t c = 0; c < layout.Columns.size(); ++c) {
    sheet.SetCell({row, first[c], first[c + 1] - 1, layout.Columns[c].Heading,
                   HeadingStyle(layout.Columns[c])});
  }
  sheet.Print.RepeatFirstRow = headingsRow;
  sheet.Print.RepeatLastRow = row;
  ++row;

  for (const TListingRecord& record : records) {
    // Row numbers of the worksheet count from 1: odd rows are the even indexes.
    const bool shaded = layout.Shading == TRowShading::EveryRecord || row % 2 == 0;
    for (std::size_t c = 0; c < layout.Columns.size() && c < record.Values.size(); ++c) {
      sheet.SetCell({row, first[c], first[c + 1] - 1, record.Values[c],
                     RecordStyle(layout.Columns[c], layout.WrapRecords, shaded)});
    }
    ++row;
    if (record.Details.empty()) continue;
    for (std::size_t c = 0; c < layout.DetailColumns.size(); ++c) {
      TCellStyle style = HeadingStyle(layout.DetailColumns[c]);
      style.Fill = kDetailHeadingFill;
      const int column = layout.DetailFirstColumn + static_cast<int>(c);
      sheet.SetCell({row, column, column, layout.DetailColumns[c].Heading, style});
    }
    ++row;
    for (const auto& detail : record.Details) {
      for (std::size_t c = 0; c < layout.DetailColumns.size() && c < detail.size(); ++c) {
        const int column = layout.DetailFirstColumn + static_cast<int>(c);
        sheet.SetCell(
            {row, column, column, detail[c], RecordStyle(layout.DetailColumns[c], false, false)});
      }
      ++row;
    }
  }
  return sheet;
}

TReportContent TDatasetReport::Build() {
  const TListingLayout& layout = Layout();
  TReportContent content;
  content.Sheets->push_back(ListingSheet(layout, Grupos(), Records()));
  content.Title = layout.Title;
  content.Size = layout.Size;
  // The pages share the worksheet with the spreadsheet export.
  auto pagination = std::make_shared<const sheet::TSheetPagination>(
      std::shared_ptr<const sheet::TSheet>(content.Sheets, &content.Sheets->front()),
      sheet::TBodyArea{kTopMarginMm, kBottomMarginMm}, Settings().Metrics);
  content.PageCount = pagination->PageCount();
  content.MakePage = [pagination](int index) { return pagination->Page(index); };
  return content;
}

}  // namespace vexa::reports
