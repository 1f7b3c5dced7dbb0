#include <fmt/format.h>
#include <gtest/gtest.h>

#include "ReportTestSupport.h"
#include "reports/sheet/SheetPages.h"

namespace vexa::reports::sheet {
namespace {

// The cells of a worksheet's rows, made as a listing makes them: out of row order across rows.
class TStoredCells final : public ISheetCells {
 public:
  explicit TStoredCells(std::vector<TCell> cells) : FCells(std::move(cells)) {}

  std::vector<TCell> Cells(int firstRow, int lastRow) const override {
    std::vector<TCell> cells;
    for (const TCell& cell : FCells) {
      if (cell.Row >= firstRow && cell.Row <= lastRow) cells.push_back(cell);
    }
    return cells;
  }

 private:
  std::vector<TCell> FCells;
};

TCellStyle WrappedStyle() {
  TCellStyle style;
  style.Wrap = true;
  style.Border = true;
  return style;
}

// A heading row repeated on every page, then rows of a number and a text, one text long enough
// to wrap over several lines; every fifth row is kept with the next. The cells of each two rows
// are laid down interleaved.
struct TWorksheet {
  TSheet Frame;
  std::vector<TCell> RecordCells;
};

TWorksheet Worksheet(int rows, int tallRow) {
  TWorksheet worksheet;
  TSheet& sheet = worksheet.Frame;
  sheet.Columns = {{30}, {60}};
  sheet.Print.RepeatFirstRow = 0;
  sheet.Print.RepeatLastRow = 0;
  TCellStyle heading = WrappedStyle();
  heading.Fill = page::TColor{221, 231, 242};
  sheet.SetCell({0, 0, 0, std::string("Número"), heading});
  sheet.SetCell({0, 1, 1, std::string("Texto"), heading});
  TCellStyle number;
  number.Format = TNumberFormat::Integer;
  number.Align = page::THorizontalAlign::Right;
  std::string longText;
  while (longText.size() < 200) longText += "palavra ";
  for (int r = 1; r < rows; r += 2) {
    const int last = std::min(r + 1, rows - 1);
    for (int row = r; row <= last; ++row) {
      worksheet.RecordCells.push_back({row, 0, 0, static_cast<double>(row), number});
    }
    for (int row = r; row <= last; ++row) {
      worksheet.RecordCells.push_back(
          {row, 1, 1, row == tallRow ? longText : fmt::format("linha {}", row), WrappedStyle()});
    }
  }
  sheet.RowAt(rows - 1);
  for (int r = 5; r < rows; r += 5) sheet.RowAt(r).KeepWithNext = true;
  return worksheet;
}

std::string Describe(const page::TRectMm& rect) {
  return fmt::format("{:.3f},{:.3f} {:.3f}x{:.3f}", rect.X, rect.Y, rect.Width, rect.Height);
}

std::string Describe(const std::optional<page::TColor>& color) {
  return color ? fmt::format("#{:02x}{:02x}{:02x}", color->R, color->G, color->B) : "none";
}

std::string Describe(const page::TBox& box) {
  return fmt::format("box {} {} {} {}\n", Describe(box.Rect), Describe(box.Fill),
                     Describe(box.Border), box.BorderWidthMm);
}

std::string Describe(const page::TLine& line) {
  return fmt::format("line {:.3f},{:.3f} {:.3f},{:.3f} {} {}\n", line.X1, line.Y1, line.X2, line.Y2,
                     Describe(std::optional(line.Color)), line.WidthMm);
}

std::string Describe(const page::TText& text) {
  return fmt::format("text {} [{}] {}{} {} {} {}\n", Describe(text.Rect), text.Text,
                     text.Font.SizePt, text.Font.Bold ? "b" : "", static_cast<int>(text.HAlign),
                     static_cast<int>(text.VAlign), text.WordWrap);
}

std::string Describe(const page::TImage& image) {
  return fmt::format("image {} {}\n", Describe(image.Rect), image.ResourceName);
}

// Every item of every page, one a line.
std::string Describe(const TSheetPagination& pagination) {
  std::string description;
  for (int p = 0; p < pagination.PageCount(); ++p) {
    description += fmt::format("page {}\n", p + 1);
    for (const page::TPageItem& item : pagination.Page(p).Items) {
      std::visit([&](const auto& part) { description += Describe(part); }, item);
    }
  }
  return description;
}

// The width of the text drawn on the first page.
double TextWidthMm(const TSheetPagination& pagination, const std::string& text) {
  for (const page::TPageItem& item : pagination.Page(0).Items) {
    if (const auto* drawn = std::get_if<page::TText>(&item); drawn && drawn->Text == text) {
      return drawn->Rect.Width;
    }
  }
  ADD_FAILURE() << text;
  return 0;
}

// The row numbers' column takes its room from what the columns' whole texts leave: a column
// that its heading fills keeps its width, one with room to spare gives it up.
TEST(SheetPaginationTest, TheRowNumbersTakeTheirRoomFromColumnsWithRoomToSpare) {
  auto sheet = std::make_shared<TSheet>();
  sheet->Columns = {{100, 100}, {177, 20}};
  sheet->SetCell({0, 0, 0, std::string("Cheia"), WrappedStyle()});
  sheet->SetCell({0, 1, 1, std::string("Folgada"), WrappedStyle()});
  const TSheetPagination plain(sheet, {20, 20}, std::make_shared<const test::TFixedMetrics>());
  const auto headings = plain.WithOptions({.Headings = true});
  EXPECT_DOUBLE_EQ(TextWidthMm(*headings, "Cheia"), TextWidthMm(plain, "Cheia"));
  EXPECT_NEAR(TextWidthMm(*headings, "Folgada"), TextWidthMm(plain, "Folgada") - 9, 1e-9);
}

// Cells made for the worksheet when asked for measure and print as the worksheet's own, a
// short sheet and one whose tall row lies past the first thousands of rows.
TEST(SheetPaginationTest, MadeCellsPrintAsTheSheetsOwn) {
  struct TCase {
    int Rows;
    int TallRow;
  };
  for (const TCase& c : {TCase{12, 5}, TCase{5000, 4097}}) {
    TWorksheet worksheet = Worksheet(c.Rows, c.TallRow);
    auto held = std::make_shared<TSheet>(worksheet.Frame);
    for (const TCell& cell : worksheet.RecordCells) held->SetCell(cell);
    const auto frame = std::make_shared<const TSheet>(worksheet.Frame);
    const auto made = std::make_shared<const TStoredCells>(worksheet.RecordCells);
    const auto metrics = std::make_shared<const test::TFixedMetrics>();

    const std::vector<double> heights = RowHeights(*held, *metrics);
    EXPECT_EQ(RowHeights(*frame, *metrics, made.get()), heights) << c.Rows;
    EXPECT_GT(heights[static_cast<std::size_t>(c.TallRow)], 2 * heights[1]) << c.Rows;

    const TSheetPagination fromHeld(held, {20, 20}, metrics);
    const TSheetPagination fromMade(frame, {20, 20}, metrics, {}, made);
    EXPECT_GT(fromHeld.PageCount(), c.Rows / 100) << c.Rows;
    for (const TPrintOptions& options :
         {TPrintOptions{}, TPrintOptions{.GridLines = true}, TPrintOptions{.Headings = true}}) {
      EXPECT_EQ(Describe(*fromMade.WithOptions(options)), Describe(*fromHeld.WithOptions(options)))
          << c.Rows << " rows, grid lines " << options.GridLines << ", headings "
          << options.Headings;
    }
  }
}

}  // namespace
}  // namespace vexa::reports::sheet
