/*
 * Puts the monitoring model, its tree view and a tool bar together in one tab. The constructor
 * gives the view its model before the grid takes over the view and its header; SetGuides later
 * replaces the model's guides and then tells the grid.
 */
#include "app/ui/grids/GuiasMonitoramentoPage.h"

#include <QHeaderView>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/ui/grids/GuideGrid.h"

namespace zelvano::ui::grids {

TGuiasMonitoramentoPage::TGuiasMonitoramentoPage(QWidget* parent)
    : QWidget(parent), FView(new QTreeView), FToolBar(new QToolBar) {
  FToolBar->setObjectName(QStringLiteral("toolbarGuiasMonitoramento"));
  FToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  FToolBar->setIconSize(QSize(16, 16));
  FView->setObjectName(QStringLiteral("viewGuiasMonitoramento"));
  // Lets the view take one row's height for all instead of asking each row, which matters with
  // thousands of guides.
  FView->setUniformRowHeights(true);
  FView->setAllColumnsShowFocus(true);
  FView->setModel(&FModel);
  FGrid = new TGuideGrid(FView, FView->header(), GuiasMonitoramentoBands(),
                         LooksOf(GuiasMonitoramentoColumns()), QStringLiteral("Guia %1 de %2"));
  // A procedure's line spans the whole row; set when its guide opens, so that a large file
  // keeps nothing per procedure until it is looked at.
  connect(FView, &QTreeView::expanded, this, [this](const QModelIndex& guide) {
    for (int row = 0, count = FModel.rowCount(guide); row < count; ++row) {
      FView->setFirstColumnSpanned(row, guide, true);
    }
  });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FToolBar);
  layout->addWidget(FGrid);
}

// The model is filled first, so that the grid finds the new guides when Filled runs.
void TGuiasMonitoramentoPage::SetGuides(
    std::vector<vexa::tiss::binding::IGuiaMonitoramentoPtr> guias) {
  FModel.SetGuides(std::move(guias));
  FGrid->Filled();
}

}  // namespace zelvano::ui::grids
