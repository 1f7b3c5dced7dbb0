/*
 * Checks how the local SQLite file is created and brought up to date. TDatabase::Update makes both
 * tables in a new file and adds missing columns to an older one, under the names that MappedName
 * derives. Tests that need an existing file build it through a connection of their own, at the
 * name Update will open and before calling it. Afterwards they compare columns and rows, also
 * where Update fails or refuses the file.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "ServicesTestSupport.h"
#include "app/services/database/Database.h"
#include "app/services/database/Entities.h"

using namespace zelvano;
using testing::ElementsAre;

namespace {

class DatabaseTest : public vexa::test::ServicesTest {
 protected:
  // name, type, notnull, pk of every column.
  static std::vector<std::vector<std::string>> Columns(const std::string& table) {
    // The name notnull is quoted because SQLite also has it as a keyword. The values come back as
    // text, so flags are compared with "1".
    return Rows("SELECT name, type, \"notnull\", pk FROM pragma_table_info('" + table + "')");
  }
};

// The first letter is dropped and "_" goes between a small letter and the capital after it, so
// FDataHoraValidacao gives DATA_HORA_VALIDACAO. A run of capitals stays together: FVersaoTISS
// gives VERSAO_TISS.
TEST(EntityNamesTest, FollowTheMappingRule) {
  const struct {
    const char* Name;
    const char* Mapped;
  } cases[] = {
      {"TValidacaoInfo", "VALIDACAO_INFO"},
      {"FVersaoTISS", "VERSAO_TISS"},
      {"FIdentificaoPrestador", "IDENTIFICAO_PRESTADOR"},
      {"FId", "ID"},
      {"FDataHoraValidacao", "DATA_HORA_VALIDACAO"},
      {"FLinkUrl", "LINK_URL"},
      {"FCNES_Prestador", "CNES_PRESTADOR"},  // never a second "_"
  };
  for (const auto& entry : cases) EXPECT_EQ(MappedName(entry.Name), entry.Mapped) << entry.Name;
}

TEST_F(DatabaseTest, AFreshDatabaseGetsBothTablesEmptyWithEveryColumnNotNull) {
  TDatabase::Update();
  EXPECT_TRUE(std::filesystem::exists(TDatabase::DatabaseFileName()));
  const auto validacao = Columns("VALIDACAO_INFO");
  std::vector<std::string> names;
  for (const auto& column : validacao) {
    names.push_back(column[0]);
    EXPECT_EQ(column[2], "1") << column[0] << " is NOT NULL";
  }
  EXPECT_THAT(
      names, ElementsAre("ID", "ARQUIVO", "DATA_HORA_VALIDACAO", "ELAPSED_TIME", "VERSAO_TISS",
                         "TIPO_TRANSACAO", "SEQUENCIAL_TRANSACAO", "DATA_REGISTRO_TRANSACAO",
                         "HORA_REGISTRO_TRANSACAO", "TIPO_IDENTIFICACAO_PRESTADOR",
                         "IDENTIFICAO_PRESTADOR", "NOME_PRESTADOR", "CNES_PRESTADOR", "OPERADORA"));
  // The indexes follow the query in Columns: 3 is the key flag and, on the next line, 1 is the
  // type of the fourth column, ELAPSED_TIME.
  EXPECT_EQ(validacao[0][3], "1") << "ID is the key";
  EXPECT_EQ(validacao[3][1], "INTEGER");

  names.clear();
  for (const auto& column : Columns("MENSAGEM")) {
    names.push_back(column[0]);
    EXPECT_EQ(column[2], "1") << column[0] << " is NOT NULL";
  }
  EXPECT_THAT(names, ElementsAre("ID", "LIDA", "EXCLUIDA", "CATEGORIA", "PRIORIDADE", "REMETENTE",
                                 "DATA_HORA", "ASSUNTO", "TIPO_CONTEUDO", "CONTEUDO", "LINK_LABEL",
                                 "LINK_URL"));
  EXPECT_TRUE(Rows("SELECT * FROM VALIDACAO_INFO").empty());
  EXPECT_TRUE(Rows("SELECT * FROM MENSAGEM").empty());
}

TEST_F(DatabaseTest, AnOlderDatabaseIsExtendedAndKeepsItsRows) {
  {
    // The inner block closes this connection before Update opens the same file.
    SQLite::Database old(TDatabase::DatabaseFileName().string(),
                         SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    old.exec(vexa::test::ServicesFixtureText("zezoveduroz-antigo.sql"));
  }
  TDatabase::Update();
  TDatabase::Update();  // a second start finds nothing to do

  // SQLite adds a NOT NULL column to a table only with a default that is not null, so old rows
  // show empty text in place of a value they never had.
  EXPECT_THAT(Rows("SELECT ID, ARQUIVO, NOME_PRESTADOR, CNES_PRESTADOR, OPERADORA "
                   "FROM VALIDACAO_INFO ORDER BY ID"),
              ElementsAre(ElementsAre("{A1}", "/dados/lote1.xml", "Clinica", "", ""),
                          ElementsAre("{A2}", "/dados/lote2.xml", "Joao", "", "")));
  EXPECT_THAT(Rows("SELECT ID, ASSUNTO, LINK_URL FROM MENSAGEM"),
              ElementsAre(ElementsAre("m-1", "Bem-vindo", "")));
  for (const auto& column : Columns("VALIDACAO_INFO")) EXPECT_EQ(column[2], "1") << column[0];
  // The same twelve columns that a new database gets, which shows that the older table was
  // completed.
  EXPECT_EQ(Columns("MENSAGEM").size(), 12u);
}

TEST_F(DatabaseTest, AFailedUpdateLeavesTheFileAsItWas) {
  // MENSAGEM is a view here: adding its missing columns fails after VALIDACAO_INFO was
  // extended, and the whole update is rolled back.
  {
    SQLite::Database old(TDatabase::DatabaseFileName().string(),
                         SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    old.exec(
        "CREATE TABLE VALIDACAO_INFO (ID TEXT NOT NULL PRIMARY KEY);"
        "INSERT INTO VALIDACAO_INFO VALUES ('{A1}');"
        "CREATE VIEW MENSAGEM AS SELECT ID FROM VALIDACAO_INFO");
  }
  EXPECT_THROW(TDatabase::Update(), SQLite::Exception);
  // One column means that the columns already added to VALIDACAO_INFO were undone as well; SQLite
  // rolls back schema changes together with the rest of a transaction.
  EXPECT_EQ(Columns("VALIDACAO_INFO").size(), 1u);
  EXPECT_THAT(Rows("SELECT ID FROM VALIDACAO_INFO"), ElementsAre(ElementsAre("{A1}")));
}

// A link in the database's place may lead to another program's database: it is refused, and
// that file gets none of this program's tables.
TEST_F(DatabaseTest, ALinkInTheFilesPlaceIsRefusedNotFollowed) {
  const std::filesystem::path file = TDatabase::DatabaseFileName();
  const std::filesystem::path other = file.parent_path() / "outro-programa.db";
  // A file left by an interrupted run would make the CREATE TABLE below fail. Removing a file that
  // is absent does nothing.
  std::filesystem::remove(other);
  {
    SQLite::Database database(other.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    database.exec("CREATE TABLE CONTAS (ID INTEGER)");
  }
  std::filesystem::create_symlink(other, file);
  // A try block instead of EXPECT_THROW, because the extended code must be read: it tells the
  // refusal of a link from any other failure to open the file.
  try {
    TDatabase::Update();
    ADD_FAILURE() << "the link was followed";
  } catch (const SQLite::Exception& e) {
    EXPECT_EQ(e.getExtendedErrorCode(), SQLITE_CANTOPEN_SYMLINK);
  }
  SQLite::Database database(other.string(), SQLite::OPEN_READONLY);
  // The names are joined into one string, so any added table would show, for example as
  // "CONTAS,MENSAGEM".
  SQLite::Statement tables(database, "SELECT group_concat(name) FROM sqlite_master");
  ASSERT_TRUE(tables.executeStep());
  EXPECT_EQ(tables.getColumn(0).getString(), "CONTAS");
  // Removes the link itself; its target goes with the next line.
  std::filesystem::remove(file);
  std::filesystem::remove(other);
}

}  // namespace
