#pragma once

#include <QStringList>
#include <QWidget>
#include <vector>

#include "app/ui/grids/GridColumns.h"

class QAbstractItemView;
class QHeaderView;
class QLabel;

namespace zelvano::ui::grids {

class TBandHeader;

// A read-only banded grid around a view: the band row above its column headers, the record
// counter below, the column chooser on the headers' context menu, the incremental search of the
// view (typing finds the next row whose cell of the current column starts with the typed text).
class TGuideGrid : public QWidget {
  Q_OBJECT

 public:
  // The grid takes the view; looks holds the header's columns in model order; counterText has
  // %1 for the current row and %2 for the row count ("Guia %1 de %2").
  TGuideGrid(QAbstractItemView* view, QHeaderView* header, const QStringList& bands,
             std::vector<TColumnLook> looks, QString counterText, QWidget* parent = nullptr);

  QAbstractItemView* View() const { return FView; }
  QHeaderView* Header() const { return FHeader; }
  TBandHeader* BandRow() const { return FBandRow; }
  QLabel* Counter() const { return FCounter; }

  // Shows or hides a band; inside a shown band, the columns that the user hid stay hidden.
  void SetBandVisible(int band, bool visible);
  // After the model's reset: the widths fitted to the new contents, except those that the user
  // set; the first row current.
  void Filled();
  // The column chooser, through the program's dialogs.
  void ChooseColumns();

 private:
  // The view fits a width to the rows on screen and some after them; the last row is fitted too,
  // so that a row number never shows cut on a long file.
  int LastRowWidth(int column) const;
  void UpdateCounter();
  void ApplyVisibility();
  // Runs a change of the header that is the grid's own, not the user's.
  template <class TChange>
  void Arrange(TChange change);

  QAbstractItemView* FView;
  QHeaderView* FHeader;
  std::vector<TColumnLook> FLooks;
  QStringList FBands;
  QString FCounterText;
  TBandHeader* FBandRow;
  QLabel* FCounter;
  std::vector<bool> FBandHidden;
  // Per column: hidden in the column chooser; its width set by the user.
  std::vector<bool> FUserHidden;
  std::vector<bool> FUserWidth;
  bool FArranging = false;
};

// The style of the program's grids: cells in a fixed-width font, every second row shaded, bold
// headers, no editing.
void ConfigureGridView(QAbstractItemView* view, QHeaderView* header);

}  // namespace zelvano::ui::grids
