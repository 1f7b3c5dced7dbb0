#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <vector>

#include "app/zelvano/MessageRows.h"

namespace zelvano::ui {

// The message panel's rows: the type icon, the whole text, the fix button.
class TMessageModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum TColumn { colTipo, colMensagem, colSolver, colCount };

  using QAbstractTableModel::QAbstractTableModel;

  // Replaces every row in one reset.
  void SetRows(std::vector<TMessageRow> rows);
  const std::vector<TMessageRow>& Rows() const { return FRows; }
  const TMessageRow* Row(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  std::vector<TMessageRow> FRows;
};

// Keeps a message's own colour when its row is selected.
class TMessageTextDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// Draws the "Corrigir" / "..." button of the rows whose message has a fix.
class TSolverButtonDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace zelvano::ui
