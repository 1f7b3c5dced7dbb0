#pragma once

#include <QDialog>
#include <QStringList>
#include <vector>

#include "app/ui/grids/GridColumns.h"

class QHeaderView;
class QTreeWidget;
class QTreeWidgetItem;

namespace zelvano::ui::grids {

// The column chooser of a banded grid: every column under its band, in the grid's order, with
// its longer caption; a tick shows it, the arrows reorder it inside its band. Applying it moves
// and hides the header's sections.
class TColumnChooser : public QDialog {
  Q_OBJECT

 public:
  TColumnChooser(QHeaderView* header, const QStringList& bands,
                 const std::vector<TColumnLook>& looks, QWidget* parent = nullptr);

  // The columns (logical indexes) in their chosen order and whether each is shown.
  struct TChoice {
    int Column;
    bool Visible;
  };
  std::vector<TChoice> Choices() const;
  QTreeWidget* Tree() const { return FTree; }
  // Moves the current column one place up (-1) or down (+1) inside its band.
  void MoveCurrent(int step);
  // Moves and hides the header's sections as chosen.
  void Apply() const;

 private:
  QHeaderView* FHeader;
  QTreeWidget* FTree;
};

}  // namespace zelvano::ui::grids
