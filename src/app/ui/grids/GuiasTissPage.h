#pragma once

#include <QItemSelection>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "app/ui/grids/GuiasTissGrid.h"

class QAction;
class QTableView;
class QToolBar;
class QToolButton;

namespace zelvano::ui::grids {

class TGuideGrid;
class TIndicatorHeader;

// The tab "Guias TISS": the guides grid with its tool bars. Editing goes to the window through
// EditarGuiaPedido; in the selection mode for deletion a check box per row chooses the guides,
// and "Confirmar" hands them over through ExclusaoConfirmada.
class TGuiasTissPage : public QWidget {
  Q_OBJECT

 public:
  explicit TGuiasTissPage(QWidget* parent = nullptr);

  // Fills the grid in one reset, the authorisation band shown only where it applies, the first
  // row current.
  void SetRows(std::vector<TGuiaTissRow> rows);
  const TGuiasTissModel& Model() const { return FModel; }
  TGuideGrid* Grid() const { return FGrid; }
  QTableView* View() const { return FView; }
  // The tool bar of the guide commands, where the print menus join them.
  QToolBar* ToolBar() const { return FToolBar; }

  // The current row's position from 1; 0 without rows.
  int CurrentOrdem() const;
  // Makes the row at that position current, the last one when there are fewer.
  void SetCurrentOrdem(int ordem);
  const TGuiaTissRow* CurrentRow() const;

  // The guide commands, off while the file validates.
  void HabilitarComandos(bool habilitados);

  void ModoSelecaoExclusao(bool ligado);
  bool EmModoSelecaoExclusao() const;
  // The positions (from 1) of the rows ticked, in the order they were ticked.
  const std::vector<int>& OrdensSelecionadas() const { return FOrdensSelecionadas; }

 signals:
  void EditarGuiaPedido();
  void ExclusaoConfirmada();

 private:
  void SelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);

  TGuiasTissModel FModel;
  QTableView* FView;
  TIndicatorHeader* FIndicator;
  TGuideGrid* FGrid;
  QToolBar* FToolBar;
  QToolBar* FConfirmarCancelar;
  // The commands that change the text.
  std::vector<QAction*> FComandos;
  std::vector<int> FOrdensSelecionadas;
};

}  // namespace zelvano::ui::grids
