#pragma once

#include <QColor>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "reports/page/PageModel.h"

class QPainter;

// Draws one page of the page model with a QPainter on any device: the screen, an image, the
// PDF writer or a printer. The painter's device resolution decides the scale.
namespace vexa::reports::render {

// dotsPerMm maps the page's millimetres to the device's coordinates, from its top-left corner.
void PaintPage(QPainter& painter, const page::TPage& page, double dotsPerMm);

// A page turned into what the painter is handed: rectangles, lines and glyphs in the device's
// dots, in layers of one colour, pen or font. Plain data, so it is made on one thread and
// painted on another (the painter's): the PDF writer's thread is left only Qt's own work.
struct TPreparedPage {
  struct TStroke {
    page::TColor Color;
    double WidthDots = 0;
    bool operator==(const TStroke&) const = default;
  };
  struct TTextStyle {
    page::TFont Font;
    page::TColor Color;
    bool operator==(const TTextStyle&) const = default;
  };
  // The texts of one style: the glyphs of those placed here, where QPainter::drawText would
  // put them, in runs that end at the entries of Ends (a text, or the texts of a line one after
  // the other); and the texts that only drawText places as it would (other scripts, clipped
  // texts).
  struct TTextLayer {
    TTextStyle Style;
    QList<quint32> Glyphs;
    QList<QPointF> Positions;
    QList<qsizetype> Ends;
    std::vector<page::TText> Others;
  };

  double DotsPerMm = 1;
  std::vector<std::pair<page::TColor, QList<QRectF>>> Fills;
  std::vector<std::pair<TStroke, QList<QRectF>>> Outlines;
  std::vector<std::pair<TStroke, QList<QLineF>>> Lines;
  std::vector<TTextLayer> Texts;
  std::vector<page::TImage> Images;
};

// Prepares pages for a device of that font resolution (its logical dots per inch, which
// QPainter sizes the fonts by) and scale. Uses Qt's fonts, so it lives and dies on the thread
// that prepares; one at a time.
class TPagePreparer {
 public:
  TPagePreparer(int fontDpi, double dotsPerMm);
  ~TPagePreparer();
  TPagePreparer(const TPagePreparer&) = delete;
  TPagePreparer& operator=(const TPagePreparer&) = delete;

  TPreparedPage Prepare(const page::TPage& page);

 private:
  struct TFontGlyphs;
  TFontGlyphs& GlyphsOf(const page::TFont& font);

  int FFontDpi;
  double FDotsPerMm;
  std::map<page::TFont, std::unique_ptr<TFontGlyphs>> FFonts;
};

// On the painter's thread; the painter's device has the resolution the page was prepared for.
void PaintPreparedPage(QPainter& painter, const TPreparedPage& page);

}  // namespace vexa::reports::render
