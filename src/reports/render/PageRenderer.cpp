#include "reports/render/PageRenderer.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QMap>
#include <QMutex>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "reports/render/QtTextMetrics.h"

namespace vexa::reports::render {
namespace {

using namespace page;

QColor ToQColor(TColor color) {
  return QColor(color.R, color.G, color.B);
}

QRectF ToDots(const TRectMm& rect, double dotsPerMm) {
  return QRectF(rect.X * dotsPerMm, rect.Y * dotsPerMm, rect.Width * dotsPerMm,
                rect.Height * dotsPerMm);
}

QString ToQString(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

Qt::Alignment ToAlignment(THorizontalAlign h, TVerticalAlign v) {
  Qt::Alignment alignment;
  switch (h) {
    case THorizontalAlign::Left:
      alignment |= Qt::AlignLeft;
      break;
    case THorizontalAlign::Center:
      alignment |= Qt::AlignHCenter;
      break;
    case THorizontalAlign::Right:
      alignment |= Qt::AlignRight;
      break;
  }
  switch (v) {
    case TVerticalAlign::Top:
      alignment |= Qt::AlignTop;
      break;
    case TVerticalAlign::Middle:
      alignment |= Qt::AlignVCenter;
      break;
    case TVerticalAlign::Bottom:
      alignment |= Qt::AlignBottom;
      break;
  }
  return alignment;
}

// The pictures of the program's resources, loaded once; QSvgRenderer is not shared between
// threads, so each use takes the lock. The screen gets the drawing itself, at any zoom. A paged
// device (the PDF writer, a printer) gets it as one image, made once at print resolution: the
// writer keeps one copy of an image for every page it is on, where the drawing's paths and its
// texts as outlines would be written again on every page.
class TPictures {
 public:
  static TPictures& Instance() {
    static TPictures pictures;
    return pictures;
  }

  void Paint(QPainter& painter, const std::string& name, const page::TRectMm& rect,
             double dotsPerMm) {
    QMutexLocker lock(&FMutex);
    QSvgRenderer* renderer = Load(name);
    if (!renderer || !renderer->isValid()) return;
    QSizeF size = renderer->defaultSize();
    size.scale(QSizeF(rect.Width, rect.Height), Qt::KeepAspectRatio);
    const QRectF target(rect.X * dotsPerMm, rect.Y * dotsPerMm, size.width() * dotsPerMm,
                        size.height() * dotsPerMm);
    if (dynamic_cast<QPagedPaintDevice*>(painter.device()) == nullptr) {
      renderer->render(&painter, target);
      return;
    }
    const QSize pixels = (size * kPrintDotsPerMm).toSize();
    QImage& printed = FPrinted[ToQString(name)];
    if (printed.size() != pixels) {
      printed = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
      printed.fill(Qt::transparent);
      QPainter imagePainter(&printed);
      imagePainter.setRenderHint(QPainter::Antialiasing);
      renderer->render(&imagePainter, QRectF(QPointF(), QSizeF(pixels)));
    }
    painter.save();
    // Lossless: a logo's flat colours and edges would blur as a JPEG.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, printed);
    painter.restore();
  }

 private:
  // 600 dots per inch.
  static constexpr double kPrintDotsPerMm = 600 / 25.4;

  QSvgRenderer* Load(const std::string& name) {
    const QString key = ToQString(name);
    auto found = FRenderers.find(key);
    if (found != FRenderers.end()) return found->get();
    auto renderer = std::make_shared<QSvgRenderer>(QStringLiteral(":/reports/%1.svg").arg(key));
    FRenderers.insert(key, renderer);
    return renderer.get();
  }

  QMutex FMutex;
  QMap<QString, std::shared_ptr<QSvgRenderer>> FRenderers;
  QMap<QString, QImage> FPrinted;
};

void PaintText(QPainter& painter, const TText& text, double dotsPerMm) {
  const QRectF rect = ToDots(text.Rect, dotsPerMm);
  if (!text.WordWrap) {
    painter.drawText(rect,
                     static_cast<int>(ToAlignment(text.HAlign, text.VAlign)) | Qt::TextSingleLine,
                     ToQString(text.Text));
    return;
  }
  // The lines break where the page builder measured them, so the rows fit their texts.
  static const TQtTextMetrics metrics;
  const double lineHeight = metrics.LineHeightMm(text.Font) * dotsPerMm;
  const std::vector<std::string> lines = WrapText(text.Text, text.Rect.Width, text.Font, metrics);
  const double room = rect.height() - static_cast<double>(lines.size()) * lineHeight;
  double y = rect.top();
  if (text.VAlign == TVerticalAlign::Middle) y += std::max(room, 0.0) / 2;
  if (text.VAlign == TVerticalAlign::Bottom) y += std::max(room, 0.0);
  painter.save();
  painter.setClipRect(rect);
  for (const std::string& line : lines) {
    painter.drawText(
        QRectF(rect.left(), y, rect.width(), lineHeight),
        static_cast<int>(ToAlignment(text.HAlign, TVerticalAlign::Top)) | Qt::TextSingleLine,
        ToQString(line));
    y += lineHeight;
  }
  painter.restore();
}

// The items of one kind grouped by what they are drawn with (a colour, a pen, a font), each
// group in the order of the page.
template <typename TItem, typename TKey>
std::vector<std::pair<TKey, std::vector<const TItem*>>> Grouped(
    const TPage& page, const std::function<std::optional<TKey>(const TItem&)>& keyOf) {
  std::vector<std::pair<TKey, std::vector<const TItem*>>> groups;
  for (const TPageItem& item : page.Items) {
    const auto* typed = std::get_if<TItem>(&item);
    if (!typed) continue;
    const std::optional<TKey> key = keyOf(*typed);
    if (!key) continue;
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](const auto& known) { return known.first == *key; });
    if (group == groups.end()) group = groups.insert(groups.end(), {*key, {}});
    group->second.push_back(typed);
  }
  return groups;
}

struct TStroke {
  TColor Color;
  double WidthMm = 0;
  bool operator==(const TStroke&) const = default;
};

struct TTextStyle {
  TFont Font;
  TColor Color;
  bool operator==(const TTextStyle&) const = default;
};

}  // namespace

// Painted in layers: the fills, then the outlines and lines, then the texts, then the pictures,
// each group of items that share a colour, pen or font in one run. The page builders put no fill
// over another nor anything over a text, so the layers look as the items' own order would; and a
// device such as the PDF writer starts its drawing state anew at every change of pen, brush or
// font, which item by item came to most of a listing page.
void PaintPage(QPainter& painter, const TPage& page, double dotsPerMm) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);

  painter.setPen(Qt::NoPen);
  for (const auto& [color, boxes] :
       Grouped<TBox, TColor>(page, [](const TBox& box) { return box.Fill; })) {
    QList<QRectF> rects;
    for (const TBox* box : boxes) rects.append(ToDots(box->Rect, dotsPerMm));
    painter.setBrush(ToQColor(color));
    painter.drawRects(rects.constData(), static_cast<int>(rects.size()));
  }

  painter.setBrush(Qt::NoBrush);
  for (const auto& [stroke, boxes] :
       Grouped<TBox, TStroke>(page, [](const TBox& box) -> std::optional<TStroke> {
         if (!box.Border) return std::nullopt;
         return TStroke{*box.Border, box.BorderWidthMm};
       })) {
    QList<QRectF> rects;
    for (const TBox* box : boxes) rects.append(ToDots(box->Rect, dotsPerMm));
    painter.setPen(QPen(ToQColor(stroke.Color), stroke.WidthMm * dotsPerMm));
    painter.drawRects(rects.constData(), static_cast<int>(rects.size()));
  }
  for (const auto& [stroke, lines] : Grouped<TLine, TStroke>(page, [](const TLine& line) {
         return std::optional(TStroke{line.Color, line.WidthMm});
       })) {
    QList<QLineF> segments;
    for (const TLine* line : lines) {
      segments.append(QLineF(line->X1 * dotsPerMm, line->Y1 * dotsPerMm, line->X2 * dotsPerMm,
                             line->Y2 * dotsPerMm));
    }
    painter.setPen(QPen(ToQColor(stroke.Color), stroke.WidthMm * dotsPerMm));
    painter.drawLines(segments.constData(), static_cast<int>(segments.size()));
  }

  for (const auto& [style, texts] : Grouped<TText, TTextStyle>(page, [](const TText& text) {
         return std::optional(TTextStyle{text.Font, text.Color});
       })) {
    painter.setFont(ReportFont(style.Font));
    painter.setPen(ToQColor(style.Color));
    for (const TText* text : texts) PaintText(painter, *text, dotsPerMm);
  }

  for (const TPageItem& item : page.Items) {
    if (const auto* image = std::get_if<TImage>(&item)) {
      TPictures::Instance().Paint(painter, image->ResourceName, image->Rect, dotsPerMm);
    }
  }
  painter.restore();
}

}  // namespace vexa::reports::render
