/*
 * Puts a band row, a view and a record counter into one widget, and keeps the header's widths and
 * hidden columns in line with two sets of wishes: the program's, per band, and the user's, per
 * column. Changes that the grid makes itself run inside Arrange, which raises a flag so that the
 * resize handler does not take them for the user's. The view needs its model before the grid is
 * built, because the constructor connects to the model and to the selection model. After a later
 * reset the caller runs Filled to fit the widths and pick the first row.
 */
#include "app/ui/grids/GuideGrid.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "app/ui/DialogUtils.h"
#include "app/ui/grids/BandHeader.h"
#include "app/ui/grids/ColumnChooser.h"

namespace zelvano::ui::grids {

namespace {

// Rows sampled for the first widths: a large file sizes as fast as a small one.
constexpr int kRowsMeasured = 50;
// Caps only the widths that Filled computes; the user may drag a column wider.
constexpr int kMaxInitialWidth = 360;
// Added before the cap: contents of 100 give 108, contents of 355 give 360 rather than 363.
constexpr int kCellPadding = 8;
// Room above and below a cell's text.
constexpr int kRowPadding = 6;

// Rows as high as the table's, in a tree too.
class TRowHeightDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // A tree takes its row heights from this hint, while a table takes them from its vertical
  // header, so the constructor repeats the same sum there. With a font 15 pixels high, both give
  // at least 21.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height(), option.fontMetrics.height() + kRowPadding));
    return size;
  }
};

std::vector<int> BandsOf(const std::vector<TColumnLook>& looks) {
  std::vector<int> bands;
  bands.reserve(looks.size());
  for (const TColumnLook& look : looks) bands.push_back(look.Band);
  return bands;
}

}  // namespace

void ConfigureGridView(QAbstractItemView* view, QHeaderView* header) {
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The view does not own a delegate set on it, so the view is also passed as the parent that
  // deletes it.
  view->setItemDelegate(new TRowHeightDelegate(view));
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setAlternatingRowColors(true);
  view->setTextElideMode(Qt::ElideRight);
  QPalette palette = view->palette();
  palette.setColor(QPalette::AlternateBase, QColor(245, 245, 245));
  view->setPalette(palette);
  view->setFont(QFont(QStringLiteral("Liberation Mono"), 10));
  view->setStyleSheet(
      QStringLiteral("QAbstractItemView { selection-background-color: #cde4f7; "
                     "selection-color: black; }"));
  QFont bold = header->font();
  bold.setFamily(QStringLiteral("DejaVu Sans"));
  bold.setPointSize(8);
  bold.setBold(true);
  header->setFont(bold);
  // Once a section is moved, its visual position differs from its logical index. The per-column
  // vectors are indexed by the logical one, which moving does not change.
  header->setSectionsMovable(true);
  header->setHighlightSections(false);
  header->setTextElideMode(Qt::ElideRight);
  header->setStretchLastSection(false);
  // The view reads this precision in sizeHintForColumn, so it bounds the work of Filled. A wider
  // cell beyond the sampled rows is elided, not measured.
  header->setResizeContentsPrecision(kRowsMeasured);
}

TGuideGrid::TGuideGrid(QAbstractItemView* view, QHeaderView* header, const QStringList& bands,
                       std::vector<TColumnLook> looks, QString counterText, QWidget* parent)
    : QWidget(parent),
      FView(view),
      FHeader(header),
      FLooks(std::move(looks)),
      FBands(bands),
      FCounterText(std::move(counterText)),
      FBandHidden(static_cast<std::size_t>(bands.size()), false),
      FUserHidden(FLooks.size(), false),
      FUserWidth(FLooks.size(), false) {
  // Has to come before the row height and the band row's font below, which are both taken from the
  // fonts set here.
  ConfigureGridView(view, header);
  if (auto* table = qobject_cast<QTableView*>(view)) {
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + kRowPadding);
  }
  // Reads FLooks, since the parameter looks was emptied by the move in the initialiser list.
  FBandRow = new TBandHeader(header, bands, BandsOf(FLooks));
  FBandRow->setFont(header->font());
  FCounter = new QLabel;
  FCounter->setContentsMargins(8, 2, 8, 2);
  // The layout belongs to this widget, so each widget added to it becomes a child of the grid and
  // is deleted with it.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FBandRow);
  layout->addWidget(view);
  layout->addWidget(FCounter);

  for (QWidget* target : {static_cast<QWidget*>(header), static_cast<QWidget*>(FBandRow)}) {
    target->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(target, &QWidget::customContextMenuRequested, this, [this, target](const QPoint& at) {
      QMenu menu;
      menu.addAction(QStringLiteral("Selecionar Colunas..."), this, [this] { ChooseColumns(); });
      menu.exec(target->mapToGlobal(at));
    });
  }
  // Hiding and showing a section resizes it too: only a change that is neither is the user's.
  connect(header, &QHeaderView::sectionResized, this, [this](int column, int oldSize, int size) {
    // Hiding reports 120 to 0 and showing reports 0 to 120, so both fail the size tests. A drag
    // from 120 to 150 passes and marks the column, and Filled then leaves its width alone.
    if (!FArranging && oldSize > 0 && size > 0 &&
        static_cast<std::size_t>(column) < FUserWidth.size()) {
      FUserWidth[static_cast<std::size_t>(column)] = true;
    }
  });
  // Bound to the model and selection model that the view has now; replacing either on the view
  // would leave the counter listening to the old one.
  connect(view->model(), &QAbstractItemModel::modelReset, this, [this] { UpdateCounter(); });
  connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { UpdateCounter(); });
}

template <class TChange>
void TGuideGrid::Arrange(TChange change) {
  // The former value is put back rather than false, so a nested call does not end the protection
  // of the outer one.
  const bool arranging = std::exchange(FArranging, true);
  change();
  FArranging = arranging;
}

void TGuideGrid::SetBandVisible(int band, bool visible) {
  // A band outside the list given to the constructor is ignored.
  if (band < 0 || static_cast<std::size_t>(band) >= FBandHidden.size()) return;
  FBandHidden[static_cast<std::size_t>(band)] = !visible;
  ApplyVisibility();
}

// Recomputes every column from both vectors, so the order in which bands and columns were hidden
// does not matter: a column shows only if neither hides it.
void TGuideGrid::ApplyVisibility() {
  Arrange([this] {
    for (std::size_t column = 0; column < FLooks.size(); ++column) {
      // A negative band turns into a huge index here, fails the size test and counts as not
      // hidden.
      const auto band = static_cast<std::size_t>(FLooks[column].Band);
      const bool bandHidden = band < FBandHidden.size() && FBandHidden[band];
      FHeader->setSectionHidden(static_cast<int>(column), bandHidden || FUserHidden[column]);
    }
  });
}

int TGuideGrid::LastRowWidth(int column) const {
  // Without rows this asks for row -1, which gives an invalid index and the result 0.
  const QAbstractItemModel* model = FView->model();
  const QModelIndex last = model->index(model->rowCount() - 1, column);
  if (!last.isValid()) return 0;
  int width = FView->sizeHintForIndex(last).width();
  // The tree's own column gives a top-level row room for its expand mark.
  if (const auto* tree = qobject_cast<const QTreeView*>(FView)) {
    // A negative tree position means that the expand marks follow whichever column is first on
    // screen, so the logical index is looked up.
    const int treeColumn =
        tree->treePosition() < 0 ? FHeader->logicalIndex(0) : tree->treePosition();
    if (treeColumn == column) width += tree->indentation();
  }
  return width;
}

void TGuideGrid::Filled() {
  // An empty model leaves the widths as they are, so the next fill starts from the previous ones.
  QAbstractItemModel* model = FView->model();
  if (model->rowCount() > 0) {
    Arrange([this] {
      for (int column = 0; column < FHeader->count(); ++column) {
        if (static_cast<std::size_t>(column) < FUserWidth.size() &&
            FUserWidth[static_cast<std::size_t>(column)]) {
          continue;
        }
        // The widest of three hints wins: sampled cells 90, last row 110 and caption 70 give 110,
        // and 118 with the padding.
        const int contents = std::max({FView->sizeHintForColumn(column), LastRowWidth(column),
                                       FHeader->sectionSizeHint(column)});
        FHeader->resizeSection(column, std::min(contents + kCellPadding, kMaxInitialWidth));
      }
    });
  }
  const QModelIndex first = model->index(0, 0);
  if (first.isValid()) FView->setCurrentIndex(first);
  // Called directly too, because an unchanged current index sends no signal.
  UpdateCounter();
}

void TGuideGrid::ChooseColumns() {
  TColumnChooser chooser(FHeader, FBands, FLooks, this);
  bool chosen = false;
  // The whole dialog runs under the flag, so section changes made while it is open do not mark
  // widths as the user's.
  Arrange([&] { chosen = TDialogUtils::Dialogs().Execute(chooser); });
  if (!chosen) return;
  // A column of a hidden band shows unticked: its tick says nothing about the user's choice.
  for (std::size_t column = 0; column < FLooks.size(); ++column) {
    const auto band = static_cast<std::size_t>(FLooks[column].Band);
    if (band < FBandHidden.size() && FBandHidden[band]) continue;
    FUserHidden[column] = FHeader->isSectionHidden(static_cast<int>(column));
  }
  // Hides again the columns of hidden bands that were ticked in the chooser.
  ApplyVisibility();
}

void TGuideGrid::UpdateCounter() {
  const int rows = FView->model()->rowCount();
  // Only top-level rows are counted, so a child row climbs to its topmost parent: any child of the
  // third of 12 rows shows 3 and 12.
  QModelIndex current = FView->currentIndex();
  while (current.parent().isValid()) current = current.parent();
  FCounter->setText(
      rows == 0 || !current.isValid() ? QString() : FCounterText.arg(current.row() + 1).arg(rows));
}

}  // namespace zelvano::ui::grids
