/*
 * Locates the terminology database, opens it read-only, checks its tables and words its failures
 * for the user. Opening by path goes through one CreateConnection overload, which CheckDatabase
 * also uses, so a missing file gives the same error in both. Failures travel as SQLite::Exception
 * with a result code, which the two text functions at the end turn into Portuguese.
 */
#include "tiss/validation/DatabaseTuss.h"

#include <SQLiteCpp/Statement.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>

#include "platform/DataFolders.h"
#include "tiss/validation/TussSchema.h"

namespace vexa::tiss::validation {

namespace {

constexpr std::string_view kFileName = "tuss.db";

}  // namespace

std::filesystem::path TDatabaseTuss::UserDatabaseFileName() {
  // Looked for by the tools too, which write nothing there.
  return platform::TConstantes::ZelvanoDirectoryName() / kFileName;
}

// A look-up that fails, for example for lack of permission, sets the error code instead of
// throwing and counts as an absent file.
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
    throw SQLite::Exception(
        fmt::format("cannot read {}: {}", AFileName.string(),
                    std::filesystem::exists(AFileName, error) ? "not a regular file"
                                                              : std::strerror(ENOENT)),
        SQLITE_CANTOPEN);
  }
  return SQLite::Database(AFileName, SQLite::OPEN_READONLY);
}

void TDatabaseTuss::CheckDatabase(const std::filesystem::path& AFileName) {
  SQLite::Database connection = CreateConnection(AFileName);
  std::set<std::string> tables;
  try {
    // This first query makes SQLite read the file, so one that is not a database fails here rather
    // than at the opening. The exception is raised again to add the file's name, keeping the
    // result code that DatabaseReasonText needs.
    SQLite::Statement query(connection, "SELECT name FROM sqlite_master WHERE type = 'table'");
    while (query.executeStep()) tables.insert(query.getColumn(0).getString());
  } catch (const SQLite::Exception& e) {
    throw SQLite::Exception(fmt::format("cannot read {}: {}", AFileName.string(), e.getErrorStr()),
                            e.getErrorCode());
  }
  // The first table missing from the set ends the check. Its SQLITE_CORRUPT code makes
  // DatabaseReasonText describe the database as damaged.
  for (const TTussTable& table : TussTables()) {
    if (!tables.contains(std::string(table.Name))) {
      throw SQLite::Exception(
          fmt::format("cannot read {}: not a terminology database (no table {})",
                      AFileName.string(), table.Name),
          SQLITE_CORRUPT);
    }
  }
}

// The presence of the table is what marks a sample: without it the result is nothing, while a
// table with no row gives 0, still a sample.
std::optional<std::int64_t> TDatabaseTuss::SampleTerms(SQLite::Database& AConnection) {
  if (!AConnection.tableExists(std::string(kTussSampleTable))) return std::nullopt;
  SQLite::Statement query(AConnection, fmt::format("SELECT TERMS FROM {}", kTussSampleTable));
  return query.executeStep() ? query.getColumn(0).getInt64() : 0;
}

namespace {

struct TDatabaseText {
  int Code;
  const char* Portuguese;
};

// An extended code before its primary one, which would match it too.
constexpr TDatabaseText kDatabaseTexts[] = {
    {SQLITE_CANTOPEN_SYMLINK, "O banco de dados é um link simbólico, que o programa não segue"},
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
  // An exception made from a code alone (no connection) has no extended code.
  const int extended = error.getExtendedErrorCode();
  const int code = extended >= 0 ? extended : error.getErrorCode();
  for (const TDatabaseText& text : kDatabaseTexts) {
    // The low byte of an extended code is its primary code. SQLITE_CANTOPEN_SYMLINK (1550) equals
    // the first row's code and stops there; SQLITE_IOERR_WRITE (778) equals no row, but 778 & 0xFF
    // is 10, SQLITE_IOERR, and takes that row's text.
    if (text.Code == code || text.Code == (code & 0xFF)) return text.Portuguese;
  }
  return error.what();
}

std::string TussDatabaseErrorText(const std::filesystem::path& file,
                                  const SQLite::Exception& error) {
  std::error_code ignored;
  // Absence is tested on the disk because SQLITE_CANTOPEN alone does not tell a missing file from
  // one that cannot be opened.
  const std::string reason = std::filesystem::exists(file, ignored)
                                 ? DatabaseReasonText(error)
                                 : std::string("O arquivo não existe");
  return fmt::format("Não foi possível usar o banco de dados de terminologia TUSS {}: {}.",
                     file.string(), reason);
}

}  // namespace vexa::tiss::validation
