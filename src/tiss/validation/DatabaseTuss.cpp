#include "tiss/validation/DatabaseTuss.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include "platform/DataFolders.h"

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

}  // namespace vexa::tiss::validation
