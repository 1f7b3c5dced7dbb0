#pragma once

#include <QHeaderView>

namespace zelvano::ui::grids {

// The indicator column of a table: an arrow at the current row and, while rows are being
// chosen, a check box per row that shows whether it is selected (a click on it toggles it).
class TIndicatorHeader : public QHeaderView {
  Q_OBJECT

 public:
  explicit TIndicatorHeader(QWidget* parent = nullptr);

  void SetCheckBoxes(bool shown);
  bool CheckBoxes() const { return FCheckBoxes; }
  // Repaints on every change of the view's selection and current row.
  void Follow(QItemSelectionModel* selection);

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  QSize sizeHint() const override;

 private:
  bool FCheckBoxes = false;
  QItemSelectionModel* FSelection = nullptr;
};

}  // namespace zelvano::ui::grids
