#pragma once

#include <QAbstractItemModel>
#include <QStringList>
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

// Guides at the top level, each guide's procedures under it in one cell that spans the row.
class TGuiasMonitoramentoModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  using QAbstractItemModel::QAbstractItemModel;

  // Replaces every row in one reset.
  void SetRows(std::vector<TGuiaMonitoramentoRow> rows);
  // Adds rows after the last.
  void AppendRows(std::vector<TGuiaMonitoramentoRow> rows);
  const std::vector<TGuiaMonitoramentoRow>& Rows() const { return FRows; }
  const TGuiaMonitoramentoRow* RowAt(int row) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<TGuiaMonitoramentoRow> FRows;
};

}  // namespace zelvano::ui::grids
