#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QString>
#include <thread>

#include "reports/render/QtTextMetrics.h"

namespace vexa::reports::render {
namespace {

// Qt's own measure of the shaped text, at the PDF writer's 1200 dpi, in millimetres.
double ShapedWidthMm(const std::string& text, const page::TFont& font) {
  QImage device(1, 1, QImage::Format_ARGB32);
  device.setDotsPerMeterX(static_cast<int>(1200 / 25.4 * 1000.0 + 0.5));
  device.setDotsPerMeterY(static_cast<int>(1200 / 25.4 * 1000.0 + 0.5));
  const QFontMetricsF metrics(ReportFont(font), &device);
  return metrics.horizontalAdvance(QString::fromStdString(text)) * 25.4 / 1200;
}

// Widths are summed from each character's advance: they must be what Qt's shaping gives, or
// lines would break where they do not print.
TEST(QtTextMetricsTest, SummedWidthsAreTheShapedWidths) {
  const TQtTextMetrics metrics;
  const std::vector<std::string> texts = {
      "",
      "MARIA APARECIDA DOS SANTOS OLIVEIRA",
      "fi ffi fl office AVATAR Tk To Wa",  // ligatures and kerning pairs
      "Co-Participação, Declarações: ÁÉÍÓÚ ãõç ÇÃÕ ü",
      "1.500,50 - 12/03/2024 #,0.00 (100%)",
      "€ — “aspas” … ½ ° ª º",
      "\xE2\x82\xAC\xFF\xC3",  // the euro sign, then malformed bytes
  };
  for (const page::TFont& font : {page::TFont{7.5}, page::TFont{8, true}, page::TFont{4}}) {
    for (const std::string& text : texts) {
      EXPECT_NEAR(metrics.WidthMm(text, font), ShapedWidthMm(text, font), 1e-3)
          << text << " at " << font.SizePt;
    }
  }
}

// Every thread measures with fonts of its own, and all measure alike.
TEST(QtTextMetricsTest, ThreadsMeasureAlike) {
  const TQtTextMetrics metrics;
  const std::string text = "Identificação da Transação";
  const double here = metrics.WidthMm(text, {7.5});
  double there = 0;
  std::thread([&] { there = metrics.WidthMm(text, {7.5}); }).join();
  EXPECT_DOUBLE_EQ(there, here);
  EXPECT_GT(here, 0);
}

}  // namespace
}  // namespace vexa::reports::render
