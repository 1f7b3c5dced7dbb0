/*
 * Tests the text helpers and the Portuguese wording of failures. The helpers are plain calls
 * compared with literal results, whereas TextoDoErro() is given exceptions: some built directly
 * with a chosen reason, others thrown by SQLite on files in a temporary folder. Those files, and
 * the lock held on one of them, must be in place before the table of cases is built, because
 * building it already runs the failing calls.
 */
#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "app/util/StringUtils.h"
#include "app/util/TextoDoErro.h"
#include "platform/Files.h"
#include "support/TempFolder.h"
#include "xml/XmlExceptions.h"

namespace zelvano::test {
namespace {

struct TTextCase {
  std::string Input;
  std::string Expected;
};

TEST(StringUtilsTest, Paddings) {
  // The text is trimmed before it is padded: "  21 " becomes "21", and one zero makes up the width
  // of 3. A text already longer than the width comes back whole, as the next line shows.
  EXPECT_EQ(TStringUtils::PreencheZeros("  21 ", 3), "021");
  EXPECT_EQ(TStringUtils::PreencheZeros("1234", 3), "1234");
  EXPECT_EQ(TStringUtils::PreencheEspacos("\t7", 3), "  7");
  EXPECT_EQ(TStringUtils::PreencheZerosDireita("5", 3), "500");
  // The width counts characters, not UTF-8 bytes: "ação" has 4 characters in 6 bytes, so a count
  // of bytes would add no star at all.
  EXPECT_EQ(TStringUtils::lpad("ação", 6, U'*'), "**ação");
  EXPECT_EQ(TStringUtils::rpad("é", 3, U'ç'), "éçç");
}

TEST(StringUtilsTest, CapitalsAccentsAndFilters) {
  // The ends are trimmed, but a run of spaces between two names stays. An accented initial is not
  // raised: "ÉDSON" comes out as "édson".
  const TTextCase capitals[] = {{"  joão da silva ", "João Da Silva"},
                                {"MARIA  DE SOUZA", "Maria  De Souza"},
                                {"ÉDSON álvares", "édson álvares"},
                                {"", ""}};
  for (const auto& [input, expected] : capitals) {
    EXPECT_EQ(TStringUtils::PrimeiraLetraMaiuscula(input), expected) << input;
  }
  const TTextCase accents[] = {{"Ação nº 1", "Acao no 1"},
                               {"ÀÉÎÕÜ Ç Ñ ŠŽŸÝ ýÿ ¹²³ ª°", "AEIOU C N SZYY yy 123 ao"},
                               {"plain €", "plain €"}};
  for (const auto& [input, expected] : accents) {
    EXPECT_EQ(TStringUtils::RemoveAccentedChars(input), expected) << input;
  }
  // The second argument lists accented characters to keep: "ç" stays for that reason, while the
  // tab, "ã" and "€" are dropped.
  EXPECT_EQ(TStringUtils::StripNonAnsiChars("a\tção€", U"ç"), "aço");
  EXPECT_TRUE(TStringUtils::HaveNumber("abc1"));
  EXPECT_FALSE(TStringUtils::HaveNumber("abc"));
  EXPECT_EQ(TStringUtils::getOnlyNumbers("12.345-6"), "123456");
}

// The failures that the window shows, in its language: the program's own texts translated, the
// system's reason kept. The database failures are SQLite's own, made here for real.
TEST(TextoDoErroTest, TheProgramsOwnTextsInPortuguese) {
  using vexa::platform::EFileError;
  using vexa::platform::TFileReason;
  const vexa::test::TempFolder folder;
  const auto databaseError = [](const std::function<void()>& use) -> std::string {
    try {
      use();
    } catch (const std::exception& e) {
      return TextoDoErro(e);
    }
    // Reached when nothing was thrown; this text matches no expected message, so the case fails.
    return "no error";
  };
  const std::string junk = (folder.Path() / "tuss.db").string();
  // Without the SQLite header the file is no database. SQLite reads a file only when it is first
  // used, which is why the case below runs a query and does not stop at the opening.
  std::ofstream(junk) << std::string(4096, 'x');
  const std::string shared = (folder.Path() / "dados.db").string();
  SQLite::Database holder(shared, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
  // The exclusive transaction is left open on purpose: it locks out the second connection for as
  // long as holder lives, so holder has to outlast the building of the table of cases.
  holder.exec("CREATE TABLE t (x); BEGIN EXCLUSIVE; INSERT INTO t VALUES (1);");

  const struct {
    std::string Text;
    std::string Expected;
  } cases[] = {
      {TextoDoErro(EFileError("read", "/dados/fila.xml", {TFileReason::TKind::NotRegular})),
       "Não foi possível ler o arquivo /dados/fila.xml: Não é um arquivo comum"},
      {TextoDoErro(
           EFileError("read", "/dados/a.xml", {TFileReason::TKind::TooLarge, 0, 1073741824})),
       "Não foi possível ler o arquivo /dados/a.xml: O arquivo é maior que os 1073741824 bytes "
       "que o programa lê"},
      {TextoDoErro(EFileError("write", "/tmp/a.xml", {TFileReason::TKind::ForeignLink})),
       "Não foi possível gravar o arquivo /tmp/a.xml: É um atalho (link simbólico) criado por "
       "outro usuário numa pasta compartilhada; não é seguido"},
      {TextoDoErro(EFileError("write", "/dados/a.xml", {TFileReason::TKind::System, EACCES})),
       "Não foi possível gravar o arquivo /dados/a.xml: Permissão negada"},
      {TextoDoErro(EFileError("write", "/dados/a.xml", {TFileReason::TKind::System, ENOSPC})),
       "Não foi possível gravar o arquivo /dados/a.xml: Não há espaço livre no disco"},
      {TextoDoErro(EFileError("write", "/dados/a.xml", {TFileReason::TKind::System, EROFS})),
       "Não foi possível gravar o arquivo /dados/a.xml: O disco ou a pasta só permite leitura"},
      {TextoDoErro(EFileError("write", "/dados/a.xml", {TFileReason::TKind::System, EFBIG})),
       "Não foi possível gravar o arquivo /dados/a.xml: O arquivo passa do tamanho máximo "
       "permitido"},
      {TextoDoErro(SQLite::Exception("disk I/O error", SQLITE_IOERR_WRITE)),
       "Erro de leitura ou gravação no disco (o disco pode estar cheio)"},
      {TextoDoErro(vexa::xml::EEmptyXml("Xml is empty.")), "O XML está vazio"},
      {TextoDoErro(vexa::xml::EInvalidXml("Invalid Xml.")), "O XML não é válido"},
      {databaseError([&] {
         SQLite::Database database(junk, SQLite::OPEN_READONLY);
         database.exec("SELECT * FROM sqlite_master");
       }),
       "O arquivo não é um banco de dados"},
      {databaseError([&] {
         SQLite::Database database(shared, SQLite::OPEN_READWRITE);
         database.exec("INSERT INTO t VALUES (2)");
       }),
       "O banco de dados está bloqueado por outro programa"},
      {databaseError([&] {
         std::filesystem::create_symlink(shared, folder.Path() / "link.db");
         SQLite::Database database((folder.Path() / "link.db").string(),
                                   SQLite::OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW);
       }),
       "O banco de dados é um link simbólico, que o programa não segue"},
      {TextoDoErro(std::runtime_error("Conversão recusada")), "Conversão recusada"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Text, c.Expected);
}

}  // namespace
}  // namespace zelvano::test
