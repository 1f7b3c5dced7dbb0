/*
 * Translates a column's look into the values that Qt asks for by role, for headers and for cells.
 * An empty QVariant leaves a role to the view's default.
 */
#include "app/ui/grids/RowTableModel.h"

namespace zelvano::ui::grids {

namespace {

Qt::Alignment AlignmentOf(TAlign align) {
  switch (align) {
    case TAlign::Center:
      return Qt::AlignCenter;
    case TAlign::Right:
      return Qt::AlignRight | Qt::AlignVCenter;
    case TAlign::Left:
      break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace

QVariant HeaderData(const TColumnLook& look, int role) {
  switch (role) {
    case Qt::DisplayRole:
      return look.Caption;
    case Qt::ToolTipRole:
      return look.ChooserCaption();
    case Qt::TextAlignmentRole:
      // Both branches must be Qt::Alignment, so that the variant holds the type that views expect
      // for this role.
      return QVariant::fromValue(look.HeaderCentred ? Qt::Alignment(Qt::AlignCenter)
                                                    : AlignmentOf(TAlign::Left));
    default:
      return {};
  }
}

QVariant LookData(const TColumnLook& look, int role) {
  switch (role) {
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(AlignmentOf(look.Align));
    case Qt::ForegroundRole:
      // A column without a valid colour returns nothing, so its text keeps the palette's colour.
      return look.Color.isValid() ? QVariant(look.Color) : QVariant();
    default:
      return {};
  }
}

}  // namespace zelvano::ui::grids
