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

  // Shows a monitoring file's guides, the widths fitted to the first rows and the first guide
  // current; a guide's row is made when it is first shown. No guides empties the grid and lets
  // the file's tree go.
  void SetGuides(std::vector<vexa::tiss::binding::IGuiaMonitoramentoPtr> guias);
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
