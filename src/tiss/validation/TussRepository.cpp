/*
 * Answers terminology look-ups from SQLite through prepared statements that are kept by their SQL
 * text. A public look-up goes first to Remembered, which returns a kept answer or runs the query;
 * the query obtains its statement from Prepared, and that call also opens the read transaction
 * when a read scope is alive. The scope counter, the transaction flag and the four answer maps are
 * shared state: the last scope to end commits and empties the maps. Statements outlive the scopes,
 * so each use has to leave its statement reset.
 */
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
  // SQLite refuses new bindings on a statement that has been stepped and not reset, so the reset
  // must happen on early returns and exceptions too. tryReset reports failure by its return value
  // instead of throwing, which a destructor needs.
  ~TStatementUse() { FStatement.tryReset(); }
  TStatementUse(const TStatementUse&) = delete;
  TStatementUse& operator=(const TStatementUse&) = delete;

 private:
  SQLite::Statement& FStatement;
};

// Text that does not parse raises an error instead of counting as absent, so a damaged row is not
// mistaken for a missing term.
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

// The key of an answer: no table name or code holds a control character.
std::string Key(std::string_view tabela, std::string_view codigo) {
  // The separator keeps pairs apart that would otherwise join to the same text: "1" with "23" and
  // "12" with "3" would both give "123".
  std::string key;
  key.reserve(tabela.size() + 1 + codigo.size());
  key.append(tabela).append(1, '\x1f').append(codigo);
  return key;
}

}  // namespace

TTussRepository::TTussRepository(SQLite::Database& AConnection) : FConnection(AConnection) {}

// A null repository makes a scope that does nothing, here and in the destructor.
TTussRepository::TReadScope::TReadScope(TTussRepository* repository) : FRepository(repository) {
  if (FRepository) ++FRepository->FReadScopes;
}

TTussRepository::TReadScope::~TReadScope() {
  if (FRepository) FRepository->EndReadScope();
}

void TTussRepository::EndReadScope() {
  // Scopes may nest: with two alive, ending the inner one takes the count from 2 to 1 and keeps
  // the transaction and the answers for the outer one.
  if (--FReadScopes > 0) return;
  // Only read: ending the transaction cannot lose anything, and a failure leaves nothing open.
  if (FOwnsTransaction) sqlite3_exec(FConnection.getHandle(), "COMMIT", nullptr, nullptr, nullptr);
  FOwnsTransaction = false;
  // The answers belong to the snapshot just released; keeping them would let a later scope mix old
  // answers with newly read rows. References returned by Periodos64 end here as well.
  FInicioVigencia.clear();
  FInativacao.clear();
  FPeriodos64.clear();
  FCidades.clear();
}

void TTussRepository::BeginReading() {
  // Autocommit is off while a transaction is open on the connection, and SQLite rejects a BEGIN
  // inside another. In that case FOwnsTransaction stays false, so EndReadScope leaves the commit
  // to whoever began it.
  if (FReadScopes == 0 || FOwnsTransaction || !sqlite3_get_autocommit(FConnection.getHandle())) {
    return;
  }
  FConnection.exec("BEGIN");
  FOwnsTransaction = true;
}

// Outside a scope the map is emptied first, so it holds just the latest answer and the returned
// reference lasts until the next look-up of the same kind. Inside a scope references survive
// further insertions, because an unordered_map does not move its elements when it grows. When ask
// throws, nothing is stored and the next call asks again.
template <class TValue, class TAsk>
const TValue& TTussRepository::Remembered(std::unordered_map<std::string, TValue>& answers,
                                          std::string key, TAsk ask) {
  if (FReadScopes == 0) answers.clear();
  auto found = answers.find(key);
  if (found == answers.end()) found = answers.emplace(std::move(key), ask()).first;
  return found->second;
}

// A reference returned from here stays valid while other statements are added, since std::map does
// not move its nodes. The text is the key, so look-ups in two term tables use two statements.
SQLite::Statement& TTussRepository::Prepared(const std::string& sql) {
  BeginReading();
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
  // The second step should find no row. Taking the first of several would make the answer depend
  // on row order.
  if (statement.executeStep()) {
    throw SQLite::Exception(fmt::format("tuss.db: more than one row where the key allows one ({})",
                                        statement.getQuery()),
                            SQLITE_CONSTRAINT);
  }
  return date;
}

std::optional<xml::TDate> TTussRepository::DataInicioVigencia(const TTussTermTable& ATabela,
                                                              const std::string& ACodigo) {
  // An absent term is remembered too: the stored value is the nullopt, so a repeated unknown code
  // costs one query per scope.
  return Remembered(FInicioVigencia, Key(ATabela.TableName, ACodigo), [&] {
    // SQLite cannot bind a table name as a parameter, so it is formatted into the text, while the
    // code is bound.
    auto& statement = Prepared(
        fmt::format("SELECT DATA_INICIO_VIGENCIA FROM {} WHERE CODIGO = ?", ATabela.TableName));
    statement.bind(1, ACodigo);
    return SingleDate(statement);
  });
}

std::optional<xml::TDate> TTussRepository::DataInativacao(const std::string& ATabela,
                                                          const std::string& ACodigo) {
  return Remembered(FInativacao, Key(ATabela, ACodigo), [&] {
    auto& statement = Prepared(fmt::format(
        "SELECT DATA_FIM_VIGENCIA FROM {} WHERE TABELA = ? AND CODIGO = ?", kTussInativadoTable));
    statement.bind(1, ATabela);
    statement.bind(2, ACodigo);
    return SingleDate(statement);
  });
}

const std::vector<TTuss64Periodo>& TTussRepository::Periodos64(const std::string& ATabela,
                                                               const std::string& ACodigo) {
  return Remembered(FPeriodos64, Key(ATabela, ACodigo),
                    [&] { return AskPeriodos64(ATabela, ACodigo); });
}

std::vector<TTuss64Periodo> TTussRepository::AskPeriodos64(const std::string& ATabela,
                                                           const std::string& ACodigo) {
  auto& statement =
      Prepared(fmt::format("SELECT DATA_INICIO_VIGENCIA, DATA_FIM_VIGENCIA, GRUPO FROM {} "
                           "WHERE TABELA = ? AND CODIGO = ? ORDER BY DATA_INICIO_VIGENCIA",
                           kTuss64Table));
  statement.bind(1, ATabela);
  statement.bind(2, ACodigo);
  TStatementUse use(statement);
  std::vector<TTuss64Periodo> periodos;
  // ISO dates sort as text in calendar order, so the rows arrive by start date. The table 64
  // look-up relies on this when it takes the next element as the next period.
  while (statement.executeStep()) {
    const auto grupo = statement.getColumn(2);
    periodos.push_back({StoredDate(statement.getColumn(0)),
                        OptionalStoredDate(statement.getColumn(1)),
                        grupo.isNull() ? std::nullopt : std::optional(grupo.getString())});
  }
  return periodos;
}

bool TTussRepository::ExisteCidade(const std::string& ACodigo) {
  return Remembered(FCidades, ACodigo, [&] {
    auto& statement = Prepared(fmt::format("SELECT 1 FROM {} WHERE CODIGO = ?", kCidadeTable));
    statement.bind(1, ACodigo);
    TStatementUse use(statement);
    return statement.executeStep();
  });
}

}  // namespace vexa::tiss::validation
