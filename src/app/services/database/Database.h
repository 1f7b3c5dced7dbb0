#pragma once

#include <SQLiteCpp/Database.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <span>

#include "app/services/database/EntityMapping.h"

namespace zelvano {

// The per-user database zezoveduroz.db. The UI thread and the background jobs write to it at
// the same time, each through a connection of its own: every connection waits for a busy
// database (up to BusyTimeout) and the file is in WAL mode, so readers never block the writer.
class TDatabase {
 public:
  TDatabase() = delete;

  static constexpr std::chrono::milliseconds BusyTimeout{5000};

  // TConstantes::ZelvanoDirectory (created when missing) / "zezoveduroz.db".
  static std::filesystem::path DatabaseFileName();
  // A new connection to that file, created when missing. The caller holds the only reference.
  static std::unique_ptr<SQLite::Database> CreateConnection();
  // The tables of the two entities.
  static std::span<const TTableDeclaration* const> Tables();
  // In one transaction, rolled back (and the error raised again) on failure: creates the
  // tables that are missing and adds to an existing table the columns it lacks. Existing
  // tables, columns and rows stay as they are.
  static void Update();
};

}  // namespace zelvano
