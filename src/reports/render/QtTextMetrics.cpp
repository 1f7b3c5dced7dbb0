#include "reports/render/QtTextMetrics.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QString>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace vexa::reports::render {
namespace {

constexpr int kReferenceDpi = 1200;
constexpr double kMmPerInch = 25.4;

// A paint device at the PDF writer's resolution, for the metrics only.
const QImage& ReferenceDevice() {
  static const QImage device = FontDevice(kReferenceDpi);
  return device;
}

double DotsToMm(double dots) {
  return dots * kMmPerInch / kReferenceDpi;
}

// The next character of UTF-8 text, as QString::fromUtf8 reads it: a malformed byte is U+FFFD.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) return lead;
  const int length = lead >= 0xF5   ? -1
                     : lead >= 0xF0 ? 3
                     : lead >= 0xE0 ? 2
                     : lead >= 0xC2 ? 1
                                    : -1;
  if (length < 0) return U'\uFFFD';
  char32_t code = lead & (0x3F >> length);
  for (int i = 0; i < length; ++i) {
    if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
      return U'\uFFFD';
    }
    code = (code << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
  }
  return code;
}

}  // namespace

// What was measured so far, for the few fonts of the reports: each character's advance, once.
// Without kerning or ligatures a line's width is the sum of its characters' advances, so a
// listing of a million cells is measured without shaping each text. A font's metrics object is
// not shared between threads as it is, so every use takes the lock.
struct TQtTextMetrics::TMeasured {
  struct TFontMetrics {
    page::TFont Font;
    QFontMetricsF Metrics;
    std::vector<double> Ascii;
    std::unordered_map<char32_t, double> Others;

    double Advance(char32_t code) {
      if (code < kAscii) {
        double& known = Ascii[code];
        if (known < 0) known = Measure(code);
        return known;
      }
      const auto found = Others.find(code);
      if (found != Others.end()) return found->second;
      return Others.emplace(code, Measure(code)).first->second;
    }
    double Measure(char32_t code) const {
      return Metrics.horizontalAdvance(QString::fromUcs4(&code, 1));
    }
  };
  static constexpr char32_t kAscii = 128;

  TFontMetrics& MetricsOf(const page::TFont& font) {
    for (TFontMetrics& known : Fonts) {
      if (known.Font == font) return known;
    }
    return Fonts.emplace_back(TFontMetrics{font,
                                           QFontMetricsF(ReportFont(font), &ReferenceDevice()),
                                           std::vector<double>(kAscii, -1),
                                           {}});
  }

  std::mutex Mutex;
  std::deque<TFontMetrics> Fonts;
};

QImage FontDevice(int dotsPerInch) {
  QImage image(1, 1, QImage::Format_ARGB32);
  const int dotsPerMeter = static_cast<int>(dotsPerInch / kMmPerInch * 1000.0 + 0.5);
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  return image;
}

QFont ReportFont(const page::TFont& font) {
  QFont result(QStringLiteral("DejaVu Sans"));
  result.setPointSizeF(font.SizePt);
  result.setBold(font.Bold);
  result.setItalic(font.Italic);
  result.setHintingPreference(QFont::PreferNoHinting);
  result.setKerning(false);
  // No ligatures either: each character keeps its own advance, so widths add up.
  result.setStyleStrategy(QFont::PreferNoShaping);
  return result;
}

TQtTextMetrics::TQtTextMetrics() : FMeasured(std::make_unique<TMeasured>()) {}

TQtTextMetrics::~TQtTextMetrics() = default;

double TQtTextMetrics::WidthMm(std::string_view text, const page::TFont& font) const {
  const std::lock_guard lock(FMeasured->Mutex);
  TMeasured::TFontMetrics& metrics = FMeasured->MetricsOf(font);
  double width = 0;
  for (std::size_t at = 0; at < text.size();) width += metrics.Advance(NextCodePoint(text, at));
  return DotsToMm(width);
}

double TQtTextMetrics::LineHeightMm(const page::TFont& font) const {
  const std::lock_guard lock(FMeasured->Mutex);
  return DotsToMm(FMeasured->MetricsOf(font).Metrics.lineSpacing());
}

}  // namespace vexa::reports::render
