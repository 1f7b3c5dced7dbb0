#include "app/ui/grids/GuiasMonitoramentoPage.h"

#include <QHeaderView>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <chrono>

#include "app/ui/grids/GuideGrid.h"
#include "reports/rows/GuiaMonitoramentoRows.h"
#include "xml/XmlBinding.h"

namespace zelvano::ui::grids {

namespace {

// A piece of the fill works this long before the window's events get their turn.
constexpr auto kTurn = std::chrono::milliseconds(15);

}  // namespace

TGuiasMonitoramentoPage::TGuiasMonitoramentoPage(QWidget* parent)
    : QWidget(parent), FView(new QTreeView), FToolBar(new QToolBar) {
  FToolBar->setObjectName(QStringLiteral("toolbarGuiasMonitoramento"));
  FToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  FToolBar->setIconSize(QSize(16, 16));
  FView->setObjectName(QStringLiteral("viewGuiasMonitoramento"));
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

void TGuiasMonitoramentoPage::SetRows(std::vector<TGuiaMonitoramentoRow> rows) {
  FFillLifetime.reset();
  FPending.clear();
  FModel.SetRows(std::move(rows));
  FGrid->Filled();
}

void TGuiasMonitoramentoPage::Fill(std::vector<vexa::tiss::binding::IGuiaMonitoramentoPtr> guias,
                                   vexa::platform::IExecutorPtr executor) {
  SetRows({});
  FPending = std::move(guias);
  FNext = 0;
  FExecutor = std::move(executor);
  FFillLifetime = std::make_shared<char>();
  // In a turn of its own: the validation's result has already taken this one.
  Later();
}

void TGuiasMonitoramentoPage::Later() {
  FExecutor->Post([alive = std::weak_ptr<char>(FFillLifetime), this] {
    if (alive.lock()) FillPiece();
  });
}

void TGuiasMonitoramentoPage::FillPiece() {
  const bool first = FNext == 0;
  const auto start = std::chrono::steady_clock::now();
  std::vector<TGuiaMonitoramentoRow> rows;
  while (FNext < FPending.size() &&
         (rows.empty() || std::chrono::steady_clock::now() - start < kTurn)) {
    // Read once: the child bindings made for the row go with it, not with the file.
    rows.push_back(vexa::reports::rows::GuiaMonitoramentoRow(*vexa::xml::Unshared(FPending[FNext]),
                                                             static_cast<int>(FNext) + 1));
    ++FNext;
  }
  FModel.AppendRows(std::move(rows));
  if (first) FGrid->Filled();
  if (FNext < FPending.size()) {
    Later();
    return;
  }
  // The guides' bindings go with the last piece: the rows hold what the grid shows.
  FPending = {};
  FExecutor.reset();
}

}  // namespace zelvano::ui::grids
