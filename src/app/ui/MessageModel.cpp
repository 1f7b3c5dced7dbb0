/*
 * Feeds a table view with validation messages and draws its text and button cells. SetMessages
 * stores the list with an empty slot per row, and Row fills a slot the first time data() or a
 * caller needs it; SetPlaceholder instead stores a single finished row. The delegates read
 * colours, texts and flags back through the model's index, so the enabled state set by
 * SetSolversEnabled reaches the painted button without a direct link between them.
 */
#include "app/ui/MessageModel.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QStyleOptionButton>

#include "app/ui/Icons.h"
#include "xml/XmlMessage.h"

namespace zelvano::ui {

namespace {

QColor TextColour(int msgType) {
  switch (msgType) {
    case vexa::xml::mtWarning:
      return QColor(128, 128, 0);
    case vexa::xml::mtError:
    case vexa::xml::mtFatal:
      return QColor(Qt::red);
    case vexa::xml::mtSuccess:
      return QColor(0, 128, 0);
    default:
      return QColor(0, 0, 128);
  }
}

// An empty text tells the button delegate to draw no button. Errors and fatal messages get the
// word, other fixable types the dots.
QString ButtonText(const TMessageRow& row) {
  if (!row.HasSolvers) return {};
  const bool corrigir = row.MsgType == vexa::xml::mtError || row.MsgType == vexa::xml::mtFatal;
  return corrigir ? QStringLiteral("Corrigir") : QStringLiteral("...");
}

QString ShownText(const std::string& text) {
  QString shown = QString::fromStdString(text);
  // The pairs go first: replacing single "\r" before them would turn each "\r\n" into two line
  // breaks. "a\r\nb\rc" becomes "a\nb\nc".
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}

}  // namespace

void TMessageModel::SetMessages(TMessageList messages) {
  beginResetModel();
  FMessages = std::move(messages);
  // Cleared before resizing, because resize alone would keep rows already made from the previous
  // messages.
  FRows.clear();
  FRows.resize(FMessages.size());
  endResetModel();
}

void TMessageModel::SetPlaceholder(TMessageRow row) {
  beginResetModel();
  FMessages.clear();
  FRows.clear();
  // Stored ready-made, so Row never looks for a message behind it in the emptied FMessages.
  FRows.push_back(std::make_unique<TMessageRow>(std::move(row)));
  endResetModel();
}

// Null for a row out of range. The pointer stays valid until the next SetMessages or
// SetPlaceholder. Although const, this may write to FRows, so calls from several threads at once
// are not allowed.
const TMessageRow* TMessageModel::Row(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= FRows.size()) return nullptr;
  const auto at = static_cast<std::size_t>(row);
  // MessageRow receives the position counted from 1: the first row passes 1.
  if (!FRows[at]) FRows[at] = std::make_unique<TMessageRow>(MessageRow(*FMessages[at], row + 1));
  return FRows[at].get();
}

std::vector<TMessageRow> TMessageModel::Rows() const {
  std::vector<TMessageRow> rows;
  rows.reserve(FRows.size());
  for (int row = 0; row < rowCount(); ++row) rows.push_back(*Row(row));
  return rows;
}

void TMessageModel::SetSolversEnabled(bool enabled) {
  if (enabled == FSolversEnabled) return;
  FSolversEnabled = enabled;
  // Only the button column is repainted. With no rows the last index would be row -1, hence the
  // test.
  if (rowCount() > 0) emit dataChanged(index(0, colSolver), index(rowCount() - 1, colSolver));
}

Qt::ItemFlags TMessageModel::flags(const QModelIndex& index) const {
  const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  // Only the button cell loses its enabled flag; the message beside it can still be selected.
  return index.column() == colSolver && !FSolversEnabled ? flags & ~Qt::ItemIsEnabled : flags;
}

int TMessageModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells of a table have no children.
  return parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int TMessageModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : colCount;
}

QVariant TMessageModel::data(const QModelIndex& index, int role) const {
  // Asking for any role makes the row, so code that walks all the indexes gives up the saving of
  // making rows on demand.
  const TMessageRow* row = Row(index.row());
  if (row == nullptr) return {};
  switch (role) {
    case Qt::DecorationRole:
      if (index.column() == colTipo) return MessageTypeIcon(row->MsgType);
      break;
    case Qt::DisplayRole:
      if (index.column() == colMensagem) return ShownText(row->Msg);
      if (index.column() == colSolver) return ButtonText(*row);
      break;
    case Qt::ToolTipRole:
      if (index.column() == colMensagem && !row->SrcText.empty()) {
        return QString::fromStdString(row->SrcText);
      }
      break;
    case Qt::ForegroundRole:
      if (index.column() == colMensagem) return TextColour(row->MsgType);
      break;
    case Qt::FontRole:
      if (row->MsgType == vexa::xml::mtSuccess) {
        QFont font;
        font.setBold(true);
        return font;
      }
      break;
    case Qt::BackgroundRole:
      // Rows count from 0, so the second, fourth and so on are shaded.
      if (index.row() % 2 == 1) return QColor(245, 245, 245);
      break;
    default:
      break;
  }
  return {};
}

void TMessageTextDelegate::initStyleOption(QStyleOptionViewItem* option,
                                           const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  const QVariant colour = index.data(Qt::ForegroundRole);
  if (colour.canConvert<QColor>()) {
    // Styles take a selected cell's text colour from HighlightedText, so the message's colour is
    // copied there.
    option->palette.setColor(QPalette::HighlightedText, colour.value<QColor>());
  }
}

void TSolverButtonDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  QStyleOptionViewItem cell = option;
  initStyleOption(&cell, index);
  const QString text = cell.text;
  // The cell is first drawn without text, for its background and selection only; otherwise the
  // label would also appear beneath the button.
  cell.text.clear();
  QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
  if (text.isEmpty()) return;
  QStyleOptionButton button;
  // Leaves a margin of 4 pixels at the sides and 3 above and below: a 90 by 26 cell holds an 82 by
  // 20 button.
  button.rect = option.rect.adjusted(4, 3, -4, -3);
  button.text = text;
  button.state = QStyle::State_Raised;
  if (index.flags().testFlag(Qt::ItemIsEnabled)) {
    button.state |= QStyle::State_Enabled;
  } else {
    // The style paints the label in the palette's current group.
    button.palette.setCurrentColorGroup(QPalette::Disabled);
  }
  QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter);
}

QSize TSolverButtonDelegate::sizeHint(const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
  // Takes the larger value in each direction: a hint of 60 by 30 becomes 90 by 30.
  return QStyledItemDelegate::sizeHint(option, index).expandedTo(QSize(90, 26));
}

}  // namespace zelvano::ui
