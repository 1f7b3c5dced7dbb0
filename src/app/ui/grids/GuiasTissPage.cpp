/*
 * Joins the guide table, its tool bars and a mode for picking guides to delete. Outside the mode
 * one row is current and a double click asks to edit it; inside it, several rows can be selected,
 * and SelectionChanged records their orders as they are picked. The indicator header's check boxes
 * are the mode's only flag, so every test of the mode reads them. SetRows replaces the rows and
 * empties the record.
 */
#include "app/ui/grids/GuiasTissPage.h"

#include <QAction>
#include <QHeaderView>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "app/ui/Icons.h"
#include "app/ui/grids/GuideGrid.h"
#include "app/ui/grids/IndicatorHeader.h"

namespace zelvano::ui::grids {

namespace {

// The bar is made without a parent; the page becomes its owner once the layouts holding it are in
// place.
QToolBar* NewToolBar(const QString& name) {
  auto* bar = new QToolBar;
  bar->setObjectName(name);
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  bar->setIconSize(QSize(16, 16));
  return bar;
}

// The bar owns the action, and the object name lets it be found from outside.
QAction* AddAction(QToolBar* bar, const QString& name, TIcon icon, const QString& text) {
  QAction* action = bar->addAction(Icon(icon), text);
  action->setObjectName(name);
  return action;
}

}  // namespace

TGuiasTissPage::TGuiasTissPage(QWidget* parent)
    : QWidget(parent), FModel(GuiasTissColumns()), FView(new QTableView) {
  FToolBar = NewToolBar(QStringLiteral("toolbarGuiasTiss"));
  FComandos.push_back(AddAction(FToolBar, QStringLiteral("tbtEditarGuiaTiss"), TIcon::EditarGuia,
                                QStringLiteral("Editar Guia")));
  connect(FComandos.back(), &QAction::triggered, this, &TGuiasTissPage::EditarGuiaPedido);
  FComandos.push_back(AddAction(FToolBar, QStringLiteral("tbtExcluirGuiaTiss"), TIcon::ExcluirGuias,
                                QStringLiteral("Selecionar Guias para Exclusão")));
  connect(FComandos.back(), &QAction::triggered, this, [this] { ModoSelecaoExclusao(true); });
  FConfirmarCancelar = NewToolBar(QStringLiteral("toolbarConfirmarCancelar"));
  FComandos.push_back(AddAction(FConfirmarCancelar, QStringLiteral("tbtConfirmar"),
                                TIcon::Confirmar, QStringLiteral("Confirmar")));
  connect(FComandos.back(), &QAction::triggered, this, &TGuiasTissPage::ExclusaoConfirmada);
  // Cancelar is left out of FComandos, so HabilitarComandos never disables it and the mode can
  // still be left.
  connect(AddAction(FConfirmarCancelar, QStringLiteral("tbtCancelar"), TIcon::Cancelar,
                    QStringLiteral("Cancelar")),
          &QAction::triggered, this, [this] { ModoSelecaoExclusao(false); });
  FConfirmarCancelar->hide();

  FView->setObjectName(QStringLiteral("viewGuiasTiss"));
  FIndicator = new TIndicatorHeader(FView);
  FView->setVerticalHeader(FIndicator);
  // Setting a model gives the view a new selection model, so the indicator and the
  // selectionChanged connection below must take theirs after this line. Another setModel later
  // would leave both on the old one.
  FView->setModel(&FModel);
  FIndicator->Follow(FView->selectionModel());
  FGrid = new TGuideGrid(FView, FView->horizontalHeader(), GuiasTissBands(),
                         LooksOf(GuiasTissColumns()), QStringLiteral("Guia %1 de %2"));
  connect(FView, &QTableView::doubleClicked, this, [this] {
    if (!EmModoSelecaoExclusao()) emit EditarGuiaPedido();
  });
  connect(FView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TGuiasTissPage::SelectionChanged);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bars = new QHBoxLayout;
  bars->setContentsMargins(0, 0, 0, 0);
  bars->addWidget(FToolBar);
  bars->addWidget(FConfirmarCancelar);
  bars->addStretch();
  layout->addLayout(bars);
  layout->addWidget(FGrid);
}

void TGuiasTissPage::SetRows(std::vector<TGuiaTissRow> rows) {
  // Worked out before the rows are moved into the model, which leaves this vector unspecified.
  const bool autorizacao = MostraBandaAutorizacao(rows);
  FOrdensSelecionadas.clear();
  FModel.SetRows(std::move(rows));
  FGrid->SetBandVisible(kBandaAutorizacao, autorizacao);
  FGrid->Filled();
}

// Orders count from 1, so 0 is free to mean that no row is current.
int TGuiasTissPage::CurrentOrdem() const {
  const QModelIndex current = FView->currentIndex();
  return current.isValid() ? current.row() + 1 : 0;
}

void TGuiasTissPage::SetCurrentOrdem(int ordem) {
  // An order past the end goes to the last row: 12 among 10 rows gives row 9. Order 0 or an empty
  // grid gives -1 and changes nothing.
  const int row = std::min(ordem, FModel.rowCount()) - 1;
  if (row < 0) return;
  // The current column is kept; with nothing current it is -1, raised here to the first column.
  const int column = std::max(FView->currentIndex().column(), 0);
  FView->setCurrentIndex(FModel.index(row, column));
}

const TGuiaTissRow* TGuiasTissPage::CurrentRow() const {
  return FModel.RowAt(CurrentOrdem() - 1);
}

void TGuiasTissPage::HabilitarComandos(bool habilitados) {
  for (QAction* comando : FComandos) comando->setEnabled(habilitados);
}

bool TGuiasTissPage::EmModoSelecaoExclusao() const {
  return FIndicator->CheckBoxes();
}

// Selection and record are emptied before the mode changes, so neither carries over in either
// direction. The check boxes must be switched off before the row is selected again at the end, or
// SelectionChanged would still see the mode on and record that row.
void TGuiasTissPage::ModoSelecaoExclusao(bool ligado) {
  const int ordem = CurrentOrdem();
  FView->clearSelection();
  FOrdensSelecionadas.clear();
  FView->setSelectionMode(ligado ? QAbstractItemView::MultiSelection
                                 : QAbstractItemView::SingleSelection);
  FIndicator->SetCheckBoxes(ligado);
  FToolBar->setVisible(!ligado);
  FConfirmarCancelar->setVisible(ligado);
  // Leaving the mode selects the current row again, as a single selection does.
  if (!ligado && ordem > 0) FView->selectRow(ordem - 1);
}

// Keeps the orders in the sequence the rows were picked: picking rows 4 and 1 gives 5, 2, and
// dropping row 4 leaves 2. Outside the mode nothing is recorded.
void TGuiasTissPage::SelectionChanged(const QItemSelection& selected,
                                      const QItemSelection& deselected) {
  if (!EmModoSelecaoExclusao()) return;
  // The selection lists cells, so a row comes up once per column; erasing an order already gone
  // does nothing.
  for (const QModelIndex& index : deselected.indexes()) {
    std::erase(FOrdensSelecionadas, index.row() + 1);
  }
  for (const QModelIndex& index : selected.indexes()) {
    const int ordem = index.row() + 1;
    // The search keeps a row's many cells from adding its order twice, and isRowSelected lets in
    // only rows selected across their whole width.
    if (std::find(FOrdensSelecionadas.begin(), FOrdensSelecionadas.end(), ordem) ==
            FOrdensSelecionadas.end() &&
        FView->selectionModel()->isRowSelected(index.row())) {
      FOrdensSelecionadas.push_back(ordem);
    }
  }
}

}  // namespace zelvano::ui::grids
