#pragma once

#include <QAbstractItemModel>
#include <QStringList>
#include <memory>
#include <span>
#include <vector>

#include "app/ui/grids/GridColumns.h"
#include "reports/rows/GuiaMonitoramentoRows.h"

// The monitoring grid: one row per guide of a monitoring file, its procedures as child rows.
namespace zelvano::ui::grids {

using vexa::reports::rows::TGuiaMonitoramentoRow;
using vexa::reports::rows::TProcedimentoMonitoramentoRow;

// The eight bands, from "IDENTIFICAÇÃO DA TRANSAÇÃO" to "VALORES TOTAIS DA GUIA".
const QStringList& GuiasMonitoramentoBands();
std::span<const TGridColumn<TGuiaMonitoramentoRow>> GuiasMonitoramentoColumns();

// The line a procedure row shows under its guide: its filled fields, captioned.
QString ProcedimentoText(const TProcedimentoMonitoramentoRow& procedimento);

// Guides at the top level, each guide's procedures under it in one cell that spans the row. A
// guide's row is read from its binding when it is first asked for, so that a file of ten
// thousand guides is shown at once and only the rows looked at are ever made of it. The rows are
// read on the window's thread: no worker reads a monitoring file's tree once it is validated
// (its listing reads it when made, on this thread).
class TGuiasMonitoramentoModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  using QAbstractItemModel::QAbstractItemModel;

  // Replaces every guide in one reset; the guides' tree stays alive while they are shown.
  void SetGuides(std::vector<vexa::tiss::binding::IGuiaMonitoramentoPtr> guias);
  // The guide's row, made now if it was not yet; null outside the guides.
  const TGuiaMonitoramentoRow* RowAt(int row) const;
  // Every row, made now.
  std::vector<TGuiaMonitoramentoRow> Rows() const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  struct TGuide {
    // Goes once the row is made.
    vexa::tiss::binding::IGuiaMonitoramentoPtr Binding;
    // Null until first asked for.
    std::unique_ptr<TGuiaMonitoramentoRow> Row;
    // The guide's procedures, -1 until counted: the view asks it of every guide as it lays them
    // out, so it is counted without making the row.
    int Procedures = -1;
  };

  // Null outside the guides.
  TGuide* GuideAt(int row) const;

  mutable std::vector<TGuide> FGuides;
};

}  // namespace zelvano::ui::grids
