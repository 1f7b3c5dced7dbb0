#include "reports/render/QtTextMetrics.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QString>

namespace vexa::reports::render {
namespace {

constexpr int kReferenceDpi = 1200;
constexpr double kMmPerInch = 25.4;

// A paint device at the PDF writer's resolution, for the metrics only.
const QImage& ReferenceDevice() {
  static const QImage device = [] {
    QImage image(1, 1, QImage::Format_ARGB32);
    const int dotsPerMeter = static_cast<int>(kReferenceDpi / kMmPerInch * 1000.0 + 0.5);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
  }();
  return device;
}

double DotsToMm(double dots) {
  return dots * kMmPerInch / kReferenceDpi;
}

}  // namespace

QFont ReportFont(const page::TFont& font) {
  QFont result(QStringLiteral("DejaVu Sans"));
  result.setPointSizeF(font.SizePt);
  result.setBold(font.Bold);
  result.setItalic(font.Italic);
  result.setHintingPreference(QFont::PreferNoHinting);
  result.setKerning(false);
  return result;
}

double TQtTextMetrics::WidthMm(std::string_view text, const page::TFont& font) const {
  const QFontMetricsF metrics(ReportFont(font), &ReferenceDevice());
  return DotsToMm(metrics.horizontalAdvance(
      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))));
}

double TQtTextMetrics::LineHeightMm(const page::TFont& font) const {
  const QFontMetricsF metrics(ReportFont(font), &ReferenceDevice());
  return DotsToMm(metrics.lineSpacing());
}

}  // namespace vexa::reports::render
