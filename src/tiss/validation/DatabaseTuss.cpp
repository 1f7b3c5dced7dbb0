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

namespace {

struct TDatabaseText {
  int Code;
  const char* Portuguese;
};

constexpr TDatabaseText kDatabaseTexts[] = {
    {SQLITE_NOTADB, "O arquivo não é um banco de dados"},
    {SQLITE_CORRUPT, "O banco de dados está danificado"},
    {SQLITE_BUSY, "O banco de dados está bloqueado por outro programa"},
    {SQLITE_LOCKED, "O banco de dados está bloqueado por outro programa"},
    {SQLITE_CANTOPEN, "Não foi possível abrir o banco de dados"},
    {SQLITE_READONLY, "O banco de dados não pode ser alterado"},
    {SQLITE_FULL, "O disco está cheio"},
    {SQLITE_IOERR, "Erro de leitura ou gravação no disco (o disco pode estar cheio)"},
};

}  // namespace

std::string DatabaseReasonText(const SQLite::Exception& error) {
  const int code = error.getErrorCode() & 0xFF;  // the primary code of an extended one
  for (const TDatabaseText& text : kDatabaseTexts) {
    if (text.Code == code) return text.Portuguese;
  }
  return error.what();
}

std::string TussDatabaseErrorText(const std::filesystem::path& file,
                                  const SQLite::Exception& error) {
  std::error_code ignored;
  const std::string reason = std::filesystem::exists(file, ignored)
                                 ? DatabaseReasonText(error)
                                 : std::string("O arquivo não existe");
  return fmt::format("Não foi possível usar o banco de dados de terminologia TUSS {}: {}.",
                     file.string(), reason);
}

}  // namespace vexa::tiss::validation
