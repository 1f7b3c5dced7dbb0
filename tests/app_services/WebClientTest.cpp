/*
 * Runs the web client stack end to end against an HTTP server inside the test process. Settings
 * become a client, SetUri gives it the base address, and a request sent through it ends in one
 * result handed to a continuation. Answers arrive while the executor is being served, so a test
 * sets the server's answer, starts the request, serves until the continuation has run, and then
 * reads the result and what the server recorded. Where nothing may be sent, the settings name the
 * local server as the proxy, so that a connection count of zero proves it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <chrono>
#include <optional>

#include "ServicesTestSupport.h"
#include "app/services/web/ApiClient.h"
#include "app/services/web/NetworkClient.h"
#include "app/services/web/TransportPolicy.h"
#include "app/services/web/WebServices.h"
#include "support/TempFolder.h"
#include "support/http/LocalHttpServer.h"

using namespace zelvano;
using namespace std::chrono_literals;
using testing::HasSubstr;

namespace {

// The values are fixed because the posted body is compared as exact text with log-body.json; a
// change here needs the same change there. Historico holds an accented letter, slashes and CR LF
// pairs, so the comparison also covers how those are encoded.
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

// Must agree with validacao-info-body.json. ElapsedTime is a number, while SequencialTransacao and
// TamanhoArquivo are texts that merely look like numbers, so the fixture also pins which of them
// are quoted.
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
  // Leaves the Proxy member at its default. Tests that need a stalled transfer to end early, or
  // not at all, pass their own timeout.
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
    // Mode 2 is the manual proxy. Even a request for a host that does not exist would open a
    // connection here, which makes FServer.Connections() a witness for any attempt.
    settings.Proxy = {2, "127.0.0.1", FServer.Port()};
    settings.Timeout = 5s;
    return settings;
  }

  // The test framework builds a new fixture for each test, so the recorded requests and
  // connections start from zero every time.
  vexa::test::TLocalHttpServer FServer;
};

// The context of the requests whose owner is the whole test program.
const TNetworkContext& Context() {
  // Built on first use and kept until the program exits, so no answer is lost because its context
  // ended. The tests about dropped answers use a local context instead.
  static const TNetworkContext context;
  return context;
}

// The result of a request that start begins with the continuation given, waited for.
template <class TStart>
TNetworkResult Result(TStart start) {
  // The optional tells "not answered yet" from an answer that is itself a failure or has an empty
  // body.
  std::optional<TNetworkResult> result;
  start([&](TNetworkResult answer) { result = std::move(answer); });
  // EXPECT and not ASSERT, because ASSERT returns without a value and this function must return
  // one. The 30 s exceed the 10 s default of Direct, so a stalled transfer comes back as a
  // TimedOut result before this wait gives up.
  EXPECT_TRUE(vexa::test::ServeUntil([&] { return result.has_value(); }, 30s));
  return result.value_or(TNetworkResult{});
}

// The transfer handle that Post gives back is not kept; the answer arrives without it. Only a test
// that cancels has to hold the handle.
TNetworkResult Post(const TApiClient& client) {
  return Result([&](auto done) { client.Post(Context(), "LogGeralService/Log", "{}", done); });
}

TEST_F(WebClientTest, TheUsageLogPostsItsEntryToItsRoute) {
  TApiClient client("", false, Direct());
  // The address is built in two steps: ServiceAddress joins endpoint and service path, and the
  // route is added when a request is made. Here that gives the server's address, then /tiss/log,
  // then /LogGeralService/Log.
  client.SetUri(client.ServiceAddress(kLogServicePath));
  // 204 carries no body, so this also checks that an empty answer counts as a success.
  FServer.SetAnswer(204, "");
  // The service object is a temporary that is gone before the answer arrives, so the pending
  // request must not depend on it.
  const TNetworkResult result =
      Result([&](auto done) { TLogGeralService(client, Context()).Log(SampleLog(), done); });
  EXPECT_TRUE(result.Ok()) << result.Error;
  EXPECT_EQ(result.Kind, TNetworkOutcome::Success);
  EXPECT_EQ(result.Head.Status, 204);
  // ASSERT stops the test here if nothing was recorded; indexing an empty list below would be
  // undefined behaviour.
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
  // No answer is set in this test, so Ok() relies on the server's default answer being a success.
  EXPECT_TRUE(Result([&](auto done) {
                TLogGeralService(client, Context())
                    .ValidacaoInfo("0f2c6b1e-7d1a-4c55-9a1b-2e3f4a5b6c7d", SampleValidacaoInfo(),
                                   done);
              }).Ok());
  ASSERT_EQ(FServer.Requests().size(), 1u);
  EXPECT_EQ(FServer.Requests()[0].Method, "POST");
  EXPECT_EQ(FServer.Requests()[0].Target, "/tiss/log/LogGeralService/ValidacaoInfo");
  EXPECT_EQ(FServer.Requests()[0].Body,
            vexa::test::ServicesFixtureText("validacao-info-body.json"));
}

TEST_F(WebClientTest, TheInboxGetsItsNoticesAndIgnoresUnknownMembers) {
  // The notice has a null LinkLabel and a member named Novo that is not part of the expected set;
  // neither may cost the reader the notice.
  FServer.SetAnswer(200, R"({"value":[{"Id":"n1","Categoria":"Anuncio","Prioridade":"Normal",)"
                         R"("Remetente":"Suporte","DataHora":"2024-01-10T08:00:00","Assunto":"Oi",)"
                         R"("TipoConteudo":"Text","Conteudo":"Texto","LinkLabel":null,)"
                         R"("LinkUrl":"","Publicada":true,"Novo":1}]})");
  TApiClient client("Util", true, Direct());
  client.SetUri(client.ServiceAddress(kUtilServicePath));
  std::optional<std::vector<TMensagemDTO>> listed;
  // The continuation gets a failure text and a list. An empty text means success, and the optional
  // shows that the call happened even if the list had been empty.
  TMensagemService(client, Context())
      .ListMensagens([&](const std::string& failure, std::vector<TMensagemDTO> answer) {
        EXPECT_EQ(failure, "");
        listed = std::move(answer);
      });
  ASSERT_TRUE(vexa::test::ServeUntil([&] { return listed.has_value(); }));
  const std::vector<TMensagemDTO>& mensagens = *listed;
  ASSERT_EQ(FServer.Requests().size(), 1u);
  EXPECT_EQ(FServer.Requests()[0].Method, "GET");
  EXPECT_EQ(FServer.Requests()[0].Target, "/tiss/util/MensagemService/Mensagem");
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(mensagens[0].Id, "n1");
  EXPECT_EQ(mensagens[0].Categoria, "Anuncio");
  EXPECT_EQ(mensagens[0].DataHora, "2024-01-10T08:00:00");
  // A JSON null is read as an empty text and does not make the notice malformed.
  EXPECT_EQ(mensagens[0].LinkLabel, "");

  const std::string answer = R"({"value":[{"Id":"n1","Publicada":false,"Novo":1}]})";
  // With false as the second argument, one unknown member rejects the whole answer. The next check
  // parses the same notice without Novo, which proves that Novo was the cause.
  EXPECT_THROW(TMensagemService::ParseMensagens(answer, false), EApiClientError);
  EXPECT_NO_THROW(
      TMensagemService::ParseMensagens(R"({"value":[{"Id":"n1","Publicada":false}]})", false));
  // Four ways to miss the expected shape: an array at the top, no "value", a "value" that is not
  // an array, and text that is not JSON. They throw even with the tolerant setting, which covers
  // unknown members and not a wrong structure.
  for (const char* wrong : {"[]", "{}", R"({"value":{}})", "not json"}) {
    EXPECT_THROW(TMensagemService::ParseMensagens(wrong, true), EApiClientError) << wrong;
  }
}

// A notice that is not one (a number for its date, a number in place of the notice) is left out
// alone; the others are stored.
TEST_F(WebClientTest, AMalformedNoticeIsSkippedAlone) {
  // Of the four entries, the first has a number as its date, the second is a bare number and the
  // third has a number as its Id, so one of four remains.
  const std::string answer = R"({"value":[{"Id":"n1","DataHora":20240110},1,{"Id":7},)"
                             R"({"Id":"n2","DataHora":"2024-01-10T08:00:00"}]})";
  // Skipping does not depend on the flag: a value of the wrong type drops its own notice in both
  // modes, whereas an unknown member in strict mode rejects the answer as a whole.
  for (const bool ignoreUnknown : {true, false}) {
    const std::vector<TMensagemDTO> mensagens =
        TMensagemService::ParseMensagens(answer, ignoreUnknown);
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0].Id, "n2");
  }
}

TEST_F(WebClientTest, AnHttpErrorOrATooLargeAnswerIsAFailureWithTheStatusKept) {
  TApiClient client("", false, Direct());
  client.SetUri(client.ServiceAddress(kLogServicePath));
  FServer.SetAnswer(500, "{\"erro\":1}");
  const TNetworkResult failed = Post(client);
  EXPECT_EQ(failed.Kind, TNetworkOutcome::HttpError);
  EXPECT_EQ(failed.Error, "O servidor respondeu com o código HTTP 500.");
  EXPECT_EQ(failed.Head.Status, 500);
  EXPECT_EQ(failed.Body, "{\"erro\":1}") << "the server's error is kept";

  // One byte above the limit, with status 200, so the size alone must cause the failure.
  FServer.SetAnswer(200, std::string(TApiClient::MaxAnswerBytes + 1, ' '));
  std::optional<std::string> failure;
  TMensagemService(client, Context())
      .ListMensagens([&](const std::string& error, std::vector<TMensagemDTO>) { failure = error; });
  ASSERT_TRUE(vexa::test::ServeUntil([&] { return failure.has_value(); }));
  EXPECT_THAT(*failure, HasSubstr("grande demais"));

  FServer.SetAnswer(200, "[]");
  // Without the reset the wait below would end at once on the message of the oversized answer, and
  // the check would read that old text.
  failure.reset();
  TMensagemService(client, Context())
      .ListMensagens([&](const std::string& error, std::vector<TMensagemDTO>) { failure = error; });
  ASSERT_TRUE(vexa::test::ServeUntil([&] { return failure.has_value(); }));
  EXPECT_THAT(*failure, HasSubstr("fora do formato"));
}

TEST_F(WebClientTest, AServerThatNeverAnswersEndsAtTheTimeout) {
  FServer.SetNeverAnswer();
  // The short timeout has to be the one that ends the transfer, as Result would wait for up to 30
  // s.
  TApiClient client("", false, Direct(300ms));
  client.SetUri(client.ServiceAddress(kLogServicePath));
  const auto start = std::chrono::steady_clock::now();
  const TNetworkResult result = Post(client);
  EXPECT_EQ(result.Kind, TNetworkOutcome::TimedOut);
  EXPECT_EQ(result.Error, "O servidor não respondeu a tempo.");
  // A loose bound: far above 300 ms to allow for a slow machine, yet below the 30 s of Result.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
  // Exactly one request means that a timed-out post is not sent again, which could otherwise log
  // the same entry twice.
  EXPECT_EQ(FServer.Requests().size(), 1u);
}

TEST_F(WebClientTest, ARefusedConnectionGivesTheSystemsError) {
  int port = 0;
  {
    const vexa::test::TLocalHttpServer closed;  // a port that nobody listens on once it is gone
    port = closed.Port();
  }
  // The other settings stay as in the working tests, so the closed port is the only difference.
  TWebSettings settings = Direct();
  settings.ApiEndpoint = "http://127.0.0.1:" + std::to_string(port);
  TApiClient client("", false, settings);
  client.SetUri(client.ServiceAddress(kLogServicePath));
  const TNetworkResult result = Post(client);
  EXPECT_THAT(result.Error, HasSubstr("refused"));
  // No response head ever came, so the status stays 0. An HttpError, by contrast, keeps the
  // server's status, such as 500.
  EXPECT_EQ(result.Head.Status, 0);
  EXPECT_EQ(result.Kind, TNetworkOutcome::NetworkError);
}

TEST_F(WebClientTest, ACancelEndsARequestInProgressAndStillAnswers) {
  FServer.SetNeverAnswer();
  // With ten minutes allowed, the timeout cannot be what ends the request during the 5 s wait
  // below; only the cancel can.
  TApiClient client("", false, Direct(600s));
  client.SetUri(client.ServiceAddress(kLogServicePath));
  std::optional<TNetworkResult> result;
  const TNetworkTransferPtr transfer =
      client.Post(Context(), "LogGeralService/Log", "{}",
                  [&](TNetworkResult answer) { result = std::move(answer); });
  // Cancelling before the server has the request would test one that is still on its way out; this
  // wait makes sure that the transfer is in progress.
  ASSERT_TRUE(vexa::test::ServeUntil([&] { return FServer.Requests().size() == 1; }));
  transfer->Cancel();
  ASSERT_TRUE(vexa::test::ServeUntil([&] { return result.has_value(); }, 5s));
  EXPECT_EQ(result->Kind, TNetworkOutcome::Cancelled);
  EXPECT_EQ(result->Error, "A transferência foi cancelada.");
}

// A context that ends ends its transfers: neither the handlers nor the continuation of a
// request sent in it run afterwards, while the requests of other contexts go on.
TEST_F(WebClientTest, TheEndOfItsContextDropsTheAnswer) {
  FServer.SetAnswer(200, "{}");
  TApiClient client("", false, Direct());
  client.SetUri(client.ServiceAddress(kLogServicePath));
  bool dropped = true;
  bool handled = false;
  {
    // The context dies at the end of this block, before the executor is served again, so the
    // request is certainly still unanswered at that moment.
    const TNetworkContext owner;
    // Built with Request and sent by hand, because Post offers no place to attach a head handler.
    TNetworkRequest request = client.Request("LogGeralService/Log", "{}");
    request.OnHead = [&](const THttpHead&) {
      handled = true;
      return std::string();
    };
    // The flag starts as true and is cleared by the continuation alone, so it stays true exactly
    // when the answer was dropped.
    Network().Send(owner, std::move(request), [&](const TNetworkResult&) { dropped = false; });
  }
  // Does two jobs: it shows that another context is unaffected, and it serves the executor long
  // enough for the dropped request's callbacks to show up if they were still alive.
  EXPECT_TRUE(Post(client).Ok());
  EXPECT_TRUE(dropped);
  EXPECT_FALSE(handled);

  // Reset drops the answers sent so far; a request sent after it is answered.
  TNetworkContext renewed;
  bool first = false;
  bool second = false;
  client.Post(renewed, "LogGeralService/Log", "{}", [&](const TNetworkResult&) { first = true; });
  // The reset falls between the two posts, so the same context object has to drop the first answer
  // and still deliver the second.
  renewed.Reset();
  client.Post(renewed, "LogGeralService/Log", "{}", [&](const TNetworkResult&) { second = true; });
  ASSERT_TRUE(vexa::test::ServeUntil([&] { return second; }));
  EXPECT_FALSE(first);
}

TEST_F(WebClientTest, TheAnswerComesOnTheExecutorNeverInsideTheCall) {
  FServer.SetAnswer(200, "{}");
  TApiClient client("", false, Direct());
  client.SetUri(client.ServiceAddress(kLogServicePath));
  bool answered = false;
  client.Post(Context(), "LogGeralService/Log", "{}",
              [&](const TNetworkResult&) { answered = true; });
  // Checked before the executor is served. A continuation that ran inside Post could reach state
  // its caller has not finished setting up.
  EXPECT_FALSE(answered);
  EXPECT_TRUE(vexa::test::ServeUntil([&] { return answered; }));

  // A request refused before the network is answered the same way, later.
  TApiClient unset("", false, ThroughLocalProxy(""));
  answered = false;
  unset.Post(Context(), "LogGeralService/Log", "{}",
             [&](const TNetworkResult&) { answered = true; });
  EXPECT_FALSE(answered);
  EXPECT_TRUE(vexa::test::ServeUntil([&] { return answered; }));
}

TEST_F(WebClientTest, WithoutAnEndpointNoConnectionIsAttempted) {
  TApiClient client("", false, ThroughLocalProxy(""));
  client.SetUri(client.ServiceAddress(kLogServicePath));
  // The service path is not appended to an empty endpoint. A bare "/tiss/log" would look like a
  // configured address.
  EXPECT_EQ(client.Uri(), "");
  const TNetworkResult result =
      Result([&](auto done) { TLogGeralService(client, Context()).Log(SampleLog(), done); });
  EXPECT_THAT(result.Error, HasSubstr("não está configurado"));
  EXPECT_EQ(FServer.Connections(), 0);
}

TEST_F(WebClientTest, OnlyHttpsLeavesTheMachine) {
  // The cases are plain http to another host, a different scheme, no scheme at all, and https
  // without a host. Plain http is accepted elsewhere in these tests because the address there is
  // the local machine.
  for (const char* endpoint :
       {"http://example.com", "ftp://example.com", "example.com", "https://"}) {
    TApiClient client("", false, ThroughLocalProxy(endpoint));
    client.SetUri(client.ServiceAddress(kLogServicePath));
    EXPECT_THAT(Post(client).Error, HasSubstr("recusado")) << endpoint;
  }
  EXPECT_EQ(FServer.Connections(), 0);
}

TEST_F(WebClientTest, RequestsAskForTls12OrLaterWithTheCertificateCheckedAndATimeout) {
  TWebSettings settings;
  settings.ApiEndpoint = "https://servico.invalid";
  settings.Timeout = 1234ms;
  TApiClient client("", false, settings);
  client.SetUri(client.ServiceAddress(kLogServicePath));
  // The request is only built and inspected, not sent, so the unreachable host does not matter.
  const TNetworkRequest request = client.Request("LogGeralService/Log", "{}");
  EXPECT_EQ(request.Address, "https://servico.invalid/tiss/log/LogGeralService/Log");
  EXPECT_EQ(request.Timeout, 1234ms);
  // Qt's transfer timeout restarts whenever bytes move, so a server that trickles data could
  // outlast it. The deadline bounds the request as a whole.
  EXPECT_EQ(request.Deadline, 1234ms) << "the whole request ends by the time-out";
  EXPECT_FALSE(request.FollowRedirects);

  QNetworkRequest network(QUrl(QString::fromStdString(request.Address)));
  // The policy is applied to a separate Qt request, because the TLS settings can be read back
  // there without opening a connection.
  ApplyTransportPolicy(network, request.Timeout);
  EXPECT_EQ(network.sslConfiguration().protocol(), QSsl::TlsV1_2OrLater);
  EXPECT_EQ(network.sslConfiguration().peerVerifyMode(), QSslSocket::VerifyPeer);
  EXPECT_EQ(network.transferTimeout(), 1234);
}

TEST_F(WebClientTest, AManualProxyCarriesTheRequest) {
  TApiClient client("", false, ThroughLocalProxy("https://servico.invalid"));
  client.SetUri(client.ServiceAddress(kLogServicePath));
  // The local server offers no TLS tunnel to that host, so the post has to fail; what matters is
  // what the proxy was asked for.
  EXPECT_FALSE(Post(client).Ok());
  ASSERT_GE(FServer.Requests().size(), 1u);
  EXPECT_EQ(FServer.Requests()[0].Method, "CONNECT");
  // The address names no port, so the tunnel goes to 443, the default for https.
  EXPECT_EQ(FServer.Requests()[0].Target, "servico.invalid:443");
}

// One manager serves every request: a proxy of one request's settings does not stay for the
// next, direct one.
TEST_F(WebClientTest, DirectModeIgnoresTheEnvironmentsAndTheLastRequestsProxy) {
  vexa::test::TLocalHttpServer trap;
  // Points the environment's proxy at the trap as well, so one connection count covers both ways
  // in which a proxy could leak into the direct request.
  const vexa::test::ScopedEnv httpProxy("http_proxy", trap.Address());
  TWebSettings proxied = Direct();
  proxied.Proxy = {2, "127.0.0.1", trap.Port()};
  TApiClient viaTrap("", false, proxied);
  viaTrap.SetUri(viaTrap.ServiceAddress(kLogServicePath));
  // The result is ignored; this post exists to leave a proxy behind in the shared manager.
  Post(viaTrap);
  // The count is remembered instead of assumed to be 1, since a failed attempt may connect more
  // than once.
  const int trapped = trap.Connections();
  EXPECT_GE(trapped, 1);

  TWebSettings settings = Direct();
  settings.Proxy.Mode = 0;
  TApiClient client("", false, settings);
  client.SetUri(client.ServiceAddress(kLogServicePath));
  EXPECT_TRUE(Post(client).Ok());
  // Exactly one request: the first post went to the trap and did not reach this server.
  EXPECT_EQ(FServer.Requests().size(), 1u);
  EXPECT_EQ(trap.Connections(), trapped);
}

TEST_F(WebClientTest, ProxyModesOfTheIni) {
  QNetworkAccessManager manager;
  // An empty text means that the values were accepted; otherwise the text is the error for the
  // user.
  EXPECT_EQ(TNetworkClient::ApplyProxy(manager, {2, "proxy.local", 8080}), "");
  EXPECT_EQ(manager.proxy().type(), QNetworkProxy::HttpProxy);
  EXPECT_EQ(manager.proxy().hostName().toStdString() + ":" + std::to_string(manager.proxy().port()),
            "proxy.local:8080");

  // Uses the same manager on purpose: mode 0 must clear the proxy set just above and ignore the
  // host and port that come with it.
  TNetworkClient::ApplyProxy(manager, {0, "proxy.local", 8080});
  EXPECT_EQ(manager.proxy().type(), QNetworkProxy::NoProxy);

  QNetworkAccessManager automatic;
  TNetworkClient::ApplyProxy(automatic, {1, "", 0});
  EXPECT_NE(automatic.proxyFactory(), nullptr) << "the system's configuration decides";

  QNetworkAccessManager untouched;
  // 7 is not a known mode. The manager keeps its initial state, with neither a proxy nor a factory
  // set.
  TNetworkClient::ApplyProxy(untouched, {7, "proxy.local", 8080});
  EXPECT_EQ(untouched.proxy().type(), QNetworkProxy::DefaultProxy);
  EXPECT_EQ(untouched.proxyFactory(), nullptr);

  // The limits of a manual proxy: 65536 is one above the highest port, 0 is one below the lowest,
  // and the last case lacks a host.
  for (const TProxyValues& wrong : {TProxyValues{2, "proxy.local", 65536},
                                    TProxyValues{2, "proxy.local", 0}, TProxyValues{2, "", 8080}}) {
    EXPECT_THAT(TNetworkClient::ApplyProxy(manager, wrong), HasSubstr("Proxy manual inválido"))
        << wrong.Port;
  }
}

TEST_F(WebClientTest, APortAbove65535SendsNothing) {
  TWebSettings settings = ThroughLocalProxy("https://servico.invalid");
  // Qt stores a port in 16 bits, where 70000 would become 70000 - 65536 = 4464. The range must
  // therefore be checked before the value is narrowed.
  settings.Proxy.Port = 70000;
  TApiClient client("", false, settings);
  client.SetUri(client.ServiceAddress(kLogServicePath));
  EXPECT_THAT(Post(client).Error, HasSubstr("Proxy manual inválido"));
  EXPECT_EQ(FServer.Connections(), 0);
}

}  // namespace
