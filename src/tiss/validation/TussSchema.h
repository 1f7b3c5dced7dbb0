#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The tables of tuss.db, kept as data: the builder creates them from it and the repository takes
// its table names from it, so no table name ever comes from outside. Codes and texts are stored
// as TEXT (case-sensitive), dates as ISO text yyyy-mm-dd, Booleans as 0 or 1.
namespace vexa::tiss::validation {

// Code: letters and digits, at most MaxLength of them, as every TUSS code and table number is.
// Digits: a code of exactly MaxLength decimal digits. Both are stored as text.
enum class TTussColumnKind { Code, Digits, Date, Boolean };

struct TTussColumn {
  std::string_view Name;
  TTussColumnKind Kind;
  std::size_t MaxLength;  // in characters; Code and Digits columns only
  bool Required;
};

struct TTussTable {
  std::string_view Name;
  std::vector<TTussColumn> Columns;
  std::vector<std::string_view> PrimaryKey;

  // The column of that name, or nullptr.
  const TTussColumn* FindColumn(std::string_view name) const;
};

// A TUSS table whose terms have a table of their own, keyed by its number ("22").
struct TTussTermTable {
  std::string_view Tabela;
  std::string_view TableName;
  std::size_t CodigoLength;
};

inline constexpr std::array<TTussTermTable, 6> kTussTermTables = {{
    {"18", "TB_TUSS_18", 10},
    {"19", "TB_TUSS_19", 10},
    {"20", "TB_TUSS_20", 10},
    {"22", "TB_TUSS_22", 10},
    {"63", "TB_TUSS_63", 3},
    {"87", "TB_TUSS_87", 3},
}};

inline constexpr std::string_view kTussInativadoTable = "TB_TUSS_INATIVADO";
inline constexpr std::string_view kTuss64Table = "TB_TUSS_64";
inline constexpr std::string_view kCidadeTable = "TB_CIDADE";

// The table that marks a sample database (tuss-build --sample): one row, the number of terms in
// its term tables. A complete database has no such table, so it is not one of TussTables().
inline constexpr std::string_view kTussSampleTable = "TB_SAMPLE";

// The nine tables of tuss.db.
const std::vector<TTussTable>& TussTables();

// The table of that name, or nullptr.
const TTussTable* FindTussTable(std::string_view name);

// The term table of a TUSS table number, or nullptr for a number that has none.
const TTussTermTable* FindTussTermTable(std::string_view tabela);

// CREATE TABLE statement of one table.
std::string CreateTableSql(const TTussTable& table);

}  // namespace vexa::tiss::validation
