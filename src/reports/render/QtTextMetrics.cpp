#include "reports/render/QtTextMetrics.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QString>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

namespace vexa::reports::render {
namespace {

constexpr int kReferenceDpi = 1200;
constexpr double kMmPerInch = 25.4;
// Widths kept at most, then dropped all at once and measured anew: a listing's headings and
// short values repeat by the thousand, the long texts of a messages report hardly ever.
constexpr std::size_t kKeptWidths = 50000;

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

// What was measured so far, for the few fonts of the reports. A font's metrics object is not
// shared between threads as it is, so every use takes the lock.
struct TQtTextMetrics::TMeasured {
  struct TFontMetrics {
    page::TFont Font;
    QFontMetricsF Metrics;
  };

  const QFontMetricsF& MetricsOf(const page::TFont& font) {
    for (const TFontMetrics& known : Fonts) {
      if (known.Font == font) return known.Metrics;
    }
    return Fonts
        .emplace_back(TFontMetrics{font, QFontMetricsF(ReportFont(font), &ReferenceDevice())})
        .Metrics;
  }

  static std::string WidthKey(std::string_view text, const page::TFont& font) {
    std::string key(reinterpret_cast<const char*>(&font.SizePt), sizeof font.SizePt);
    key += font.Bold ? 'b' : '-';
    key += font.Italic ? 'i' : '-';
    key += text;
    return key;
  }

  std::mutex Mutex;
  std::deque<TFontMetrics> Fonts;
  std::unordered_map<std::string, double> Widths;
};

QFont ReportFont(const page::TFont& font) {
  QFont result(QStringLiteral("DejaVu Sans"));
  result.setPointSizeF(font.SizePt);
  result.setBold(font.Bold);
  result.setItalic(font.Italic);
  result.setHintingPreference(QFont::PreferNoHinting);
  result.setKerning(false);
  return result;
}

TQtTextMetrics::TQtTextMetrics() : FMeasured(std::make_unique<TMeasured>()) {}

TQtTextMetrics::~TQtTextMetrics() = default;

double TQtTextMetrics::WidthMm(std::string_view text, const page::TFont& font) const {
  std::string key = TMeasured::WidthKey(text, font);
  const std::lock_guard lock(FMeasured->Mutex);
  const auto found = FMeasured->Widths.find(key);
  if (found != FMeasured->Widths.end()) return found->second;
  const double width = DotsToMm(FMeasured->MetricsOf(font).horizontalAdvance(
      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))));
  if (FMeasured->Widths.size() >= kKeptWidths) FMeasured->Widths.clear();
  FMeasured->Widths.emplace(std::move(key), width);
  return width;
}

double TQtTextMetrics::LineHeightMm(const page::TFont& font) const {
  const std::lock_guard lock(FMeasured->Mutex);
  return DotsToMm(FMeasured->MetricsOf(font).lineSpacing());
}

}  // namespace vexa::reports::render
