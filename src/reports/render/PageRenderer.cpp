#include "reports/render/PageRenderer.h"

#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QMap>
#include <QMutex>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRawFont>
#include <QSvgRenderer>
#include <algorithm>
#include <array>
#include <cmath>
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

// The lines of a wrapped text as they were broken for the page, each in its rectangle of one
// line's height, stood in the text's rectangle as its vertical alignment puts them.
struct TWrappedLines {
  std::vector<std::string> Lines;
  std::vector<QRectF> Rects;
};

TWrappedLines WrappedLines(const TText& text, double dotsPerMm) {
  static const TQtTextMetrics metrics;
  const QRectF rect = ToDots(text.Rect, dotsPerMm);
  const double lineHeight = metrics.LineHeightMm(text.Font) * dotsPerMm;
  TWrappedLines wrapped{WrapText(text.Text, text.Rect.Width, text.Font, metrics), {}};
  const double room = rect.height() - static_cast<double>(wrapped.Lines.size()) * lineHeight;
  double y = rect.top();
  if (text.VAlign == TVerticalAlign::Middle) y += std::max(room, 0.0) / 2;
  if (text.VAlign == TVerticalAlign::Bottom) y += std::max(room, 0.0);
  for (std::size_t i = 0; i < wrapped.Lines.size(); ++i) {
    wrapped.Rects.emplace_back(rect.left(), y, rect.width(), lineHeight);
    y += lineHeight;
  }
  return wrapped;
}

void PaintText(QPainter& painter, const TText& text, double dotsPerMm) {
  const QRectF rect = ToDots(text.Rect, dotsPerMm);
  if (!text.WordWrap) {
    painter.drawText(rect,
                     static_cast<int>(ToAlignment(text.HAlign, text.VAlign)) | Qt::TextSingleLine,
                     ToQString(text.Text));
    return;
  }
  // The lines break where the page builder measured them, so the rows fit their texts.
  const TWrappedLines wrapped = WrappedLines(text, dotsPerMm);
  painter.save();
  painter.setClipRect(rect);
  for (std::size_t i = 0; i < wrapped.Lines.size(); ++i) {
    painter.drawText(
        wrapped.Rects[i],
        static_cast<int>(ToAlignment(text.HAlign, TVerticalAlign::Top)) | Qt::TextSingleLine,
        ToQString(wrapped.Lines[i]));
  }
  painter.restore();
}

// The layer of that key, made at its first item: the layers keep the order of the page.
template <typename TKey, typename TLayer>
TLayer& LayerOf(std::vector<std::pair<TKey, TLayer>>& layers, const TKey& key) {
  auto found = std::find_if(layers.begin(), layers.end(),
                            [&](const auto& layer) { return layer.first == key; });
  if (found == layers.end()) found = layers.insert(layers.end(), {key, {}});
  return found->second;
}

// A fill that carries on the one before it along its row (the cells of a shaded row) widens it:
// the same area, in one rectangle of the device's instead of one a cell.
void AddFill(QList<QRectF>& fills, const QRectF& rect) {
  constexpr double kTouching = 1e-3;
  if (!fills.isEmpty()) {
    QRectF& last = fills.back();
    if (std::abs(last.top() - rect.top()) < kTouching &&
        std::abs(last.bottom() - rect.bottom()) < kTouching &&
        std::abs(last.right() - rect.left()) < kTouching) {
      last.setRight(rect.right());
      return;
    }
  }
  fills.append(rect);
}

TPreparedPage::TTextLayer& TextLayerOf(TPreparedPage& page,
                                       const TPreparedPage::TTextStyle& style) {
  auto found = std::find_if(page.Texts.begin(), page.Texts.end(),
                            [&](const auto& layer) { return layer.Style == style; });
  if (found == page.Texts.end())
    found = page.Texts.insert(page.Texts.end(), {style, {}, {}, {}, {}});
  return *found;
}

// A coordinate as QPainter hands it to the font engine: in 64ths of a dot, cut towards zero.
double InFixedPoint(double dots) {
  return std::trunc(dots * 64) / 64;
}

QFont DeviceFont(const TFont& font, QPaintDevice* device) {
  return QFont(ReportFont(font), device);
}

}  // namespace

// The glyph and advance of every character of Latin-1 that the report font draws, as Qt's text
// layout takes them for it: one glyph a character, the advances adding up (no shaping, kerning
// or ligatures). Characters outside it, controls and soft hyphens have glyph 0.
struct TPagePreparer::TFontGlyphs {
  static constexpr char16_t kCount = 256;
  QRawFont Raw;
  std::array<quint32, kCount> Glyph{};
  std::array<double, kCount> Advance{};

  explicit TFontGlyphs(QRawFont raw) : Raw(std::move(raw)) {
    QString characters;
    for (char16_t c = 0x20; c < kCount; ++c) {
      if (c < 0x7F || (c > 0xA0 && c != 0xAD)) characters.append(QChar(c));
    }
    const QList<quint32> glyphs = Raw.glyphIndexesForString(characters);
    if (glyphs.size() != characters.size()) return;
    const QList<QPointF> advances = Raw.advancesForGlyphIndexes(glyphs, QRawFont::SeparateAdvances);
    for (qsizetype i = 0; i < characters.size(); ++i) {
      Glyph[characters[i].unicode()] = glyphs[i];
      Advance[characters[i].unicode()] = advances[i].x();
    }
  }

  // Adds the glyphs of one line where QPainter::drawText(rect, alignment | Qt::TextSingleLine)
  // puts them. False, adding nothing, for a line it lays out otherwise (a character not in the
  // table, a blank at its end) or clips (not inside the rectangle).
  bool PlaceLine(const QString& line, const QRectF& rect, THorizontalAlign hAlign,
                 TVerticalAlign vAlign, TPreparedPage::TTextLayer& layer) const {
    if (line.isEmpty()) return true;
    if (line.back() == QLatin1Char(' ')) return false;
    double width = 0;
    for (const QChar c : line) {
      if (c.unicode() >= kCount || Glyph[c.unicode()] == 0) return false;
      width += Advance[c.unicode()];
    }
    const double height = Raw.ascent() + Raw.descent();
    const double xOffset = hAlign == THorizontalAlign::Right    ? rect.width() - width
                           : hAlign == THorizontalAlign::Center ? (rect.width() - width) / 2
                                                                : 0;
    const double yOffset = vAlign == TVerticalAlign::Bottom   ? rect.height() - height
                           : vAlign == TVerticalAlign::Middle ? (rect.height() - height) / 2
                                                              : 0;
    if (!rect.contains(QRectF(rect.x() + xOffset, rect.y() + yOffset, width, height))) {
      return false;
    }
    double x = InFixedPoint(rect.x() + xOffset);
    const double baseline = InFixedPoint(rect.y() + yOffset) + Raw.ascent();
    for (const QChar c : line) {
      layer.Glyphs.append(Glyph[c.unicode()]);
      layer.Positions.append(QPointF(x, baseline));
      x += Advance[c.unicode()];
    }
    return true;
  }
};

TPagePreparer::TPagePreparer(int fontDpi, double dotsPerMm)
    : FFontDpi(fontDpi), FDotsPerMm(dotsPerMm) {}

TPagePreparer::~TPagePreparer() = default;

TPagePreparer::TFontGlyphs& TPagePreparer::GlyphsOf(const TFont& font) {
  std::unique_ptr<TFontGlyphs>& glyphs = FFonts[font];
  if (!glyphs) {
    QImage device = FontDevice(FFontDpi);
    glyphs = std::make_unique<TFontGlyphs>(QRawFont::fromFont(DeviceFont(font, &device)));
  }
  return *glyphs;
}

TPreparedPage TPagePreparer::Prepare(const TPage& page) {
  TPreparedPage prepared;
  prepared.DotsPerMm = FDotsPerMm;
  for (const TPageItem& item : page.Items) {
    if (const auto* box = std::get_if<TBox>(&item)) {
      const QRectF rect = ToDots(box->Rect, FDotsPerMm);
      if (box->Fill) AddFill(LayerOf(prepared.Fills, *box->Fill), rect);
      if (box->Border) {
        LayerOf(prepared.Outlines,
                TPreparedPage::TStroke{*box->Border, box->BorderWidthMm * FDotsPerMm})
            .append(rect);
      }
    } else if (const auto* line = std::get_if<TLine>(&item)) {
      LayerOf(prepared.Lines, TPreparedPage::TStroke{line->Color, line->WidthMm * FDotsPerMm})
          .append(QLineF(line->X1 * FDotsPerMm, line->Y1 * FDotsPerMm, line->X2 * FDotsPerMm,
                         line->Y2 * FDotsPerMm));
    } else if (const auto* text = std::get_if<TText>(&item)) {
      TPreparedPage::TTextLayer& layer = TextLayerOf(prepared, {text->Font, text->Color});
      const TFontGlyphs& glyphs = GlyphsOf(text->Font);
      const QRectF rect = ToDots(text->Rect, FDotsPerMm);
      const qsizetype placedBefore = layer.Glyphs.size();
      bool placed = true;
      if (!text->WordWrap) {
        placed = glyphs.PlaceLine(ToQString(text->Text), rect, text->HAlign, text->VAlign, layer);
      } else {
        // Drawn clipped to the text's rectangle, which cuts nothing of lines inside it.
        const TWrappedLines wrapped = WrappedLines(*text, FDotsPerMm);
        for (std::size_t i = 0; placed && i < wrapped.Lines.size(); ++i) {
          placed = rect.contains(wrapped.Rects[i]) &&
                   glyphs.PlaceLine(ToQString(wrapped.Lines[i]), wrapped.Rects[i], text->HAlign,
                                    TVerticalAlign::Top, layer);
        }
      }
      if (!placed) {
        layer.Glyphs.resize(placedBefore);
        layer.Positions.resize(placedBefore);
        layer.Others.push_back(*text);
      } else if (layer.Glyphs.size() > placedBefore) {
        // A text that carries on the line of the run before it (the next cell of a row) joins
        // it: one text object a line for the PDF writer, which text tools read as they did.
        const bool sameLine =
            !layer.Ends.isEmpty() && layer.Ends.back() == placedBefore &&
            layer.Positions[placedBefore - 1].y() == layer.Positions[placedBefore].y();
        if (sameLine) {
          layer.Ends.back() = layer.Glyphs.size();
        } else {
          layer.Ends.append(layer.Glyphs.size());
        }
      }
    } else if (const auto* image = std::get_if<TImage>(&item)) {
      prepared.Images.push_back(*image);
    }
  }
  return prepared;
}

// Painted in layers: the fills, then the outlines and lines, then the texts, then the pictures,
// each group of items that share a colour, pen or font in one run. The page builders put no fill
// over another nor anything over a text, so the layers look as the items' own order would; and a
// device such as the PDF writer starts its drawing state anew at every change of pen, brush or
// font, which item by item came to most of a listing page. The placed texts go to the device as
// their glyphs, without Qt laying them out again, in one glyph run a line of texts: the PDF
// writer writes a text object for each run.
void PaintPreparedPage(QPainter& painter, const TPreparedPage& page) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);

  painter.setPen(Qt::NoPen);
  for (const auto& [color, rects] : page.Fills) {
    painter.setBrush(ToQColor(color));
    painter.drawRects(rects.constData(), static_cast<int>(rects.size()));
  }
  painter.setBrush(Qt::NoBrush);
  for (const auto& [stroke, rects] : page.Outlines) {
    painter.setPen(QPen(ToQColor(stroke.Color), stroke.WidthDots));
    painter.drawRects(rects.constData(), static_cast<int>(rects.size()));
  }
  for (const auto& [stroke, segments] : page.Lines) {
    painter.setPen(QPen(ToQColor(stroke.Color), stroke.WidthDots));
    painter.drawLines(segments.constData(), static_cast<int>(segments.size()));
  }

  for (const TPreparedPage::TTextLayer& layer : page.Texts) {
    painter.setPen(ToQColor(layer.Style.Color));
    if (!layer.Glyphs.isEmpty()) {
      QGlyphRun run;
      run.setRawFont(QRawFont::fromFont(DeviceFont(layer.Style.Font, painter.device())));
      qsizetype start = 0;
      for (const qsizetype end : layer.Ends) {
        run.setRawData(layer.Glyphs.constData() + start, layer.Positions.constData() + start,
                       static_cast<int>(end - start));
        painter.drawGlyphRun(QPointF(), run);
        start = end;
      }
    }
    if (!layer.Others.empty()) {
      painter.setFont(ReportFont(layer.Style.Font));
      for (const TText& text : layer.Others) PaintText(painter, text, page.DotsPerMm);
    }
  }

  for (const TImage& image : page.Images) {
    TPictures::Instance().Paint(painter, image.ResourceName, image.Rect, page.DotsPerMm);
  }
  painter.restore();
}

void PaintPage(QPainter& painter, const TPage& page, double dotsPerMm) {
  PaintPreparedPage(painter,
                    TPagePreparer(painter.device()->logicalDpiY(), dotsPerMm).Prepare(page));
}

}  // namespace vexa::reports::render
