#include "tiss/validation/TussRepository.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include "tiss/validation/TussDates.h"

namespace vexa::tiss::validation {

namespace {

// Leaves a statement ready for its next use however the current one ends; every use binds all
// of its parameters again.
class TStatementUse {
 public:
  explicit TStatementUse(SQLite::Statement& statement) : FStatement(statement) {}
  ~TStatementUse() { FStatement.tryReset(); }
  TStatementUse(const TStatementUse&) = delete;
  TStatementUse& operator=(const TStatementUse&) = delete;

 private:
  SQLite::Statement& FStatement;
};

xml::TDate StoredDate(const SQLite::Column& column) {
  auto date = DateFromIsoText(column.getString());
  if (!date) {
    throw SQLite::Exception(fmt::format("tuss.db: {} holds \"{}\", not a date yyyy-mm-dd",
                                        column.getName(), column.getString()),
                            SQLITE_MISMATCH);
  }
  return *date;
}

std::optional<xml::TDate> OptionalStoredDate(const SQLite::Column& column) {
  if (column.isNull()) return std::nullopt;
  return StoredDate(column);
}

}  // namespace

TTussRepository::TTussRepository(SQLite::Database& AConnection) : FConnection(AConnection) {}

SQLite::Statement& TTussRepository::Prepared(const std::string& sql) {
  auto found = FStatements.find(sql);
  if (found == FStatements.end()) {
    found = FStatements.try_emplace(sql, FConnection, sql).first;
  }
  return found->second;
}

std::optional<xml::TDate> TTussRepository::SingleDate(SQLite::Statement& statement) {
  TStatementUse use(statement);
  if (!statement.executeStep()) return std::nullopt;
  auto date = StoredDate(statement.getColumn(0));
  if (statement.executeStep()) {
    throw SQLite::Exception(fmt::format("tuss.db: more than one row where the key allows one ({})",
                                        statement.getQuery()),
                            SQLITE_CONSTRAINT);
  }
  return date;
}

std::optional<xml::TDate> TTussRepository::DataInicioVigencia(const TTussTermTable& ATabela,
                                                              const std::string& ACodigo) {
  auto& statement = Prepared(
      fmt::format("SELECT DATA_INICIO_VIGENCIA FROM {} WHERE CODIGO = ?", ATabela.TableName));
  statement.bind(1, ACodigo);
  return SingleDate(statement);
}

std::optional<xml::TDate> TTussRepository::DataInativacao(const std::string& ATabela,
                                                          const std::string& ACodigo) {
  auto& statement = Prepared(fmt::format(
      "SELECT DATA_FIM_VIGENCIA FROM {} WHERE TABELA = ? AND CODIGO = ?", kTussInativadoTable));
  statement.bind(1, ATabela);
  statement.bind(2, ACodigo);
  return SingleDate(statement);
}

std::vector<TTuss64Periodo> TTussRepository::Periodos64(const std::string& ATabela,
                                                        const std::string& ACodigo) {
  auto& statement =
      Prepared(fmt::format("SELECT DATA_INICIO_VIGENCIA, DATA_FIM_VIGENCIA, GRUPO FROM {} "
                           "WHERE TABELA = ? AND CODIGO = ? ORDER BY DATA_INICIO_VIGENCIA",
                           kTuss64Table));
  statement.bind(1, ATabela);
  statement.bind(2, ACodigo);
  TStatementUse use(statement);
  std::vector<TTuss64Periodo> periodos;
  while (statement.executeStep()) {
    const auto grupo = statement.getColumn(2);
    periodos.push_back({StoredDate(statement.getColumn(0)),
                        OptionalStoredDate(statement.getColumn(1)),
                        grupo.isNull() ? std::nullopt : std::optional(grupo.getString())});
  }
  return periodos;
}

bool TTussRepository::ExisteCidade(const std::string& ACodigo) {
  auto& statement = Prepared(fmt::format("SELECT 1 FROM {} WHERE CODIGO = ?", kCidadeTable));
  statement.bind(1, ACodigo);
  TStatementUse use(statement);
  return statement.executeStep();
}

}  // namespace vexa::tiss::validation
