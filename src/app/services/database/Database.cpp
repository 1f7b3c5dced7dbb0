/*
 * Opens connections to the per-user database and brings its schema up to the entities'
 * declarations. Update walks the declared tables inside one transaction; for each, UpdateTable
 * compares the columns SQLite reports with the declared ones and either creates the table or adds
 * what is lacking. Columns are matched by name alone, so a changed kind goes unnoticed. Update has
 * to run before the first query or insert on a new file, since CreateConnection makes no tables.
 */
#include "app/services/database/Database.h"

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <sqlite3.h>

#include <array>
#include <set>
#include <string>

#include "app/services/database/Entities.h"
#include "platform/DataFolders.h"

namespace zelvano {

namespace {

// Boolean shares INTEGER with the whole numbers; InsertEntity writes it as 0 or 1.
std::string_view SqlType(TColumnKind kind) {
  return kind == TColumnKind::Text ? "TEXT" : "INTEGER";
}

// SQLite adds a NOT NULL column to a table with rows only when it has a default.
std::string_view SqlDefault(TColumnKind kind) {
  return kind == TColumnKind::Text ? "''" : "0";
}

std::string CreateTableText(const TTableDeclaration& table) {
  std::string text = "CREATE TABLE " + table.Name + " (";
  // True for the first column only, which becomes the primary key. A text ID followed by a boolean
  // LIDA gives "(ID TEXT NOT NULL PRIMARY KEY, LIDA INTEGER NOT NULL)".
  bool key = true;
  for (const TColumnDeclaration& column : table.Columns) {
    if (!key) text += ", ";
    text += column.Name;
    text += ' ';
    text += SqlType(column.Kind);
    text += key ? " NOT NULL PRIMARY KEY" : " NOT NULL";
    key = false;
  }
  return text + ")";
}

std::set<std::string> ExistingColumns(SQLite::Database& connection, const std::string& table) {
  std::set<std::string> columns;
  SQLite::Statement query(connection, "SELECT name FROM pragma_table_info(?)");
  query.bind(1, table);
  while (query.executeStep()) columns.insert(query.getColumn(0).getString());
  return columns;
}

void UpdateTable(SQLite::Database& connection, const TTableDeclaration& table) {
  const std::set<std::string> existing = ExistingColumns(connection, table.Name);
  if (existing.empty()) {
    connection.exec(CreateTableText(table));
    return;
  }
  for (const TColumnDeclaration& column : table.Columns) {
    if (existing.contains(column.Name)) continue;
    connection.exec("ALTER TABLE " + table.Name + " ADD COLUMN " + column.Name + ' ' +
                    std::string(SqlType(column.Kind)) + " NOT NULL DEFAULT " +
                    std::string(SqlDefault(column.Kind)));
  }
}

}  // namespace

std::filesystem::path TDatabase::DatabaseFileName() {
  return vexa::platform::TConstantes::ZelvanoDirectory() / "zezoveduroz.db";
}

std::unique_ptr<SQLite::Database> TDatabase::CreateConnection() {
  // A link in the file's place is refused, not followed: it could lead to another program's
  // database, which would get this program's tables.
  auto connection = std::make_unique<SQLite::Database>(
      DatabaseFileName().string(),
      SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
      static_cast<int>(BusyTimeout.count()));
  connection->exec("PRAGMA journal_mode=WAL");
  return connection;
}

std::span<const TTableDeclaration* const> TDatabase::Tables() {
  static const std::array<const TTableDeclaration*, 2> tables{&TValidacaoInfo::Table(),
                                                              &TMensagem::Table()};
  return tables;
}

void TDatabase::Update() {
  const std::unique_ptr<SQLite::Database> connection = CreateConnection();
  // IMMEDIATE takes the write lock before the columns are read, so two connections updating
  // together cannot both find a column missing and both try to add it.
  SQLite::Transaction transaction(*connection, SQLite::TransactionBehavior::IMMEDIATE);
  for (const TTableDeclaration* table : Tables()) UpdateTable(*connection, *table);
  transaction.commit();
}

}  // namespace zelvano
