#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "ReportTestSupport.h"
#include "reports/forms/FormLayout.h"
#include "reports/page/TextFit.h"

namespace vexa::reports::page {
namespace {

using Lines = std::vector<std::string>;

std::string Repeat(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// Fixed metrics: a character is 0.2 mm per point wide, a line 0.45 mm per point high.
TEST(TextFitTest, WrapsThenShrinksThenMarksTheCut) {
  const test::TFixedMetrics metrics;
  const struct {
    const char* Name;
    std::string Text;
    double Width;
    std::optional<double> Height;
    bool Wrap;
    Lines Expected;
    double SizePt;
    bool Cut;
  } cases[] = {
      {"fits as it is", "abc", 10, 3.6, true, {"abc"}, 8, false},
      {"wraps between words", "aaaa bbbb", 7, std::nullopt, true, {"aaaa", "bbbb"}, 8, false},
      {"a one-line box shrinks the type",
       "abcdefgh ijklmno",
       20,
       3.6,
       true,
       {"abcdefgh ijklmno"},
       6.25,
       false},
      {"a word wider than the box shrinks before it breaks",
       "abcdefghijklmnop qr",
       20,
       std::nullopt,
       true,
       {"abcdefghijklmnop", "qr"},
       6.25,
       false},
      {"at the minimum a word breaks where it overflows",
       Repeat("x", 30),
       20,
       std::nullopt,
       true,
       {Repeat("x", 18), Repeat("x", 12)},
       5.5,
       false},
      {"past the minimum the last line shows the cut",
       Repeat("ab ", 60),
       20,
       3.6,
       true,
       {Repeat("ab ", 5) + "ab…"},
       5.5,
       true},
      {"one line shrinks",
       "abcdefghij klmnop",
       20,
       std::nullopt,
       false,
       {"abcdefghij klmnop"},
       5.75,
       false},
      {"one line cut whole characters",
       Repeat("ção", 20),
       20,
       std::nullopt,
       false,
       {Repeat("ção", 5) + "çã…"},
       5.5,
       true},
      {"line breaks of the text stay",
       "um\ndois",
       20,
       std::nullopt,
       true,
       {"um", "dois"},
       8,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TFittedText fitted = FitText(c.Text, c.Width, c.Height, {8}, metrics, c.Wrap);
    EXPECT_EQ(fitted.Lines, c.Expected);
    EXPECT_DOUBLE_EQ(fitted.Font.SizePt, c.SizePt);
    EXPECT_EQ(fitted.Cut, c.Cut);
    for (const std::string& line : fitted.Lines) {
      EXPECT_LE(metrics.WidthMm(line, fitted.Font), c.Width + 1e-9) << line;
    }
    if (c.Height && fitted.Lines.size() > 1) {
      EXPECT_LE(fitted.HeightMm(metrics), *c.Height + 1e-9);
    }
  }
}

// The fixed metrics, counting the bytes they measure.
class TCountingMetrics final : public ITextMetrics {
 public:
  double WidthMm(std::string_view text, const TFont& font) const override {
    Measured += text.size();
    return FFixed.WidthMm(text, font);
  }
  double LineHeightMm(const TFont& font) const override { return FFixed.LineHeightMm(font); }

  mutable std::size_t Measured = 0;

 private:
  test::TFixedMetrics FFixed;
};

// A word of 100 KB without a blank, in a listing's cell (wrapped, as high as it needs), a form's
// box (wrapped, one line high) and a one-line cell: fitting it measures no more than a few
// times its length for each type size tried (eleven, from 8 pt down to 5.5), and the lines it is
// cut into each hold what fits.
TEST(TextFitTest, ALongWordIsFittedInTimeLinearInItsLength) {
  const std::string word = Repeat("1234567890", 10'000);
  constexpr std::size_t kSizesTried = 11;
  const struct {
    const char* Name;
    std::optional<double> Height;
    bool Wrap;
    std::size_t Lines;
  } cases[] = {
      {"a listing's cell", std::nullopt, true, 5'556},
      {"a form's box", 3.6, true, 1},
      {"a one-line cell", std::nullopt, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TCountingMetrics metrics;
    const TFittedText fitted = FitText(word, 20, c.Height, {8}, metrics, c.Wrap);
    EXPECT_LE(metrics.Measured, 4 * kSizesTried * word.size());
    EXPECT_DOUBLE_EQ(fitted.Font.SizePt, kMinLegiblePt);
    EXPECT_EQ(fitted.Lines.size(), c.Lines);
    EXPECT_TRUE(fitted.Lines.front().starts_with("1234567890")) << fitted.Lines.front();
    for (const std::string& line : fitted.Lines) {
      EXPECT_LE(metrics.WidthMm(line, fitted.Font), 20 + 1e-9) << line;
    }
  }
}

// Every box and table cell of every form, filled with a value far longer than it holds: the
// value stays inside its box no smaller than the captions, and what does not fit ends in the
// mark that sends the reader to the continuation sheet, which gets the whole value.
TEST(TextFitTest, EveryFormValueStaysInItsBoxWholeOrMarked) {
  const test::TFixedMetrics metrics;
  const std::string longValue = Repeat("PALAVRA ", 79) + "FIM";
  for (const char* name : {"consulta", "spsadt", "internacao", "anexo", "honorarios", "odonto"}) {
    SCOPED_TRACE(name);
    const forms::TFormLayout& layout = forms::FormLayout(name);
    forms::TFormRecord record;
    for (const forms::TFormBox& box : layout.Boxes) record[box.Field] = longValue;
    for (const forms::TFormTable& table : layout.Tables) {
      for (const forms::TFormColumn& column : table.Columns) {
        for (int row = 1; row <= table.Rows; ++row) {
          const std::vector<std::string> fields = forms::CellFields(column, row);
          if (fields.empty()) continue;
          for (const std::string& field : fields) record[field] = "V ";
          record[fields.back()] = longValue;
        }
      }
    }
    int values = 0;
    int marked = 0;
    std::vector<forms::TContinuedValue> continued;
    for (const TPageItem& item : forms::FormPage(layout, record, metrics, &continued).Items) {
      const auto* text = std::get_if<TText>(&item);
      if (!text) continue;
      const bool isMarked =
          text->Text.ends_with(forms::kContinuationMark) || text->Text.ends_with(kCutMark);
      if (!isMarked && !text->Text.starts_with("PALAVRA") && !text->Text.starts_with("V ")) {
        continue;
      }
      ++values;
      EXPECT_GE(text->Font.SizePt, kMinLegiblePt);
      const Lines lines = WrapText(text->Text, text->Rect.Width, text->Font, metrics);
      EXPECT_LE(static_cast<double>(lines.size()) * metrics.LineHeightMm(text->Font),
                std::max(text->Rect.Height, metrics.LineHeightMm(text->Font)) + 1e-9)
          << text->Text << " w=" << text->Rect.Width << " size=" << text->Font.SizePt;
      std::string joined = text->Text;
      std::replace(joined.begin(), joined.end(), '\n', ' ');
      if (isMarked) {
        ++marked;
      } else {
        EXPECT_TRUE(joined.ends_with(longValue)) << joined;
      }
    }
    EXPECT_GT(values, 0);
    ASSERT_EQ(static_cast<int>(continued.size()), marked);
    for (const forms::TContinuedValue& value : continued) {
      EXPECT_TRUE(value.Value.ends_with(longValue)) << value.Caption;
      EXPECT_FALSE(value.Caption.empty());
    }
  }
}

}  // namespace
}  // namespace vexa::reports::page
