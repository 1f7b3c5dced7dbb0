/*
 * Lists the visible inbox notices and writes their read mark over a connection kept open between
 * calls. Nothing is cached, so a list already returned does not change when MarcarLida runs.
 */
#include "app/services/database/MensagensManager.h"

#include <SQLiteCpp/Statement.h>

#include <stdexcept>

#include "app/services/database/Database.h"

namespace zelvano {

TMensagensManager::TMensagensManager() : FConnection(TDatabase::CreateConnection()) {}

std::vector<TMensagem> TMensagensManager::Mensagens() {
  SQLite::Statement query(*FConnection, SelectStatementText(TMensagem::Table()) +
                                            " WHERE EXCLUIDA = 0 ORDER BY DATA_HORA DESC, ID");
  std::vector<TMensagem> mensagens;
  while (query.executeStep()) {
    TMensagem mensagem;
    try {
      ReadEntity(query, TMensagem::Fields(), mensagem);
    } catch (const std::invalid_argument&) {
      // An enumeration text of no value costs only its own row; SQLite's errors are of another
      // type and still reach the caller.
      continue;
    }
    mensagens.push_back(std::move(mensagem));
  }
  return mensagens;
}

void TMensagensManager::MarcarLida(const std::string& id, bool lida) {
  SQLite::Statement update(*FConnection,
                           "UPDATE " + TMensagem::Table().Name + " SET LIDA = ? WHERE ID = ?");
  update.bind(1, lida ? 1 : 0);
  update.bind(2, id);
  // An unknown identifier matches no row and raises nothing.
  update.exec();
}

}  // namespace zelvano
