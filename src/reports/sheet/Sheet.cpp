#include "reports/sheet/Sheet.h"

#include <fmt/format.h>

#include <mutex>
#include <set>

#include "tiss/model/PtBrFormat.h"

namespace vexa::reports::sheet {

TSharedStyle::TSharedStyle(const TCellStyle& style) {
  // Reports are made on several workers at once; the styles are never let go, as a cell of any
  // sheet may point at one.
  static std::mutex mutex;
  static std::set<TCellStyle> styles;
  const std::lock_guard lock(mutex);
  FStyle = &*styles.insert(style).first;
}

TRow& TSheet::RowAt(int row) {
  if (row >= RowCount()) Rows.resize(static_cast<std::size_t>(row) + 1);
  return Rows[static_cast<std::size_t>(row)];
}

void TSheet::SetCell(TCell cell) {
  if (cell.LastColumn < cell.Column) cell.LastColumn = cell.Column;
  RowAt(cell.Row);
  Cells.push_back(std::move(cell));
}

std::string DisplayText(const TCellValue& value, TNumberFormat format) {
  using tiss::TPtBrFormat;
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* date = std::get_if<xml::TDate>(&value)) return TPtBrFormat::Date(*date);
  if (const auto* number = std::get_if<double>(&value)) {
    // A value too large for the format's digits shows in the plain form of its digits.
    if (!TPtBrFormat::Printable(*number)) return fmt::format("{}", *number);
    switch (format) {
      case TNumberFormat::Integer:
        return TPtBrFormat::Number(*number, 0);
      case TNumberFormat::Amount:
        return TPtBrFormat::Number(*number, 2);
      case TNumberFormat::Quantity:
        return TPtBrFormat::Quantity(*number);
      case TNumberFormat::General:
      case TNumberFormat::Date:
        break;
    }
    // General: whole numbers as plain digits (an order, an id), others with two decimals.
    const auto whole = static_cast<long long>(*number);
    if (static_cast<double>(whole) == *number) return std::to_string(whole);
    return TPtBrFormat::Number(*number, 2);
  }
  return {};
}

std::string ColumnName(int column) {
  std::string name;
  for (int n = column + 1; n > 0; n = (n - 1) / 26) {
    name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
  }
  return name;
}

}  // namespace vexa::reports::sheet
