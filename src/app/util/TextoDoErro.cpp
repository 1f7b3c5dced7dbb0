#include "app/util/TextoDoErro.h"

#include <SQLiteCpp/Exception.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <regex>
#include <string_view>

#include "platform/Files.h"
#include "xml/XmlExceptions.h"

namespace zelvano {

namespace {

// The program's own reasons for a file that cannot be read or written.
struct TReasonText {
  std::regex English;
  const char* Portuguese;  // in the form of std::regex_replace
};

const TReasonText kFileReasons[] = {
    {std::regex("not a regular file"), "não é um arquivo comum"},
    {std::regex(R"(larger than the (\d+) bytes the program reads)"),
     "maior que os $1 bytes que o programa lê"},
};

// SQLite's texts of the failures that a user meets: a damaged, locked or missing database.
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
};

std::string FileReason(const std::string& reason) {
  for (const TReasonText& text : kFileReasons) {
    if (std::regex_match(reason, text.English)) {
      return std::regex_replace(reason, text.English, text.Portuguese);
    }
  }
  return reason;
}

}  // namespace

std::string TextoDoErro(const std::exception& error) {
  if (const auto* file = dynamic_cast<const vexa::platform::EFileError*>(&error)) {
    const std::string_view action = file->Action() == "read" ? "ler" : "gravar";
    return fmt::format("Não foi possível {} o arquivo {}: {}", action, file->File().string(),
                       FileReason(file->Reason()));
  }
  if (dynamic_cast<const vexa::xml::EEmptyXml*>(&error)) return "O XML está vazio";
  if (dynamic_cast<const vexa::xml::EInvalidXml*>(&error)) return "O XML não é válido";
  if (const auto* database = dynamic_cast<const SQLite::Exception*>(&error)) {
    const int code = database->getExtendedErrorCode();
    for (const TDatabaseText& text : kDatabaseTexts) {
      if (text.Code == code || text.Code == (code & 0xFF)) return text.Portuguese;
    }
  }
  return error.what();
}

}  // namespace zelvano
