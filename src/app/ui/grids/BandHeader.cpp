/*
 * Paints a row of band titles above a table's header, each title spanning the neighbouring visible
 * sections of its band. No geometry is cached: every paint asks the header again for the order,
 * sizes and scroll positions of its sections, so the header's signals and viewport events need
 * only request a repaint. A section move that would split a band is reversed.
 */
#include "app/ui/grids/BandHeader.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionHeader>
#include <set>

namespace zelvano::ui::grids {

TBandHeader::TBandHeader(QHeaderView* header, QStringList bands, std::vector<int> bandOfSection,
                         QWidget* parent)
    : QWidget(parent),
      FHeader(header),
      FBands(std::move(bands)),
      FBandOfSection(std::move(bandOfSection)) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  QFont bold = font();
  bold.setBold(true);
  setFont(bold);
  const auto repaint = [this] { update(); };
  connect(header, &QHeaderView::sectionResized, this, repaint);
  connect(header, &QHeaderView::sectionCountChanged, this, repaint);
  connect(header, &QHeaderView::geometriesChanged, this, repaint);
  connect(header, &QHeaderView::sectionMoved, this,
          [this](int, int oldVisual, int newVisual) { SectionMoved(oldVisual, newVisual); });
  // Scrolling and hiding repaint the header's viewport without a signal of their own.
  header->viewport()->installEventFilter(this);
}

int TBandHeader::BandOf(int logicalIndex) const {
  return logicalIndex >= 0 && static_cast<std::size_t>(logicalIndex) < FBandOfSection.size()
             ? FBandOfSection[static_cast<std::size_t>(logicalIndex)]
             : -1;
}

// Both positions are taken through the shared window, so this widget and the header must be in the
// same one. A viewport at x 40 and this widget at x 10 give 30.
int TBandHeader::SectionsLeft() const {
  const QWidget* top = window();
  return FHeader->viewport()->mapTo(top, QPoint()).x() - mapTo(top, QPoint()).x();
}

std::vector<TBandHeader::TBandRect> TBandHeader::BandRects() const {
  std::vector<TBandRect> rects;
  const int left = SectionsLeft();
  int previousBand = -1;
  for (int visual = 0; visual < FHeader->count(); ++visual) {
    const int logical = FHeader->logicalIndex(visual);
    // Skipped before previousBand changes, so a hidden section doesn't split the band around it.
    if (FHeader->isSectionHidden(logical)) continue;
    const int band = BandOf(logical);
    const QRect section(left + FHeader->sectionViewportPosition(logical), 0,
                        FHeader->sectionSize(logical), height());
    // Bands 0, 0, 1 with widths 50, 30, 40 give two rectangles, 80 and 40 wide. The empty check
    // matters because previousBand starts at -1, which is also the band of an unassigned section.
    if (!rects.empty() && band == previousBand) {
      rects.back().Rect = rects.back().Rect.united(section);
    } else {
      rects.push_back({band, section});
    }
    previousBand = band;
  }
  return rects;
}

// In the order 0, 1, 0, band 0 is closed on reaching 1, so its return yields false. Band -1 is
// never closed and may recur, but it still splits a band it stands inside. Hidden sections count
// here.
bool TBandHeader::BandsWhole() const {
  std::set<int> closed;
  int current = -1;
  for (int visual = 0; visual < FHeader->count(); ++visual) {
    const int band = BandOf(FHeader->logicalIndex(visual));
    if (band == current) continue;
    if (closed.count(band) != 0) return false;
    if (current >= 0) closed.insert(current);
    current = band;
  }
  return true;
}

void TBandHeader::SectionMoved(int oldVisual, int newVisual) {
  if (!FUndoingMove && !BandsWhole()) {
    // moveSection emits sectionMoved again before it returns; the flag keeps that nested call from
    // undoing the undo.
    FUndoingMove = true;
    FHeader->moveSection(newVisual, oldVisual);
    FUndoingMove = false;
  }
  update();
}

QSize TBandHeader::sizeHint() const {
  return {0, FHeader->sizeHint().height()};
}

bool TBandHeader::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint || event->type() == QEvent::Resize) update();
  return QWidget::eventFilter(watched, event);
}

void TBandHeader::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOptionHeader option;
  option.initFrom(this);
  option.state |= QStyle::State_Raised | QStyle::State_Horizontal;
  option.orientation = Qt::Horizontal;
  option.textAlignment = Qt::AlignCenter;
  // The corner above the rows' indicators, then each band.
  const int left = SectionsLeft();
  if (left > 0) {
    option.rect = QRect(0, 0, left, height());
    style()->drawControl(QStyle::CE_HeaderSection, &option, &painter, this);
  }
  // Sections scrolled partly out to the left would otherwise paint over the corner.
  painter.setClipRect(QRect(left, 0, FHeader->viewport()->width(), height()));
  option.palette.setColor(QPalette::ButtonText, QColor(0, 0, 255));
  option.palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
  for (const TBandRect& band : BandRects()) {
    option.rect = band.Rect;
    option.text =
        band.Band >= 0 && band.Band < FBands.size()
            ? fontMetrics().elidedText(FBands[band.Band], Qt::ElideRight, band.Rect.width() - 8)
            : QString();
    style()->drawControl(QStyle::CE_Header, &option, &painter, this);
  }
}

}  // namespace zelvano::ui::grids
