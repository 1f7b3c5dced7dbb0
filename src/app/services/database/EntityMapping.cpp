/*
 * Derives SQL names and statement texts from the table declarations. Both statement builders list
 * the columns in declared order, and InsertEntity and ReadEntity count positions in that same
 * order.
 */
#include "app/services/database/EntityMapping.h"

#include <cctype>

namespace zelvano {

std::string MappedName(std::string_view name) {
  std::string mapped;
  bool afterLowerCase = false;
  // substr(1) on an empty name would raise std::out_of_range, hence the 0.
  for (const char character : name.substr(name.empty() ? 0 : 1)) {
    const bool upperCase = std::isupper(static_cast<unsigned char>(character)) != 0;
    // A run of capitals stays together: in "FVersaoTISS" only the first T follows a lower-case
    // letter.
    if (upperCase && afterLowerCase) mapped += '_';
    afterLowerCase = std::islower(static_cast<unsigned char>(character)) != 0;
    mapped += static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  }
  return mapped;
}

std::string InsertStatementText(const TTableDeclaration& table) {
  std::string columns;
  std::string parameters;
  for (const TColumnDeclaration& column : table.Columns) {
    if (!columns.empty()) {
      columns += ", ";
      parameters += ", ";
    }
    columns += column.Name;
    parameters += '?';
  }
  return "INSERT INTO " + table.Name + " (" + columns + ") VALUES (" + parameters + ")";
}

std::string SelectStatementText(const TTableDeclaration& table) {
  std::string columns;
  for (const TColumnDeclaration& column : table.Columns) {
    if (!columns.empty()) columns += ", ";
    columns += column.Name;
  }
  return "SELECT " + columns + " FROM " + table.Name;
}

}  // namespace zelvano
