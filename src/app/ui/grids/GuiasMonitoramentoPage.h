#pragma once

#include <QWidget>
#include <cstddef>
#include <memory>
#include <vector>

#include "app/ui/grids/GuiasMonitoramentoModel.h"
#include "platform/Executor.h"

class QToolBar;
class QTreeView;

namespace zelvano::ui::grids {

class TGuideGrid;

// The tab "Guias de Monitoramento": the monitoring grid, each guide's procedures under it.
class TGuiasMonitoramentoPage : public QWidget {
  Q_OBJECT

 public:
  explicit TGuiasMonitoramentoPage(QWidget* parent = nullptr);

  // Fills the grid in one reset, the first guide current.
  void SetRows(std::vector<TGuiaMonitoramentoRow> rows);
  // Fills the grid with the rows of a monitoring file's guides, made a few milliseconds of work
  // per turn of the executor's thread so that ten thousand guides never hold the window, from
  // the next turn on; the widths are fitted to the first piece and the first guide made current.
  // An earlier fill stops.
  void Fill(std::vector<vexa::tiss::binding::IGuiaMonitoramentoPtr> guias,
            vexa::platform::IExecutorPtr executor);
  // Rows are still being added.
  bool Filling() const { return !FPending.empty(); }
  const TGuiasMonitoramentoModel& Model() const { return FModel; }
  TGuideGrid* Grid() const { return FGrid; }
  QTreeView* View() const { return FView; }
  // The tool bar where the listing's menu stands.
  QToolBar* ToolBar() const { return FToolBar; }

 private:
  void Later();
  void FillPiece();

  TGuiasMonitoramentoModel FModel;
  // The guides whose rows are still to come, from FNext on.
  std::vector<vexa::tiss::binding::IGuiaMonitoramentoPtr> FPending;
  std::size_t FNext = 0;
  vexa::platform::IExecutorPtr FExecutor;
  // The pieces posted hold a weak reference: a page gone, or a fill replaced, drops them.
  std::shared_ptr<char> FFillLifetime;
  QTreeView* FView;
  TGuideGrid* FGrid;
  QToolBar* FToolBar;
};

}  // namespace zelvano::ui::grids
