/*
 * Checks the usage log against a local HTTP server. Each call of TLogManager starts one send and
 * returns, and EmCurso counts the sends still under way, so a test has to wait for Idle before it
 * looks at what the server received. The fixture points the web settings at the server, and single
 * tests replace them to shorten the time-out or to take the endpoint away. The cases cover the
 * texts of the events, the station's data, failures and the form of file sizes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "ServicesTestSupport.h"
#include "app/services/log/LogManager.h"
#include "app/services/web/ApiClient.h"
#include "platform/StationInfo.h"
#include "support/TempFolder.h"
#include "support/http/LocalHttpServer.h"

using namespace zelvano;
using namespace std::chrono_literals;
using vexa::platform::TFuncoesEstacao;

namespace {

// A solver with fixed texts. The event uses Name as its subtype and Description as its history;
// Solve does nothing, since logging must not depend on a solver having run.
class TFakeSolver : public vexa::xml::ISolver {
 public:
  std::string Id() const override { return "1"; }
  std::string Name() const override { return "THashSolver"; }
  std::string Description() const override { return "Corrigir o hash"; }
  void Solve() override {}
  std::string SolvedXml() override { return {}; }
};

class LogManagerTest : public vexa::test::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    UseSettings(FServer.Address(), {});
  }

  void UseSettings(std::string endpoint, TProxyValues proxy,
                   std::chrono::milliseconds timeout = 10s) {
    // Captures by value, because the source is called later, when the parameters of UseSettings
    // are gone.
    SetWebSettingsSource([=] { return TWebSettings{endpoint, proxy, timeout}; });
  }

  // Every event called for was sent or given up.
  static bool Idle(std::chrono::milliseconds timeout = 20s) {
    // False means that the time ran out with sends still under way.
    return vexa::test::ServeUntil([] { return TLogManager::EmCurso() == 0; }, timeout);
  }

  // The failure of a send of one event, waited for.
  static std::string Enviar() {
    // Stays empty until the callback runs, since an empty error text already stands for success.
    std::optional<std::string> failure;
    TLogManager::Enviar("MADEXCEPT", "crc", "report",
                        [&](const std::string& error) { failure = error; });
    EXPECT_TRUE(vexa::test::ServeUntil([&] { return failure.has_value(); }));
    return failure.value_or("no answer");
  }

  // The body of the last request, once every event was sent.
  nlohmann::json LastBody() {
    // Without this wait the last request could be missing or belong to an earlier event. The
    // result is tied to one event only when a test sends them one at a time.
    EXPECT_TRUE(Idle());
    const auto requests = FServer.Requests();
    // Returns an empty value when nothing arrived, so the caller fails on the missing "ALog" key
    // instead of reading the back of an empty list.
    if (requests.empty()) return {};
    return nlohmann::json::parse(requests.back().Body);
  }

  vexa::test::TLocalHttpServer FServer;
};

TEST_F(LogManagerTest, EventsSendTheirTexts) {
  using vexa::tiss::tgSPSADT;
  using vexa::tiss::tmEnvioLoteGuias;
  const TFakeSolver solver;
  // Each row holds a call and the three texts it must send. The paths do not lead to real files,
  // hence "Tamanho: 0 KB" in the expected history.
  const struct {
    std::function<void()> Send;
    const char* Tipo;
    const char* Subtipo;
    const char* Historico;
  } cases[] = {
      {[] { TLogManager::Login(); }, "LOGIN", "OK", ""},
      {[] { TLogManager::Validacao(true, "tiss.mensagem.hash"); }, "VALIDACAO", "ATIVADA",
       "Name: tiss.mensagem.hash"},
      {[] { TLogManager::Validacao(false, "tiss.mensagem"); }, "VALIDACAO", "DESATIVADA",
       "Name: tiss.mensagem"},
      {[] { TLogManager::ArquivoTissCarregado("4.01.00", "/nao/existe.xml", "tmEnvioLoteGuias"); },
       "TISS 4.01.00", "tmEnvioLoteGuias",
       "Versão: 4.01.00\r\nArquivo: /nao/existe.xml\r\nTamanho: 0 KB"},
      {[] { TLogManager::ConverterVersao(tmEnvioLoteGuias, "3.05.00", "4.01.00"); },
       "CONVERTER VERSAO", "SUCESSO", "3.05.00 -> 4.01.00 (tmEnvioLoteGuias)"},
      {[] { TLogManager::ConversaoNaoSuportada(tmEnvioLoteGuias, "3.01.00"); }, "CONVERTER VERSAO",
       "NAO SUPORTADO", "3.01.00 (tmEnvioLoteGuias)"},
      {[] { TLogManager::EditarGuiaTiss(tgSPSADT, "G-1", "4.01.00"); }, "ARQUIVO TISS",
       "EDITAR GUIA: tgSPSADT", "Versão Tiss: 4.01.00  Número Guia: G-1"},
      {[] { TLogManager::ExcluirGuiaTiss(tgSPSADT, "G-2", "4.01.00"); }, "ARQUIVO TISS",
       "EXCLUIR GUIA: tgSPSADT", "Versão Tiss: 4.01.00  Número Guia: G-2"},
      {[] { TLogManager::ExcluirGuiasTiss(3, "4.01.00"); }, "ARQUIVO TISS", "EXCLUIR GUIAS: 3",
       "Versão Tiss: 4.01.00  Qtd Guias: 3"},
      {[] { TLogManager::FormatarXML(true); }, "ARQUIVO TISS", "FORMATAR XML (OnFileOpen)", ""},
      {[] { TLogManager::FormatarXML(false); }, "ARQUIVO TISS", "FORMATAR XML", ""},
      {[&] { TLogManager::SolverAction(solver); }, "SOLVER", "THashSolver", "Corrigir o hash"},
      {[] { TLogManager::ReportVisualizar("Guia SP/SADT"); }, "REPORT", "VISUALIZAR",
       "ReportName: Guia SP/SADT"},
      {[] { TLogManager::ReportImprimir("Guias"); }, "REPORT", "IMPRIMIR", "ReportName: Guias"},
      {[] { TLogManager::ReportExportarParaPDF("Guias"); }, "REPORT", "EXPORTAR PARA PDF",
       "ReportName: Guias"},
      {[] { TLogManager::ReportExportarParaExcel("Guias"); }, "REPORT", "EXPORTAR PARA EXCEL",
       "ReportName: Guias"},
      {[] { TLogManager::CorrigirHash("ISO-8859-1"); }, "ARQUIVO TISS",
       "CORRIGIR HASH (ISO-8859-1)", ""},
      {[] { TLogManager::SanitizarXML(); }, "ARQUIVO TISS", "SANITIZAR XML", ""},
      {[] {
         TLogManager::ErroValidacao("4.01.00", "/x.xml", "tmEnvioLoteGuias", 2, {"E1", "E2"});
       },
       "TISS 4.01.00", "ERRO VALIDACAO",
       "===========================================================\r\n"
       "RELATÓRIO DE ERROS DE VALIDAÇÃO DE ARQUIVO XML TISS\r\n"
       "===========================================================\r\n\r\n"
       "Qtde de erros: 2\r\nTipo Mensagem: tmEnvioLoteGuias\r\n"
       "Versão: 4.01.00\r\nArquivo: /x.xml\r\nTamanho: 0 KB\r\nE1\r\nE2\r\n"},
  };
  for (const auto& entry : cases) {
    entry.Send();
    // Waiting inside the loop keeps the events apart, so the last request is the one this row has
    // just sent.
    const nlohmann::json body = LastBody();
    ASSERT_TRUE(body.contains("ALog")) << entry.Subtipo;
    EXPECT_EQ(body["ALog"]["Tipo"], entry.Tipo);
    EXPECT_EQ(body["ALog"]["Subtipo"], entry.Subtipo);
    EXPECT_EQ(body["ALog"]["Historico"], entry.Historico);
  }
  // Exactly one request for each row: no event is sent twice or left out.
  EXPECT_EQ(FServer.Requests().size(), std::size(cases));
  EXPECT_EQ(FServer.Requests().back().Target, "/tiss/log/LogGeralService/Log");
}

TEST_F(LogManagerTest, AnEventCarriesTheStation) {
  TLogManager::Login();
  const nlohmann::json log = LastBody()["ALog"];
  EXPECT_EQ(log["MachineGuid"], TFuncoesEstacao::MachineGuid());
  EXPECT_EQ(log["EstacaoSerialHd"], TFuncoesEstacao::SerialHD());
  EXPECT_EQ(log["EstacaoSistemaOperacional"], TFuncoesEstacao::SO());
  EXPECT_EQ(log["EstacaoIp"], TFuncoesEstacao::IP());
  EXPECT_EQ(log["EstacaoHostname"], TFuncoesEstacao::Hostname());
  EXPECT_EQ(log["EstacaoUsername"], TFuncoesEstacao::SOUsername());
  EXPECT_EQ(log["Sistema"], "ZELVANO-TISS");
  EXPECT_EQ(log["VersaoSistema"], "4.21.0");
  // The event carries this fixed date and not the time of the call, so the value can be compared
  // exactly.
  EXPECT_EQ(log["DataHora"], "1899-12-30T00:00:00");
}

TEST_F(LogManagerTest, TheValidationSummaryGoesWithTheFileSize) {
  const vexa::test::TempFolder folder;
  const auto file = folder.Path() / "lote.xml";
  // 1536 bytes are 1.5 times 1024, which gives the "1,50 KB" expected below.
  std::ofstream(file) << std::string(1536, 'x');
  TLogManager::LogValidacaoInfo(file.string(), 42, "3.03.03", "tmEnvioLoteGuias", "2001",
                                "2016-05-18", "14:20:00", "CPF", "12345678909", "Joao", "",
                                "654321");
  const nlohmann::json body = LastBody();
  // The summary has an address of its own, apart from that of the events, and its MachineGuid
  // stands beside the AValidacaoInfo object, not inside it.
  EXPECT_EQ(FServer.Requests().back().Target, "/tiss/log/LogGeralService/ValidacaoInfo");
  EXPECT_EQ(body["MachineGuid"], TFuncoesEstacao::MachineGuid());
  EXPECT_EQ(body["AValidacaoInfo"]["TamanhoArquivo"], "1,50 KB");
  EXPECT_EQ(body["AValidacaoInfo"]["ElapsedTime"], 42);
  EXPECT_EQ(body["AValidacaoInfo"]["VersaoSistema"], "4.21.0");
}

// Log starts the send and returns: the sends are still in flight after the calls.
TEST_F(LogManagerTest, LogNeverWaitsForTheService) {
  FServer.SetNeverAnswer();
  // A short time-out, because the server never answers and each send ends only when its time is
  // up. With the usual 10 s the test would be much slower.
  UseSettings(FServer.Address(), {}, 500ms);
  for (int i = 0; i < 3; ++i) TLogManager::Login();
  // The count can be exact because no send can have finished by an answer; it would be 0 if Login
  // waited for its result.
  EXPECT_EQ(TLogManager::EmCurso(), 3);
  EXPECT_TRUE(Idle()) << "each send ends at its time-out";
}

TEST_F(LogManagerTest, WithoutAnEndpointNothingIsSentAndNothingConnects) {
  // The proxy would carry any request to the local server, wherever it was meant to go.
  UseSettings("", {2, "127.0.0.1", FServer.Port()});
  TLogManager::Login();
  TLogManager::LogValidacaoInfo("/x.xml", 1, "4.01.00", "tmEnvioLoteGuias", "", "", "",
                                "NAO_IDENTIFICADO", "", "", "", "");
  EXPECT_TRUE(Idle());
  EXPECT_THAT(Enviar(), testing::HasSubstr("não está configurado"));
  // Counts connections and not requests, so even one opened without sending anything would show.
  EXPECT_EQ(FServer.Connections(), 0);
}

// The station's data is taken for an event only when there is a service to send it to.
TEST_F(LogManagerTest, TheStationIsAskedOnlyWhenAServiceIsSet) {
  // Atomic, so the count holds whichever thread calls the source.
  std::atomic<int> asked = 0;
  // Puts the usual source back when the test ends, also when it ends early. The source set below
  // refers to asked, and this object, declared after asked, is destroyed before it, so no later
  // event can call a source whose counter is gone.
  struct TStationAgain {
    ~TStationAgain() { TLogManager::SetEstacaoSource(nullptr); }
  } stationAgain;
  TLogManager::SetEstacaoSource([&] {
    ++asked;
    TLogGeralDTO estacao;
    estacao.MachineGuid = "estacao-de-teste";
    return estacao;
  });
  TLogManager::Login();
  EXPECT_EQ(LastBody()["ALog"]["MachineGuid"], "estacao-de-teste");
  EXPECT_EQ(asked, 1);

  UseSettings("", {});
  TLogManager::Login();
  TLogManager::LogValidacaoInfo("/x.xml", 1, "4.01.00", "tmEnvioLoteGuias", "", "", "",
                                "NAO_IDENTIFICADO", "", "", "", "");
  EXPECT_TRUE(Idle());
  EXPECT_NE(Enviar(), "");
  // Still 1 after three further calls without an endpoint, the last of them Enviar, so the
  // endpoint is checked before the station is asked.
  EXPECT_EQ(asked, 1);
}

TEST_F(LogManagerTest, TheToldSendReportsTheFailure) {
  FServer.SetAnswer(503, "{}");
  EXPECT_EQ(Enviar(), "O servidor respondeu com o código HTTP 503.");
  // An empty body is enough for success; the status decides.
  FServer.SetAnswer(200, "");
  EXPECT_EQ(Enviar(), "");
  // Two sends gave two requests, so the 503 was not followed by another try.
  ASSERT_EQ(FServer.Requests().size(), 2u);
  EXPECT_EQ(nlohmann::json::parse(FServer.Requests().back().Body)["ALog"]["Tipo"], "MADEXCEPT");
}

// The unit is chosen from the bytes before rounding: 1048575 is below 1 MB, so it stays in KB, and
// 1023.999 rounds to "1024,00 KB". In the last row, 5243 / 1048576 is just over 0.005, which
// rounds 5.005 up to "5,01 MB".
TEST(DescricaoTamanhoArquivoTest, SizesInBrazilianForm) {
  const vexa::test::TempFolder folder;
  const struct {
    std::size_t Bytes;
    const char* Text;
  } cases[] = {{0, "0,00 B"},        {512, "512,00 B"},
               {1023, "1023,00 B"},  {1024, "1,00 KB"},
               {1536, "1,50 KB"},    {1048575, "1024,00 KB"},
               {1048576, "1,00 MB"}, {5 * 1048576 + 5243, "5,01 MB"}};
  for (const auto& entry : cases) {
    // Named after its size, so each row writes a file of its own.
    const auto file = folder.Path() / std::to_string(entry.Bytes);
    std::ofstream(file) << std::string(entry.Bytes, 'x');
    EXPECT_EQ(TLogManager::DescricaoTamanhoArquivo(file), entry.Text) << entry.Bytes;
  }
  // A file that does not exist gives "0 KB", without decimals, which differs from the "0,00 B" of
  // an empty file; the event texts above rely on it.
  EXPECT_EQ(TLogManager::DescricaoTamanhoArquivo(folder.Path() / "missing"), "0 KB");
}

}  // namespace
