#pragma once

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "tiss/validation/TussSchema.h"
#include "xml/XmlValueTypes.h"

// Read-only access to tuss.db for the terminology look-ups: each operation is one prepared
// statement with the code and table bound as parameters, so any text is only data. Codes are
// compared exactly (no trimming, case-sensitive).
namespace vexa::tiss::validation {

// One period of TB_TUSS_64 in which a term is sent grouped (or individually when Grupo is empty).
struct TTuss64Periodo {
  xml::TDate DataInicioVigencia;
  std::optional<xml::TDate> DataFimVigencia;
  std::optional<std::string> Grupo;
};

// Shared by the rules of one validation over that validation's connection, which must outlive
// it. Database errors (missing table, a malformed stored date, two rows where the key allows one)
// raise SQLite::Exception.
class TTussRepository {
 public:
  explicit TTussRepository(SQLite::Database& AConnection);
  TTussRepository(const TTussRepository&) = delete;
  TTussRepository& operator=(const TTussRepository&) = delete;

  // While one is alive, the repository keeps every answer and runs its statements in one read
  // transaction instead of taking the database's lock each time: a batch asks about the same
  // few codes again and again. A validation holds one over its whole run; outside, every
  // look-up reads the database again.
  class TReadScope {
   public:
    explicit TReadScope(TTussRepository* repository);
    ~TReadScope();
    TReadScope(const TReadScope&) = delete;
    TReadScope& operator=(const TReadScope&) = delete;

   private:
    TTussRepository* FRepository;
  };

  // DATA_INICIO_VIGENCIA of the term in its table, or nullopt when the table lacks it.
  std::optional<xml::TDate> DataInicioVigencia(const TTussTermTable& ATabela,
                                               const std::string& ACodigo);

  // DATA_FIM_VIGENCIA of the term in TB_TUSS_INATIVADO, or nullopt when it is not there.
  std::optional<xml::TDate> DataInativacao(const std::string& ATabela, const std::string& ACodigo);

  // The TB_TUSS_64 periods of the term, earliest start first.
  const std::vector<TTuss64Periodo>& Periodos64(const std::string& ATabela,
                                                const std::string& ACodigo);

  // Whether TB_CIDADE holds the municipality code.
  bool ExisteCidade(const std::string& ACodigo);

 private:
  // The prepared form of a statement, made on first use and kept for the repository's life.
  SQLite::Statement& Prepared(const std::string& sql);
  std::optional<xml::TDate> SingleDate(SQLite::Statement& statement);
  std::vector<TTuss64Periodo> AskPeriodos64(const std::string& ATabela, const std::string& ACodigo);
  // Inside a read scope, opens the read transaction before the first statement, unless one is
  // already open on the connection (another repository's): then that one serves.
  void BeginReading();
  void EndReadScope();
  // The answer kept for key inside a read scope; asked for every time outside.
  template <class TValue, class TAsk>
  const TValue& Remembered(std::unordered_map<std::string, TValue>& answers, std::string key,
                           TAsk ask);

  SQLite::Database& FConnection;
  int FReadScopes = 0;
  bool FOwnsTransaction = false;
  std::map<std::string, SQLite::Statement> FStatements;
  // Answers by table and code inside a read scope.
  std::unordered_map<std::string, std::optional<xml::TDate>> FInicioVigencia;
  std::unordered_map<std::string, std::optional<xml::TDate>> FInativacao;
  std::unordered_map<std::string, std::vector<TTuss64Periodo>> FPeriodos64;
  std::unordered_map<std::string, bool> FCidades;
};

}  // namespace vexa::tiss::validation
