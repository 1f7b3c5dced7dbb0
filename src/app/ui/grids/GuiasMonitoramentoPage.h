#pragma once

#include <QWidget>
#include <vector>

#include "app/ui/grids/GuiasMonitoramentoModel.h"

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
  const TGuiasMonitoramentoModel& Model() const { return FModel; }
  TGuideGrid* Grid() const { return FGrid; }
  QTreeView* View() const { return FView; }
  // The tool bar where the listing's menu stands.
  QToolBar* ToolBar() const { return FToolBar; }

 private:
  TGuiasMonitoramentoModel FModel;
  QTreeView* FView;
  TGuideGrid* FGrid;
  QToolBar* FToolBar;
};

}  // namespace zelvano::ui::grids
