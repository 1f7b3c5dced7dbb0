#pragma once

#include <QColor>
#include <QString>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "xml/XmlValueTypes.h"

// What a banded grid declares about its columns: captions, band, alignment, colour and, per row
// type, the text each cell shows. The grids' tables are data built from these.
namespace zelvano::ui::grids {

// How a cell's text stands in it.
enum class TAlign { Left, Center, Right };

// One column as the views see it, whatever its row type.
struct TColumnLook {
  TColumnLook(const char* caption, const char* alternateCaption = "", int band = 0,
              TAlign align = TAlign::Left, bool headerCentred = false, QColor color = {})
      : Caption(QString::fromUtf8(caption)),
        AlternateCaption(QString::fromUtf8(alternateCaption)),
        Band(band),
        Align(align),
        HeaderCentred(headerCentred),
        Color(color) {}

  QString Caption;
  // The longer caption the column chooser lists; the caption when empty.
  QString AlternateCaption;
  // Position of its band in the grid's band list.
  int Band;
  TAlign Align;
  bool HeaderCentred;
  // The text colour of its cells; the view's own when invalid.
  QColor Color;

  QString ChooserCaption() const { return AlternateCaption.isEmpty() ? Caption : AlternateCaption; }
};

// A column over rows of type Row: its look and the text of its cell.
template <class Row>
struct TGridColumn {
  TColumnLook Look;
  QString (*Text)(const Row& row);
};

// The looks of a column table, in its order.
template <class Row>
std::vector<TColumnLook> LooksOf(std::span<const TGridColumn<Row>> columns) {
  std::vector<TColumnLook> looks;
  looks.reserve(columns.size());
  for (const auto& column : columns) looks.push_back(column.Look);
  return looks;
}

// Cell texts in the forms of the program's listings: pt-BR numbers, dd/mm/yyyy dates; nothing
// for an absent value.
QString CellText(const std::string& text);
QString CellDate(const std::optional<vexa::xml::TDate>& date);
QString CellNumber(const std::optional<double>& value, int decimals = 2);
QString CellCount(int value);

}  // namespace zelvano::ui::grids
