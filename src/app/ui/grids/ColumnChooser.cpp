/*
 * Fills a tree from the header's visual order and hidden flags, and lets the user tick and reorder
 * the columns there. The tree holds the whole pending choice, so the header stays as it was until
 * OK calls Apply; Cancel just closes the dialog. Choices flattens the tree band by band, and Apply
 * turns that list into section moves and hides.
 */
#include "app/ui/grids/ColumnChooser.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <map>

namespace zelvano::ui::grids {

namespace {

constexpr int kColumnRole = Qt::UserRole;

}  // namespace

TColumnChooser::TColumnChooser(QHeaderView* header, const QStringList& bands,
                               const std::vector<TColumnLook>& looks, QWidget* parent)
    : QDialog(parent), FHeader(header), FTree(new QTreeWidget) {
  setWindowTitle(QStringLiteral("Selecionar Colunas"));
  FTree->setObjectName(QStringLiteral("treeColunas"));
  FTree->setHeaderHidden(true);
  FTree->setRootIsDecorated(false);
  FTree->setItemsExpandable(false);
  // Bands in the order the grid shows them, each band's columns in their visual order.
  std::map<int, QTreeWidgetItem*> bandItems;
  for (int visual = 0; visual < header->count(); ++visual) {
    const int logical = header->logicalIndex(visual);
    if (logical < 0 || static_cast<std::size_t>(logical) >= looks.size()) continue;
    const TColumnLook& look = looks[static_cast<std::size_t>(logical)];
    // A reference into the map: the band's first column finds null here and stores the new item
    // through it, and the band's later columns reuse that item.
    QTreeWidgetItem*& band = bandItems[look.Band];
    if (band == nullptr) {
      band = new QTreeWidgetItem(FTree, {look.Band < bands.size() ? bands[look.Band] : QString()});
      band->setFlags(Qt::ItemIsEnabled);
      QFont bold = band->font(0);
      bold.setBold(true);
      band->setFont(0, bold);
    }
    auto* item = new QTreeWidgetItem(band, {look.ChooserCaption()});
    // The logical index goes with the item through every move, so Choices can name the column
    // wherever it ends up in the tree.
    item->setData(0, kColumnRole, logical);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(0, header->isSectionHidden(logical) ? Qt::Unchecked : Qt::Checked);
  }
  FTree->expandAll();

  auto* up = new QPushButton(QStringLiteral("Para Cima"));
  auto* down = new QPushButton(QStringLiteral("Para Baixo"));
  connect(up, &QPushButton::clicked, this, [this] { MoveCurrent(-1); });
  connect(down, &QPushButton::clicked, this, [this] { MoveCurrent(1); });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    Apply();
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* moves = new QVBoxLayout;
  moves->addWidget(up);
  moves->addWidget(down);
  moves->addStretch();
  auto* body = new QHBoxLayout;
  body->addWidget(FTree);
  body->addLayout(moves);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body);
  layout->addWidget(buttons);
  resize(380, 480);
}

std::vector<TColumnChooser::TChoice> TColumnChooser::Choices() const {
  std::vector<TChoice> choices;
  for (int b = 0; b < FTree->topLevelItemCount(); ++b) {
    const QTreeWidgetItem* band = FTree->topLevelItem(b);
    for (int c = 0; c < band->childCount(); ++c) {
      const QTreeWidgetItem* item = band->child(c);
      choices.push_back({item->data(0, kColumnRole).toInt(), item->checkState(0) == Qt::Checked});
    }
  }
  return choices;
}

void TColumnChooser::MoveCurrent(int step) {
  QTreeWidgetItem* item = FTree->currentItem();
  QTreeWidgetItem* band = item ? item->parent() : nullptr;
  // Covers both no current item and a band itself, since neither has a parent.
  if (band == nullptr) return;
  const int from = band->indexOfChild(item);
  const int to = from + step;
  if (to < 0 || to >= band->childCount()) return;
  // takeChild hands the item over without deleting it, and the target counts places after the
  // removal. With three columns, moving 1 to 2 leaves two children, and inserting at 2 puts the
  // item last.
  band->takeChild(from);
  band->insertChild(to, item);
  // Taking the item out moves the current mark elsewhere; setting it back lets repeated clicks go
  // on moving the same column.
  FTree->setCurrentItem(item);
}

void TColumnChooser::Apply() const {
  // Each band keeps its place: its columns are put in order inside the positions it holds, so
  // no band is ever split on the way.
  int visual = 0;
  // Positions before the running one are final. The source position is looked up afresh on each
  // pass because earlier moves shift the rest: for order 0,1,2 and choice 2,0,1, moving 2 to the
  // front already puts 0 at position 1.
  for (const TChoice& choice : Choices()) {
    FHeader->moveSection(FHeader->visualIndex(choice.Column), visual++);
    FHeader->setSectionHidden(choice.Column, !choice.Visible);
  }
}

}  // namespace zelvano::ui::grids
