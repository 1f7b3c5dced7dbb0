#pragma once

#include <QRect>
#include <QStringList>
#include <QWidget>
#include <vector>

class QHeaderView;

namespace zelvano::ui::grids {

// The row of bands above a view's column headers: each band spans its visible columns, and
// follows them as they are resized, moved, hidden or scrolled. A column moves only inside its
// band: a move that would split a band is undone.
class TBandHeader : public QWidget {
  Q_OBJECT

 public:
  // bandOfSection gives the band of every logical column of the header.
  TBandHeader(QHeaderView* header, QStringList bands, std::vector<int> bandOfSection,
              QWidget* parent = nullptr);

  struct TBandRect {
    int Band;
    QRect Rect;
  };
  // The bands as drawn, left to right, in this widget's coordinates; a band whose columns are
  // all hidden has none.
  std::vector<TBandRect> BandRects() const;
  const QStringList& Bands() const { return FBands; }
  int BandOf(int logicalIndex) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // True when every band's columns stand side by side, hidden ones counted.
  bool BandsWhole() const;
  void SectionMoved(int oldVisual, int newVisual);
  // Where the header's sections start, in this widget's coordinates.
  int SectionsLeft() const;

  QHeaderView* FHeader;
  QStringList FBands;
  std::vector<int> FBandOfSection;
  bool FUndoingMove = false;
};

}  // namespace zelvano::ui::grids
