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
