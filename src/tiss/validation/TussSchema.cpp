/*
 * Describes the database tables as data and turns a description into its CREATE TABLE statement.
 * MakeTables builds the list once, from the array of term tables plus three tables written out by
 * hand, and TussTables hands out that one list. The finders search these descriptions linearly by
 * exact name or number and return pointers into them, or nullptr.
 */
#include "tiss/validation/TussSchema.h"

#include <fmt/format.h>

#include <algorithm>

namespace vexa::tiss::validation {

namespace {

TTussColumn Code(std::string_view name, std::size_t maxLength, bool required = true) {
  return {name, TTussColumnKind::Code, maxLength, required};
}

TTussColumn Digits(std::string_view name, std::size_t length) {
  return {name, TTussColumnKind::Digits, length, true};
}

// The length 0 is a filler here and for Boolean columns, as neither kind has a length limit.
TTussColumn Date(std::string_view name, bool required = true) {
  return {name, TTussColumnKind::Date, 0, required};
}

TTussColumn Boolean(std::string_view name) {
  return {name, TTussColumnKind::Boolean, 0, true};
}

std::vector<TTussTable> MakeTables() {
  std::vector<TTussTable> tables;
  // An entry added to kTussTermTables gets its table here without further change: {"63",
  // "TB_TUSS_63", 3} yields a table whose CODIGO allows 3 characters.
  for (const auto& term : kTussTermTables) {
    tables.push_back({term.TableName,
                      {Code("CODIGO", term.CodigoLength), Date("DATA_INICIO_VIGENCIA"),
                       Date("DATA_FIM_IMPLANTACAO")},
                      {"CODIGO"}});
  }
  tables.push_back({kTussInativadoTable,
                    {Code("TABELA", 2), Code("CODIGO", 10), Date("DATA_FIM_VIGENCIA")},
                    {"TABELA", "CODIGO"}});
  // The start date is part of the key because one term may have several periods. GRUPO and
  // DATA_FIM_VIGENCIA may be null: no group, and no end given.
  tables.push_back({kTuss64Table,
                    {Code("TABELA", 2), Code("CODIGO", 10), Boolean("ENVIO_CONSOLIDADO"),
                     Code("GRUPO", 3, false), Date("DATA_INICIO_VIGENCIA"),
                     Date("DATA_FIM_VIGENCIA", false), Date("DATA_FIM_IMPLANTACAO")},
                    {"TABELA", "CODIGO", "DATA_INICIO_VIGENCIA"}});
  // IBGE municipality codes: six digits and a check digit.
  tables.push_back({kCidadeTable, {Digits("CODIGO", 7)}, {"CODIGO"}});
  return tables;
}

std::string_view SqlType(TTussColumnKind kind) {
  return kind == TTussColumnKind::Boolean ? "INTEGER" : "TEXT";
}

}  // namespace

const TTussColumn* TTussTable::FindColumn(std::string_view name) const {
  auto found = std::find_if(Columns.begin(), Columns.end(),
                            [name](const TTussColumn& column) { return column.Name == name; });
  return found == Columns.end() ? nullptr : &*found;
}

const std::vector<TTussTable>& TussTables() {
  // Built on the first call and never changed, so pointers from FindTussTable stay valid while the
  // program runs normally.
  static const std::vector<TTussTable> tables = MakeTables();
  return tables;
}

const TTussTable* FindTussTable(std::string_view name) {
  const auto& tables = TussTables();
  auto found = std::find_if(tables.begin(), tables.end(),
                            [name](const TTussTable& table) { return table.Name == name; });
  return found == tables.end() ? nullptr : &*found;
}

const TTussTermTable* FindTussTermTable(std::string_view tabela) {
  auto found = std::find_if(kTussTermTables.begin(), kTussTermTables.end(),
                            [tabela](const TTussTermTable& term) { return term.Tabela == tabela; });
  return found == kTussTermTables.end() ? nullptr : &*found;
}

// TB_CIDADE gives "CREATE TABLE TB_CIDADE (CODIGO TEXT NOT NULL, PRIMARY KEY (CODIGO))". Every
// column ends with a comma because the key clause always follows. MaxLength and the difference
// between Code, Digits and Date do not reach the SQL, so SQLite does not enforce them.
std::string CreateTableSql(const TTussTable& table) {
  std::string sql = fmt::format("CREATE TABLE {} (", table.Name);
  for (const auto& column : table.Columns) {
    sql += fmt::format("{} {}{}, ", column.Name, SqlType(column.Kind),
                       column.Required ? " NOT NULL" : "");
  }
  sql += fmt::format("PRIMARY KEY ({}))", fmt::join(table.PrimaryKey, ", "));
  return sql;
}

}  // namespace vexa::tiss::validation
