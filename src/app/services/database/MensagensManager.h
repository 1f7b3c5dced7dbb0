#pragma once

#include <SQLiteCpp/Database.h>

#include <memory>
#include <string>
#include <vector>

#include "app/services/database/Entities.h"

namespace zelvano {

// The inbox window's view of the stored notices, on one connection of its own that lives as
// long as the manager.
class TMensagensManager {
 public:
  // Opens the connection; SQLite's error when the database cannot be opened.
  TMensagensManager();

  // The notices not hidden, the newest first (by their date and time as sent, then by
  // identifier). A row that does not read as a notice is left out.
  std::vector<TMensagem> Mensagens();
  // Writes the read mark of one notice at once.
  void MarcarLida(const std::string& id, bool lida);

 private:
  std::unique_ptr<SQLite::Database> FConnection;
};

}  // namespace zelvano
