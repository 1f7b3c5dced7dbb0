/*
 * Paints a narrow vertical header that mirrors a selection model without changing it. Follow
 * supplies that model and ties its signals to repaints; until then the sections are drawn empty.
 * SetCheckBoxes then decides whether paintSection draws a box for each row or an arrow for the
 * current one.
 */
#include "app/ui/grids/IndicatorHeader.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>

namespace zelvano::ui::grids {

namespace {

constexpr int kWidth = 24;

}  // namespace

TIndicatorHeader::TIndicatorHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {
  // Lets a press on a section reach the table, which selects the row.
  setSectionsClickable(true);
  setHighlightSections(false);
  setSectionResizeMode(QHeaderView::Fixed);
}

void TIndicatorHeader::SetCheckBoxes(bool shown) {
  FCheckBoxes = shown;
  viewport()->update();
}

void TIndicatorHeader::Follow(QItemSelectionModel* selection) {
  // Held without ownership, so the selection model must outlive the painting.
  FSelection = selection;
  connect(selection, &QItemSelectionModel::selectionChanged, viewport(),
          qOverload<>(&QWidget::update));
  connect(selection, &QItemSelectionModel::currentChanged, viewport(),
          qOverload<>(&QWidget::update));
}

QSize TIndicatorHeader::sizeHint() const {
  return {kWidth, QHeaderView::sizeHint().height()};
}

void TIndicatorHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  // No text is set and only the section's background is drawn, so row numbers do not appear.
  QStyleOptionHeader section;
  initStyleOption(&section);
  section.rect = rect;
  style()->drawControl(QStyle::CE_HeaderSection, &section, painter, this);
  if (FSelection == nullptr) return;
  if (FCheckBoxes) {
    QStyleOptionButton box;
    box.rect = QRect(0, 0, 13, 13);
    box.rect.moveCenter(rect.center());
    box.state = QStyle::State_Enabled |
                (FSelection->isRowSelected(logicalIndex) ? QStyle::State_On : QStyle::State_Off);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, this);
    return;
  }
  // Without a current index row() is -1, which matches no section.
  if (FSelection->currentIndex().row() != logicalIndex) return;
  // The current row's arrow.
  const QPointF centre = QRectF(rect).center();
  // Around a centre of (12, 10) the corners are (9, 5), (15, 10) and (9, 15), pointing right.
  QPainterPath arrow;
  arrow.moveTo(centre.x() - 3, centre.y() - 5);
  arrow.lineTo(centre.x() + 3, centre.y());
  arrow.lineTo(centre.x() - 3, centre.y() + 5);
  arrow.closeSubpath();
  // Keeps the antialiasing from carrying over to whatever is painted next.
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->fillPath(arrow, palette().color(QPalette::WindowText));
  painter->restore();
}

}  // namespace zelvano::ui::grids
