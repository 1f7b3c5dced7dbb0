#pragma once

#include <QAbstractTableModel>
#include <span>
#include <utility>
#include <vector>

#include "app/ui/grids/GridColumns.h"

// Read-only models over plain row structs, filled in one reset.
namespace zelvano::ui::grids {

// The header's caption and alignment of a column.
QVariant HeaderData(const TColumnLook& look, int role);
// A cell's alignment and colour from its column's look; nothing for the other roles.
QVariant LookData(const TColumnLook& look, int role);

// One row per struct, one column per declaration.
template <class Row>
class TRowTableModel : public QAbstractTableModel {
 public:
  explicit TRowTableModel(std::span<const TGridColumn<Row>> columns, QObject* parent = nullptr)
      : QAbstractTableModel(parent), FColumns(columns) {}

  // Replaces every row in one reset.
  void SetRows(std::vector<Row> rows) {
    beginResetModel();
    FRows = std::move(rows);
    endResetModel();
  }
  const std::vector<Row>& Rows() const { return FRows; }
  const Row* RowAt(int row) const {
    return row >= 0 && static_cast<std::size_t>(row) < FRows.size()
               ? &FRows[static_cast<std::size_t>(row)]
               : nullptr;
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(FRows.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(FColumns.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    const Row* row = RowAt(index.row());
    if (row == nullptr || index.column() >= columnCount()) return {};
    const TGridColumn<Row>& column = FColumns[static_cast<std::size_t>(index.column())];
    if (role == Qt::DisplayRole) return column.Text(*row);
    return LookData(column.Look, role);
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    return HeaderData(FColumns[static_cast<std::size_t>(section)].Look, role);
  }

 private:
  std::span<const TGridColumn<Row>> FColumns;
  std::vector<Row> FRows;
};

}  // namespace zelvano::ui::grids
