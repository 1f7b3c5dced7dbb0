/*
 * Turns row values into cell text. Numbers, dates and counts go through the shared pt-BR
 * formatter, and an empty optional gives an empty string instead of a formatted zero or date.
 */
#include "app/ui/grids/GridColumns.h"

#include "tiss/model/PtBrFormat.h"

namespace zelvano::ui::grids {

QString CellText(const std::string& text) {
  return QString::fromStdString(text);
}

QString CellDate(const std::optional<vexa::xml::TDate>& date) {
  return date ? QString::fromStdString(vexa::tiss::TPtBrFormat::Date(*date)) : QString();
}

QString CellNumber(const std::optional<double>& value, int decimals) {
  return value ? QString::fromStdString(vexa::tiss::TPtBrFormat::Number(*value, decimals))
               : QString();
}

QString CellCount(int value) {
  return QString::fromStdString(vexa::tiss::TPtBrFormat::Count(value));
}

}  // namespace zelvano::ui::grids
