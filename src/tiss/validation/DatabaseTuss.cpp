#include "tiss/validation/DatabaseTuss.h"

#include <SQLiteCpp/Statement.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <set>
#include <string>

#include "platform/DataFolders.h"
#include "tiss/validation/TussSchema.h"

namespace vexa::tiss::validation {

std::filesystem::path TDatabaseTuss::DatabaseFileName() {
  return platform::TConstantes::ProgramDirectory() / "tuss.db";
}

SQLite::Database TDatabaseTuss::CreateConnection() {
  return CreateConnection(DatabaseFileName());
}

SQLite::Database TDatabaseTuss::CreateConnection(const std::filesystem::path& AFileName) {
  // SQLite's own "unable to open database file" does not say which file is missing.
  std::error_code error;
  if (!std::filesystem::is_regular_file(AFileName, error)) {
    throw SQLite::Exception(fmt::format("Terminology database {} not found", AFileName.string()),
                            SQLITE_CANTOPEN);
  }
  return SQLite::Database(AFileName, SQLite::OPEN_READONLY);
}

void TDatabaseTuss::CheckDatabase(const std::filesystem::path& AFileName) {
  SQLite::Database connection = CreateConnection(AFileName);
  std::set<std::string> tables;
  try {
    SQLite::Statement query(connection, "SELECT name FROM sqlite_master WHERE type = 'table'");
    while (query.executeStep()) tables.insert(query.getColumn(0).getString());
  } catch (const SQLite::Exception& e) {
    throw SQLite::Exception(
        fmt::format("Terminology database {}: {}", AFileName.string(), e.getErrorStr()),
        e.getErrorCode());
  }
  for (const TTussTable& table : TussTables()) {
    if (!tables.contains(std::string(table.Name))) {
      throw SQLite::Exception(
          fmt::format("Terminology database {} lacks the table {}", AFileName.string(), table.Name),
          SQLITE_CORRUPT);
    }
  }
}

}  // namespace vexa::tiss::validation
