/*
 * Checks the summary row that TDataService stores in VALIDACAO_INFO for a validated TISS file. A
 * fixture is parsed and bound to its TISS version, then handed to SalvarValidacaoInfo, which
 * leaves the writing to a worker. A test therefore has to wait with AguardarGravacoes before it
 * reads the table, or it could look before the row is there. SetUp gives each test an empty table.
 */
#include <SQLiteCpp/Transaction.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ServicesTestSupport.h"
#include "app/services/database/DataService.h"
#include "app/services/database/Database.h"
#include "tiss/bindings/VersionRegistry.h"
#include "xml/XmlSchema.h"

using namespace zelvano;
using namespace std::chrono_literals;
namespace binding = vexa::tiss::binding;

namespace {

// The path is relative to the fixtures folder; the factory picks the binding that suits the
// document.
binding::IArquivoTissPtr Bound(const std::string& fixture) {
  return binding::ArquivoTissFactory().GetNewArquivoTiss(
      vexa::xml::TXml::Create(vexa::test::FixtureText(fixture)));
}

class ValidacaoInfoTest : public vexa::test::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    TDatabase::Update();
  }

  static std::map<std::string, std::string> Saved(const std::string& fixture) {
    // 42 is the elapsed time that the row must show in ELAPSED_TIME.
    TDataService::SalvarValidacaoInfo(Bound(fixture), "/dados/" + fixture, 42);
    EXPECT_TRUE(TDataService::AguardarGravacoes(10s));
    // RowAsMap reads just the first row, so the table must hold no other. Without a row the map is
    // empty.
    return RowAsMap("SELECT * FROM VALIDACAO_INFO");
  }
};

TEST(ValidacaoInfoFixtures, AreValidAgainstTheirSchema) {
  // The expected rows below rest on these two fixtures, so they are first held against the schema
  // of the version they declare.
  const auto schema = vexa::xml::TXmlSchema::FromFile(std::filesystem::path(ZEZ_SCHEMA_DIR) /
                                                      "3.03.03" / "tissV3_03_03.xsd");
  for (const char* name : {"consulta-cpf.xml", "consulta-cnpj.xml"}) {
    for (const auto& error : schema->Validate(vexa::test::ServicesFixtureText(name))) {
      ADD_FAILURE() << name << " " << error.Line << ":" << error.Column << " " << error.Reason;
    }
  }
}

// One summary row per kind of file; the key and the moment of the row are checked apart.
TEST_F(ValidacaoInfoTest, SummaryRowOfEachKindOfFile) {
  using TRow = std::map<std::string, std::string>;
  // The two consultation files differ in how the provider is identified, by CNPJ or by CPF. The
  // monitoring files name no provider and no sequence number: the type becomes NAO_IDENTIFICADO
  // and the other columns stay empty.
  const struct {
    const char* Fixture;
    TRow Expected;
  } cases[] = {
      {"services/consulta-cnpj.xml",
       {{"VERSAO_TISS", "3.03.03"},
        {"TIPO_TRANSACAO", "tmEnvioLoteGuias"},
        {"SEQUENCIAL_TRANSACAO", "2001"},
        {"DATA_REGISTRO_TRANSACAO", "2016-05-18"},
        {"HORA_REGISTRO_TRANSACAO", "14:20:00"},
        {"TIPO_IDENTIFICACAO_PRESTADOR", "CNPJ"},
        {"IDENTIFICAO_PRESTADOR", "45543915000181"},
        {"NOME_PRESTADOR", "Clinica Vida Plena"},
        {"CNES_PRESTADOR", ""},
        {"OPERADORA", "654321"}}},
      {"services/consulta-cpf.xml",
       {{"VERSAO_TISS", "3.03.03"},
        {"TIPO_TRANSACAO", "tmEnvioLoteGuias"},
        {"SEQUENCIAL_TRANSACAO", "2001"},
        {"DATA_REGISTRO_TRANSACAO", "2016-05-18"},
        {"HORA_REGISTRO_TRANSACAO", "14:20:00"},
        {"TIPO_IDENTIFICACAO_PRESTADOR", "CPF"},
        {"IDENTIFICAO_PRESTADOR", "12345678909"},
        {"NOME_PRESTADOR", "Joao Prestador"},
        {"CNES_PRESTADOR", ""},
        {"OPERADORA", "654321"}}},
      {"tiss/3.03.03/monitoramento.xml",
       {{"VERSAO_TISS", "3.03.03"},
        {"TIPO_TRANSACAO", "tmMonitoramento"},
        {"SEQUENCIAL_TRANSACAO", ""},
        {"DATA_REGISTRO_TRANSACAO", "2018-02-09"},
        {"HORA_REGISTRO_TRANSACAO", "14:05:30"},
        {"TIPO_IDENTIFICACAO_PRESTADOR", "NAO_IDENTIFICADO"},
        {"IDENTIFICAO_PRESTADOR", ""},
        {"NOME_PRESTADOR", ""},
        {"CNES_PRESTADOR", ""},
        {"OPERADORA", "412345"}}},
      {"tiss/3.03.03/monitoramento-qualidade.xml",
       {{"VERSAO_TISS", "3.03.03"},
        {"TIPO_TRANSACAO", "tmMonitoramentoQualidade"},
        {"SEQUENCIAL_TRANSACAO", ""},
        {"DATA_REGISTRO_TRANSACAO", "2018-03-12"},
        {"HORA_REGISTRO_TRANSACAO", "09:15:00"},
        {"TIPO_IDENTIFICACAO_PRESTADOR", "NAO_IDENTIFICADO"},
        {"IDENTIFICAO_PRESTADOR", ""},
        {"NOME_PRESTADOR", ""},
        {"CNES_PRESTADOR", ""},
        {"OPERADORA", "412345"}}},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.Fixture);
    // Saved reads the first row only, so each case needs a table without the row of the one
    // before. The worker is idle here, because Saved has waited for it.
    RemoveDatabase();
    TDatabase::Update();
    TRow row = Saved(entry.Fixture);
    EXPECT_EQ(row["ARQUIVO"], std::string("/dados/") + entry.Fixture);
    EXPECT_EQ(row["ELAPSED_TIME"], "42");
    // The key is 36 hexadecimal digits and hyphens in braces, and the moment carries milliseconds,
    // as in "2024-01-10 08:00:00.123". Both change with each run, so only their form is compared.
    EXPECT_THAT(row["ID"], testing::MatchesRegex("\\{[0-9A-F-]{36}\\}"));
    EXPECT_THAT(row["DATA_HORA_VALIDACAO"],
                testing::MatchesRegex("20[0-9-]{8} [0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3}"));
    for (const auto& [column, value] : entry.Expected) EXPECT_EQ(row[column], value) << column;
  }
}

TEST_F(ValidacaoInfoTest, AMonitoringDateThatIsNoDateIsKeptAsWritten) {
  std::string text = vexa::test::FixtureText("tiss/3.03.03/monitoramento.xml");
  // If the fixture lost this date, find would give npos and replace would throw, so the test
  // cannot pass on an unchanged text.
  text.replace(text.find("2018-02-09"), 10, "09/02/2018");
  TDataService::SalvarValidacaoInfo(
      binding::ArquivoTissFactory().GetNewArquivoTiss(vexa::xml::TXml::Create(text)),
      "/dados/m.xml", 1);
  ASSERT_TRUE(TDataService::AguardarGravacoes(10s));
  EXPECT_EQ(RowAsMap("SELECT * FROM VALIDACAO_INFO")["DATA_REGISTRO_TRANSACAO"], "09/02/2018");
}

TEST_F(ValidacaoInfoTest, NothingToReadStoresNothingAndRaisesNothing) {
  EXPECT_NO_THROW(TDataService::SalvarValidacaoInfo(nullptr, "/dados/x.xml", 1));
  // Waits here as well, so that an empty table means nothing was written and not that a write is
  // still to come.
  ASSERT_TRUE(TDataService::AguardarGravacoes(10s));
  EXPECT_TRUE(Rows("SELECT * FROM VALIDACAO_INFO").empty());
}

// The window hands the row over and goes on while another connection holds the write lock;
// the row is written once the lock goes, not lost.
TEST_F(ValidacaoInfoTest, ABusyDatabaseNeitherBlocksTheCallerNorLosesTheRow) {
  auto holder = TDatabase::CreateConnection();
  // IMMEDIATE takes the write lock at once; a deferred transaction would take it only at its first
  // write and leave the worker free to store the row.
  auto lock =
      std::make_unique<SQLite::Transaction>(*holder, SQLite::TransactionBehavior::IMMEDIATE);
  // Runs on the thread that holds the lock, so a call that wrote directly could not get the lock
  // while the test waited for it.
  TDataService::SalvarValidacaoInfo(Bound("services/consulta-cnpj.xml"), "/dados/a.xml", 7);
  EXPECT_FALSE(TDataService::AguardarGravacoes(300ms)) << "the worker waits for the lock";
  lock.reset();  // rolled back: the lock is released
  ASSERT_TRUE(TDataService::AguardarGravacoes(10s));
  // Exactly one row: the wait that ran out above neither dropped the write nor repeated it.
  EXPECT_THAT(Rows("SELECT ARQUIVO FROM VALIDACAO_INFO"),
              testing::ElementsAre(testing::ElementsAre("/dados/a.xml")));
}

}  // namespace
