#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "reports/page/TextMetrics.h"
#include "reports/render/PageOutput.h"
#include "reports/render/PageRenderer.h"
#include "reports/render/QtTextMetrics.h"
#include "support/TempFolder.h"

namespace vexa::reports::render {
namespace {

using namespace page;

constexpr int kDpi = 300;
constexpr double kDotsPerMm = kDpi / 25.4;

QImage Blank() {
  QImage image(600, 700, QImage::Format_RGB32);
  const int dotsPerMeter = static_cast<int>(kDotsPerMm * 1000.0 + 0.5);
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  image.fill(Qt::white);
  return image;
}

QRectF Dots(const TRectMm& rect) {
  return QRectF(rect.X * kDotsPerMm, rect.Y * kDotsPerMm, rect.Width * kDotsPerMm,
                rect.Height * kDotsPerMm);
}

Qt::Alignment Alignment(THorizontalAlign h, TVerticalAlign v) {
  const Qt::Alignment horizontal = h == THorizontalAlign::Left    ? Qt::AlignLeft
                                   : h == THorizontalAlign::Right ? Qt::AlignRight
                                                                  : Qt::AlignHCenter;
  const Qt::Alignment vertical = v == TVerticalAlign::Top      ? Qt::AlignTop
                                 : v == TVerticalAlign::Bottom ? Qt::AlignBottom
                                                               : Qt::AlignVCenter;
  return horizontal | vertical;
}

// The text as QPainter::drawText draws it in its rectangle, line by line when wrapped.
void DrawWithQt(QPainter& painter, const TText& text) {
  painter.setFont(ReportFont(text.Font));
  painter.setPen(QColor(text.Color.R, text.Color.G, text.Color.B));
  if (!text.WordWrap) {
    painter.drawText(Dots(text.Rect),
                     static_cast<int>(Alignment(text.HAlign, text.VAlign)) | Qt::TextSingleLine,
                     QString::fromStdString(text.Text));
    return;
  }
  const TQtTextMetrics metrics;
  const double lineHeight = metrics.LineHeightMm(text.Font);
  const std::vector<std::string> lines = WrapText(text.Text, text.Rect.Width, text.Font, metrics);
  const double room = text.Rect.Height - static_cast<double>(lines.size()) * lineHeight;
  double y = text.Rect.Y + std::max(room, 0.0) / 2;
  painter.save();
  painter.setClipRect(Dots(text.Rect));
  for (const std::string& line : lines) {
    painter.drawText(
        Dots({text.Rect.X, y, text.Rect.Width, lineHeight}),
        static_cast<int>(Alignment(text.HAlign, TVerticalAlign::Top)) | Qt::TextSingleLine,
        QString::fromStdString(line));
    y += lineHeight;
  }
  painter.restore();
}

TText Text(std::string value, TRectMm rect, THorizontalAlign h, TVerticalAlign v,
           TFont font = {7.5}) {
  TText text;
  text.Text = std::move(value);
  text.Rect = rect;
  text.HAlign = h;
  text.VAlign = v;
  text.Font = font;
  return text;
}

// The renderer places the glyphs of most texts itself, to hand them to the device in one call
// each; they must stand where QPainter::drawText puts them, to the pixel, whatever the
// alignment, font or position, and the texts it leaves to Qt (other scripts, a blank at the end,
// a text its rectangle clips) are Qt's own.
TEST(PageRendererTest, TextsStandWhereQPainterDrawsThem) {
  using H = THorizontalAlign;
  using V = TVerticalAlign;
  const std::vector<TText> texts = {
      Text("Código Procedimento", {3.13, 2.71, 30.2, 4.1}, H::Left, V::Middle),
      Text("1.500,50", {3.13, 7.37, 30.2, 4.1}, H::Right, V::Middle),
      Text("SP/SADT", {3.13, 12.05, 30.2, 4.1}, H::Center, V::Top),
      Text("Declarações", {3.13, 16.66, 30.2, 5.3}, H::Right, V::Bottom),
      Text("INCLUSÃO", {3.13, 22.9, 30.2, 4.1}, H::Center, V::Middle, {8, true}),
      Text("Óbito ½ ° ª", {3.13, 27.51, 30.2, 4.1}, H::Left, V::Bottom, {6.5, false, true}),
      Text("12/03/2024", {3.13, 32.3, 30.2, 3.1}, H::Right, V::Top, {4}),
      Text("espaço ao fim ", {3.13, 36.2, 30.2, 4.1}, H::Right, V::Middle),
      Text("€ — “aspas” 日本", {3.13, 41.07, 30.2, 4.1}, H::Left, V::Middle),
      Text("VALOR QUE NÃO CABE NA CAIXA", {3.13, 46.1, 12.0, 4.1}, H::Center, V::Middle),
      Text("", {3.13, 51.0, 30.2, 4.1}, H::Left, V::Middle),
  };
  // Wrapped within the rectangle, and past it (clipped).
  std::vector<TText> wrapped = {
      Text("Data de Nascimento do Beneficiário", {3.13, 52.4, 16.0, 13.6}, H::Center, V::Middle),
      Text("Data de Nascimento do Beneficiário", {24.5, 52.4, 16.0, 8.6}, H::Center, V::Middle),
  };
  for (TText& text : wrapped) text.WordWrap = true;
  TText grey = Text("Página 3 de 201", {1.0, 2.0, 14.0, 4.1}, H::Right, V::Middle);
  grey.Color = {90, 90, 90};

  TPage page;
  for (const TText& text : texts) page.Items.emplace_back(text);
  for (const TText& text : wrapped) page.Items.emplace_back(text);
  page.Items.emplace_back(grey);
  QImage painted = Blank();
  {
    QPainter painter(&painted);
    PaintPage(painter, page, kDotsPerMm);
  }

  QImage expected = Blank();
  {
    QPainter painter(&expected);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const TText& text : texts) DrawWithQt(painter, text);
    for (const TText& text : wrapped) DrawWithQt(painter, text);
    DrawWithQt(painter, grey);
  }
  EXPECT_TRUE(painted == expected);
}

TBox Fill(TRectMm rect, TColor color) {
  TBox box;
  box.Rect = rect;
  box.Fill = color;
  return box;
}

// The fills of a shaded row's cells go to the device as one rectangle: the same area, without a
// rectangle a cell for the PDF writer to write and compress. Only a fill that carries on the one
// before it along the same row and in the same colour joins it.
TEST(PageRendererTest, AShadedRowIsFilledInOneRectangle) {
  const TColor blue{221, 231, 242};
  const TColor grey{242, 242, 242};
  TPage page;
  for (const TRectMm& cell : std::vector<TRectMm>{{10, 20, 14.7, 4.9},
                                                  {24.7, 20, 27.1, 4.9},
                                                  {51.8, 20, 8.35, 4.9},
                                                  {60.15, 20, 30, 4.9}}) {
    page.Items.emplace_back(Fill(cell, blue));
  }
  page.Items.emplace_back(Fill({10, 24.9, 50, 4.9}, blue));     // the next row
  page.Items.emplace_back(Fill({60, 24.9, 20, 4.9}, grey));     // beside it, another colour
  page.Items.emplace_back(Fill({80, 24.9, 20, 4.9}, blue));     // after the grey one
  page.Items.emplace_back(Fill({100, 24.9, 20, 3.9}, blue));    // touching, but lower
  page.Items.emplace_back(Fill({120.5, 24.9, 20, 4.9}, blue));  // a gap before it

  const TPreparedPage prepared = TPagePreparer(kDpi, kDotsPerMm).Prepare(page);
  ASSERT_EQ(prepared.Fills.size(), 2U);
  const auto mm = [](const QRectF& rect) {
    return std::vector<double>{rect.x() / kDotsPerMm, rect.y() / kDotsPerMm,
                               rect.width() / kDotsPerMm, rect.height() / kDotsPerMm};
  };
  const QList<QRectF>& blues = prepared.Fills[0].second;
  ASSERT_EQ(blues.size(), 5);
  const std::vector<std::vector<double>> expected = {{10, 20, 80.15, 4.9},
                                                     {10, 24.9, 50, 4.9},
                                                     {80, 24.9, 20, 4.9},
                                                     {100, 24.9, 20, 3.9},
                                                     {120.5, 24.9, 20, 4.9}};
  for (qsizetype i = 0; i < blues.size(); ++i) {
    const std::vector<double> got = mm(blues[i]);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(got[k], expected[i][k], 1e-9) << i;
  }
  EXPECT_EQ(prepared.Fills[1].second.size(), 1);
}

// The texts of a row in one font and colour go to the device as one glyph run, a text object of
// the PDF's: a cell's text carries on the run of the cell before it when it stands on the same
// baseline, past a text that Qt draws itself (after the runs); another row starts a run.
TEST(PageRendererTest, TheTextsOfALineGoInOneRun) {
  using H = THorizontalAlign;
  using V = TVerticalAlign;
  TPage page;
  page.Items.emplace_back(Text("124", {10, 20, 15, 4.1}, H::Right, V::Middle));
  page.Items.emplace_back(Text("INCLUSÃO", {25, 20, 20, 4.1}, H::Center, V::Middle));
  TText red = Text("PORTAL", {45, 20, 20, 4.1}, H::Left, V::Middle);
  red.Color = {200, 0, 0};
  page.Items.emplace_back(red);
  page.Items.emplace_back(Text("1234567", {65, 20, 20, 4.1}, H::Left, V::Middle));
  page.Items.emplace_back(Text("125", {10, 24.1, 15, 4.1}, H::Right, V::Middle));  // next row
  page.Items.emplace_back(Text("日本", {25, 24.1, 20, 4.1}, H::Left, V::Middle));  // by Qt
  page.Items.emplace_back(Text("MP0000125", {45, 24.1, 20, 4.1}, H::Left, V::Middle));

  const TPreparedPage prepared = TPagePreparer(kDpi, kDotsPerMm).Prepare(page);
  ASSERT_EQ(prepared.Texts.size(), 2U);
  const TPreparedPage::TTextLayer& black = prepared.Texts[0];
  const QList<qsizetype> ends = {3 + 8 + 7, 3 + 8 + 7 + 3 + 9};
  EXPECT_EQ(black.Ends, ends);
  EXPECT_EQ(black.Glyphs.size(), ends.back());
  ASSERT_EQ(black.Others.size(), 1U);
  EXPECT_EQ(black.Others[0].Text, "日本");
  EXPECT_EQ(prepared.Texts[1].Ends, QList<qsizetype>{6});
}

// The pages are drawn up beside the PDF writer: a page that fails to draw up fails the export
// as on the painter's own thread, and the file is as it was.
TEST(PageRendererTest, APageThatFailsToDrawUpFailsTheExport) {
  const test::TempFolder folder;
  const std::filesystem::path pdf = folder.Path() / "falha.pdf";
  const TPageDocument document("Falha", kA4Portrait, 40, [](int index) {
    if (index == 25) throw std::runtime_error("page 26 failed");
    TPage page;
    page.Items.emplace_back(
        Text("Página", {10, 10, 40, 5}, THorizontalAlign::Left, TVerticalAlign::Middle));
    return page;
  });
  int steps = 0;
  EXPECT_THROW(ExportToPdf(document, pdf, {[&](int, int) { ++steps; }, {}}), std::runtime_error);
  EXPECT_EQ(steps, 25);
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

}  // namespace
}  // namespace vexa::reports::render
