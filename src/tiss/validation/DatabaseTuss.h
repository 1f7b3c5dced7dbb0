#pragma once

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// The connection to the terminology database tuss.db. A user's complete database lives in the
// per-user data folder; the one beside the program (the build's sample) is the fallback. It is
// opened read-only and never created.
namespace vexa::tiss::validation {

class TDatabaseTuss {
 public:
  TDatabaseTuss() = delete;

  // tuss.db in the per-user data folder, beside config.json: where the complete database goes.
  static std::filesystem::path UserDatabaseFileName();

  // The database that validations use: UserDatabaseFileName() when it is there, else tuss.db in
  // the folder of the running executable; when neither is, UserDatabaseFileName().
  static std::filesystem::path DatabaseFileName();

  // A new read-only connection to DatabaseFileName(); one per validation, shared by its rules.
  static SQLite::Database CreateConnection();

  // A new read-only connection to the given tuss.db. A missing file raises SQLite::Exception
  // naming it, and nothing is created.
  static SQLite::Database CreateConnection(const std::filesystem::path& AFileName);

  // Raises SQLite::Exception naming the file when it is missing, is no SQLite database (an
  // empty or damaged file) or lacks one of the tables of tuss.db; a connection opens lazily and
  // would otherwise fail only at the first look-up.
  static void CheckDatabase(const std::filesystem::path& AFileName);

  // The number of terms of a sample database (made by tuss-build --sample); nothing for a
  // complete one.
  static std::optional<std::int64_t> SampleTerms(SQLite::Database& AConnection);
};

// SQLite's failures that a person meets (a damaged, locked or missing database, a full disk) in
// Portuguese; any other keeps SQLite's words.
std::string DatabaseReasonText(const SQLite::Exception& error);

// The validation's line for a terminology database that cannot be used: which one, and why.
std::string TussDatabaseErrorText(const std::filesystem::path& file,
                                  const SQLite::Exception& error);

}  // namespace vexa::tiss::validation
