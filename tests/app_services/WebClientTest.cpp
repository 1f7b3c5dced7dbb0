#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <chrono>
#include <thread>

#include "ServicesTestSupport.h"
#include "app/services/web/ApiClient.h"
#include "app/services/web/WebServices.h"
#include "support/TempFolder.h"
#include "support/http/LocalHttpServer.h"

using namespace zelvano;
using namespace std::chrono_literals;
using testing::HasSubstr;

namespace {

TLogGeralDTO SampleLog() {
  TLogGeralDTO log;
  log.Tipo = "TISS 4.01.00";
  log.Subtipo = "tmEnvioLoteGuias";
  log.Historico = "Versão: 4.01.00\r\nArquivo: /dados/lote.xml\r\nTamanho: 0 KB";
  log.MachineGuid = "0f2c6b1e-7d1a-4c55-9a1b-2e3f4a5b6c7d";
  log.EstacaoSerialHd = "2049";
  log.EstacaoSistemaOperacional =
      "Debian GNU/Linux 12 (bookworm), Linux 6.1.0 x86_64, 64-bit Edition";
  log.EstacaoIp = "192.168.0.10";
  log.EstacaoHostname = "estacao-1";
  log.EstacaoUsername = "maria";
  return log;
}

TValidacaoInfoDTO SampleValidacaoInfo() {
  TValidacaoInfoDTO info;
  info.Arquivo = "/dados/lote.xml";
  info.TamanhoArquivo = "1,50 KB";
  info.ElapsedTime = 42;
  info.VersaoTISS = "3.03.03";
  info.TipoTransacao = "tmEnvioLoteGuias";
  info.SequencialTransacao = "2001";
  info.DataRegistroTransacao = "2016-05-18";
  info.HoraRegistroTransacao = "14:20:00";
  info.TipoIdentificacaoPrestador = "CPF";
  info.IdentificaoPrestador = "12345678909";
  info.NomePrestador = "Joao Prestador";
  info.Operadora = "654321";
  return info;
}

class WebClientTest : public testing::Test {
 protected:
  TWebSettings Direct(std::chrono::milliseconds timeout = 10s) const {
    TWebSettings settings;
    settings.ApiEndpoint = FServer.Address();
    settings.Timeout = timeout;
    return settings;
  }
  // Settings whose every request, wherever it is meant to go, would reach the local server.
  TWebSettings ThroughLocalProxy(std::string endpoint) const {
    TWebSettings settings;
    settings.ApiEndpoint = std::move(endpoint);
    settings.Proxy = {2, "127.0.0.1", FServer.Port()};
    settings.Timeout = 5s;
    return settings;
  }

  vexa::test::TLocalHttpServer FServer;
};

TEST_F(WebClientTest, TheUsageLogPostsItsEntryToItsRoute) {
  TApiClient client("", false, Direct());
  client.SetUri(client.ServiceAddress(kLogServicePath));
  TLogGeralService(client).Log(SampleLog());
  ASSERT_EQ(FServer.Requests().size(), 1u);
  auto request = FServer.Requests()[0];
  EXPECT_EQ(request.Method, "POST");
  EXPECT_EQ(request.Target, "/tiss/log/LogGeralService/Log");
  EXPECT_EQ(request.Headers["content-type"], "application/json");
  EXPECT_FALSE(request.Headers.contains("authorization"));
  EXPECT_EQ(request.Body, vexa::test::ServicesFixtureText("log-body.json"));
}

TEST_F(WebClientTest, TheValidationSummaryPostsTheStationAndTheSummary) {
  TApiClient client("", false, Direct());
  client.SetUri(client.ServiceAddress(kLogServicePath));
  TLogGeralService(client).ValidacaoInfo("0f2c6b1e-7d1a-4c55-9a1b-2e3f4a5b6c7d",
                                         SampleValidacaoInfo());
  ASSERT_EQ(FServer.Requests().size(), 1u);
  EXPECT_EQ(FServer.Requests()[0].Method, "POST");
  EXPECT_EQ(FServer.Requests()[0].Target, "/tiss/log/LogGeralService/ValidacaoInfo");
  EXPECT_EQ(FServer.Requests()[0].Body,
            vexa::test::ServicesFixtureText("validacao-info-body.json"));
}

TEST_F(WebClientTest, TheInboxGetsItsNoticesAndIgnoresUnknownMembers) {
  FServer.SetAnswer(200, R"({"value":[{"Id":"n1","Categoria":"Anuncio","Prioridade":"Normal",)"
                         R"("Remetente":"Suporte","DataHora":"2024-01-10T08:00:00","Assunto":"Oi",)"
                         R"("TipoConteudo":"Text","Conteudo":"Texto","LinkLabel":null,)"
                         R"("LinkUrl":"","Publicada":true,"Novo":1}]})");
  TApiClient client("Util", true, Direct());
  client.SetUri(client.ServiceAddress(kUtilServicePath));
  const std::vector<TMensagemDTO> mensagens = TMensagemService(client).ListMensagens();
  ASSERT_EQ(FServer.Requests().size(), 1u);
  EXPECT_EQ(FServer.Requests()[0].Method, "GET");
  EXPECT_EQ(FServer.Requests()[0].Target, "/tiss/util/MensagemService/Mensagem");
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(mensagens[0].Id, "n1");
  EXPECT_EQ(mensagens[0].Categoria, "Anuncio");
  EXPECT_EQ(mensagens[0].DataHora, "2024-01-10T08:00:00");
  EXPECT_EQ(mensagens[0].LinkLabel, "");

  const std::string answer = R"({"value":[{"Id":"n1","Publicada":false,"Novo":1}]})";
  EXPECT_THROW(TMensagemService::ParseMensagens(answer, false), EApiClientError);
  EXPECT_NO_THROW(
      TMensagemService::ParseMensagens(R"({"value":[{"Id":"n1","Publicada":false}]})", false));
  for (const char* wrong : {"[]", "{}", R"({"value":{}})", "not json"}) {
    EXPECT_THROW(TMensagemService::ParseMensagens(wrong, true), EApiClientError) << wrong;
  }
}

// A notice that is not one (a number for its date, a number in place of the notice) is left out
// alone; the others are stored.
TEST_F(WebClientTest, AMalformedNoticeIsSkippedAlone) {
  const std::string answer = R"({"value":[{"Id":"n1","DataHora":20240110},1,{"Id":7},)"
                             R"({"Id":"n2","DataHora":"2024-01-10T08:00:00"}]})";
  for (const bool ignoreUnknown : {true, false}) {
    const std::vector<TMensagemDTO> mensagens =
        TMensagemService::ParseMensagens(answer, ignoreUnknown);
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0].Id, "n2");
  }
}

TEST_F(WebClientTest, FailedAnswersRaise) {
  TApiClient client("", false, Direct());
  client.SetUri(client.ServiceAddress(kLogServicePath));
  FServer.SetAnswer(500, "{}");
  EXPECT_THROW(client.Post("LogGeralService/Log", "{}"), EApiClientError);
  FServer.SetAnswer(200, std::string(TApiClient::MaxAnswerBytes + 1, ' '));
  try {
    client.Get("MensagemService/Mensagem");
    ADD_FAILURE() << "a too large answer was accepted";
  } catch (const EApiClientError& error) {
    EXPECT_THAT(error.what(), HasSubstr("grande demais"));
  }
}

TEST_F(WebClientTest, AServerThatNeverAnswersEndsAtTheTimeout) {
  FServer.SetNeverAnswer();
  TApiClient client("", false, Direct(300ms));
  client.SetUri(client.ServiceAddress(kLogServicePath));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(client.Post("LogGeralService/Log", "{}"), EApiClientError);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
  EXPECT_EQ(FServer.Requests().size(), 1u);
}

TEST_F(WebClientTest, AStopRequestEndsARequestInProgress) {
  FServer.SetNeverAnswer();
  TApiClient client("", false, Direct(600s));
  client.SetUri(client.ServiceAddress(kLogServicePath));
  std::stop_source stop;
  std::jthread stopper([&] {
    FServer.WaitForRequests(1, 20s);
    stop.request_stop();
  });
  try {
    client.Post("LogGeralService/Log", "{}", stop.get_token());
    ADD_FAILURE() << "the request was not stopped";
  } catch (const EApiClientError& error) {
    EXPECT_THAT(error.what(), HasSubstr("interrompido"));
  }
}

TEST_F(WebClientTest, WithoutAnEndpointNoConnectionIsAttempted) {
  TApiClient client("", false, ThroughLocalProxy(""));
  client.SetUri(client.ServiceAddress(kLogServicePath));
  EXPECT_EQ(client.Uri(), "");
  try {
    TLogGeralService(client).Log(SampleLog());
    ADD_FAILURE() << "sent without an address";
  } catch (const EApiClientError& error) {
    EXPECT_THAT(error.what(), HasSubstr("não está configurado"));
  }
  EXPECT_EQ(FServer.Connections(), 0);
}

TEST_F(WebClientTest, OnlyHttpsLeavesTheMachine) {
  for (const char* endpoint :
       {"http://example.com", "ftp://example.com", "example.com", "https://"}) {
    TApiClient client("", false, ThroughLocalProxy(endpoint));
    client.SetUri(client.ServiceAddress(kLogServicePath));
    EXPECT_THROW(client.Post("LogGeralService/Log", "{}"), EApiClientError) << endpoint;
  }
  EXPECT_EQ(FServer.Connections(), 0);
}

TEST_F(WebClientTest, RequestsAskForTls12OrLaterWithTheCertificateCheckedAndATimeout) {
  TWebSettings settings;
  settings.ApiEndpoint = "https://servico.invalid";
  settings.Timeout = 1234ms;
  TApiClient client("", false, settings);
  client.SetUri(client.ServiceAddress(kLogServicePath));
  const QNetworkRequest request = client.Request("LogGeralService/Log");
  EXPECT_EQ(request.url().toString().toStdString(),
            "https://servico.invalid/tiss/log/LogGeralService/Log");
  EXPECT_EQ(request.sslConfiguration().protocol(), QSsl::TlsV1_2OrLater);
  EXPECT_EQ(request.sslConfiguration().peerVerifyMode(), QSslSocket::VerifyPeer);
  EXPECT_EQ(request.transferTimeout(), 1234);
  EXPECT_EQ(request.attribute(QNetworkRequest::RedirectPolicyAttribute).toInt(),
            QNetworkRequest::ManualRedirectPolicy);
}

TEST_F(WebClientTest, AManualProxyCarriesTheRequest) {
  TApiClient client("", false, ThroughLocalProxy("https://servico.invalid"));
  client.SetUri(client.ServiceAddress(kLogServicePath));
  EXPECT_THROW(client.Post("LogGeralService/Log", "{}"), EApiClientError);
  ASSERT_GE(FServer.Requests().size(), 1u);
  EXPECT_EQ(FServer.Requests()[0].Method, "CONNECT");
  EXPECT_EQ(FServer.Requests()[0].Target, "servico.invalid:443");
}

TEST_F(WebClientTest, DirectModeIgnoresTheEnvironmentsProxy) {
  vexa::test::TLocalHttpServer trap;
  const vexa::test::ScopedEnv httpProxy("http_proxy", trap.Address());
  TWebSettings settings = Direct();
  settings.Proxy.Mode = 0;
  TApiClient client("", false, settings);
  client.SetUri(client.ServiceAddress(kLogServicePath));
  client.Post("LogGeralService/Log", "{}");
  EXPECT_EQ(FServer.Requests().size(), 1u);
  EXPECT_EQ(trap.Connections(), 0);
}

TEST_F(WebClientTest, ProxyModesOfTheIni) {
  QNetworkAccessManager manager;
  TApiClient::ApplyProxySettings(manager, {2, "proxy.local", 8080});
  EXPECT_EQ(manager.proxy().type(), QNetworkProxy::HttpProxy);
  EXPECT_EQ(manager.proxy().hostName().toStdString() + ":" + std::to_string(manager.proxy().port()),
            "proxy.local:8080");

  TApiClient::ApplyProxySettings(manager, {0, "proxy.local", 8080});
  EXPECT_EQ(manager.proxy().type(), QNetworkProxy::NoProxy);

  QNetworkAccessManager automatic;
  TApiClient::ApplyProxySettings(automatic, {1, "", 0});
  EXPECT_NE(automatic.proxyFactory(), nullptr) << "the system's configuration decides";

  QNetworkAccessManager untouched;
  TApiClient::ApplyProxySettings(untouched, {7, "proxy.local", 8080});
  EXPECT_EQ(untouched.proxy().type(), QNetworkProxy::DefaultProxy);
  EXPECT_EQ(untouched.proxyFactory(), nullptr);

  for (const TProxyValues& wrong : {TProxyValues{2, "proxy.local", 65536},
                                    TProxyValues{2, "proxy.local", 0}, TProxyValues{2, "", 8080}}) {
    EXPECT_THROW(TApiClient::ApplyProxySettings(manager, wrong), EApiClientError) << wrong.Port;
  }
}

TEST_F(WebClientTest, APortAbove65535SendsNothing) {
  TWebSettings settings = ThroughLocalProxy("https://servico.invalid");
  settings.Proxy.Port = 70000;
  TApiClient client("", false, settings);
  client.SetUri(client.ServiceAddress(kLogServicePath));
  EXPECT_THROW(client.Post("LogGeralService/Log", "{}"), EApiClientError);
  EXPECT_EQ(FServer.Connections(), 0);
}

}  // namespace
