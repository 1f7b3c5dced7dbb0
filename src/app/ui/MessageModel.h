#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <memory>
#include <vector>

#include "app/zelvano/MessageRows.h"

namespace zelvano::ui {

// The message panel's rows: the type icon, the whole text, the fix button. A message's row is
// made when it is first asked for, so that a list of tens of thousands of messages is shown at
// once and only the rows on screen are ever made of it.
class TMessageModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum TColumn { colTipo, colMensagem, colSolver, colCount };

  using QAbstractTableModel::QAbstractTableModel;

  // Replaces every row in one reset: a row for each message.
  void SetMessages(TMessageList messages);
  // Replaces every row in one reset: the one row that stands alone while a validation or a
  // conversion runs.
  void SetPlaceholder(TMessageRow row);
  // The messages shown; none while the placeholder is.
  const TMessageList& Messages() const { return FMessages; }
  const TMessageRow* Row(int row) const;
  // Every row, made now.
  std::vector<TMessageRow> Rows() const;
  // The fix buttons are enabled (the default), or drawn disabled while the text may not change.
  void SetSolversEnabled(bool enabled);
  bool SolversEnabled() const { return FSolversEnabled; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  TMessageList FMessages;
  // One entry a row; a message's is null until the row is first asked for.
  mutable std::vector<std::unique_ptr<TMessageRow>> FRows;
  bool FSolversEnabled = true;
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
