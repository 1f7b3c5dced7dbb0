#include "tiss/validation/DatabaseTuss.h"

#include <SQLiteCpp/Statement.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <set>
#include <string>

#include "platform/DataFolders.h"
#include "tiss/validation/TussSchema.h"

namespace vexa::tiss::validation {

namespace {

constexpr std::string_view kFileName = "tuss.db";

}  // namespace

std::filesystem::path TDatabaseTuss::UserDatabaseFileName() {
  return platform::TConstantes::ZelvanoDirectory() / kFileName;
}

std::filesystem::path TDatabaseTuss::DatabaseFileName() {
  std::error_code error;
  const std::filesystem::path user = UserDatabaseFileName();
  if (std::filesystem::exists(user, error)) return user;
  const std::filesystem::path beside = platform::TConstantes::ProgramDirectory() / kFileName;
  return std::filesystem::exists(beside, error) ? beside : user;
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

std::optional<std::int64_t> TDatabaseTuss::SampleTerms(SQLite::Database& AConnection) {
  if (!AConnection.tableExists(std::string(kTussSampleTable))) return std::nullopt;
  SQLite::Statement query(AConnection, fmt::format("SELECT TERMS FROM {}", kTussSampleTable));
  return query.executeStep() ? query.getColumn(0).getInt64() : 0;
}

}  // namespace vexa::tiss::validation
