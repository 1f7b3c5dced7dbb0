#pragma once

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <map>
#include <optional>
#include <string>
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

  // DATA_INICIO_VIGENCIA of the term in its table, or nullopt when the table lacks it.
  std::optional<xml::TDate> DataInicioVigencia(const TTussTermTable& ATabela,
                                               const std::string& ACodigo);

  // DATA_FIM_VIGENCIA of the term in TB_TUSS_INATIVADO, or nullopt when it is not there.
  std::optional<xml::TDate> DataInativacao(const std::string& ATabela, const std::string& ACodigo);

  // The TB_TUSS_64 periods of the term, earliest start first.
  std::vector<TTuss64Periodo> Periodos64(const std::string& ATabela, const std::string& ACodigo);

  // Whether TB_CIDADE holds the municipality code.
  bool ExisteCidade(const std::string& ACodigo);

 private:
  // The prepared form of a statement, made on first use and kept for the repository's life.
  SQLite::Statement& Prepared(const std::string& sql);
  std::optional<xml::TDate> SingleDate(SQLite::Statement& statement);

  SQLite::Database& FConnection;
  std::map<std::string, SQLite::Statement> FStatements;
};

}  // namespace vexa::tiss::validation
