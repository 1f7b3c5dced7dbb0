#include "reports/render/PageRenderer.h"

#include <QFile>
#include <QFontMetricsF>
#include <QMap>
#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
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
// threads, so each use takes the lock.
class TPictures {
 public:
  static TPictures& Instance() {
    static TPictures pictures;
    return pictures;
  }

  void Paint(QPainter& painter, const std::string& name, const QRectF& target) {
    QMutexLocker lock(&FMutex);
    QSvgRenderer* renderer = Load(name);
    if (!renderer || !renderer->isValid()) return;
    QSizeF size = renderer->defaultSize();
    size.scale(target.size(), Qt::KeepAspectRatio);
    renderer->render(&painter, QRectF(target.topLeft(), size));
  }

 private:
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
};

void PaintText(QPainter& painter, const TText& text, double dotsPerMm) {
  const QRectF rect = ToDots(text.Rect, dotsPerMm);
  painter.setFont(ReportFont(text.Font));
  painter.setPen(ToQColor(text.Color));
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

}  // namespace

void PaintPage(QPainter& painter, const TPage& page, double dotsPerMm) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  for (const TPageItem& item : page.Items) {
    if (const auto* box = std::get_if<TBox>(&item)) {
      const QRectF rect = ToDots(box->Rect, dotsPerMm);
      if (box->Fill) painter.fillRect(rect, ToQColor(*box->Fill));
      if (box->Border) {
        painter.setPen(QPen(ToQColor(*box->Border), box->BorderWidthMm * dotsPerMm));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
      }
    } else if (const auto* line = std::get_if<TLine>(&item)) {
      painter.setPen(QPen(ToQColor(line->Color), line->WidthMm * dotsPerMm));
      painter.drawLine(QPointF(line->X1 * dotsPerMm, line->Y1 * dotsPerMm),
                       QPointF(line->X2 * dotsPerMm, line->Y2 * dotsPerMm));
    } else if (const auto* text = std::get_if<TText>(&item)) {
      PaintText(painter, *text, dotsPerMm);
    } else if (const auto* image = std::get_if<TImage>(&item)) {
      TPictures::Instance().Paint(painter, image->ResourceName, ToDots(image->Rect, dotsPerMm));
    }
  }
  painter.restore();
}

}  // namespace vexa::reports::render
