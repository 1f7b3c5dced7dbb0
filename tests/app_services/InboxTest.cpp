#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "ServicesTestSupport.h"
#include "app/services/database/DataService.h"
#include "app/services/database/Database.h"
#include "app/services/database/MensagensManager.h"
#include "app/services/inbox/Inbox.h"
#include "app/services/log/LogManager.h"
#include "support/http/LocalHttpServer.h"

using namespace zelvano;
using namespace std::chrono_literals;
using testing::ElementsAre;

namespace {

class InboxTest : public vexa::test::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    TDatabase::Update();
    SetWebSettingsSource([this] {
      TWebSettings settings;
      settings.ApiEndpoint = FServer.Address();
      settings.Timeout = 5s;
      return settings;
    });
  }

  void TearDown() override {
    // The usage events go to the same server.
    vexa::test::ServeUntil([] { return TLogManager::EmCurso() == 0; }, 5s);
    ServicesTest::TearDown();
  }

  // One periodic run, waited for until its counter was refreshed.
  void RunJob(std::vector<int>& notified, int& refreshed) {
    const int before = refreshed;
    TInbox::ExecutarJob(
        FContext, [&](int n) { notified.push_back(n); }, [&] { ++refreshed; });
    EXPECT_TRUE(vexa::test::ServeUntil([&] { return refreshed > before; }));
  }

  // The requests of the inbox, without the usage log's.
  std::vector<std::string> InboxTargets() const {
    std::vector<std::string> targets;
    for (const auto& request : FServer.Requests()) {
      if (request.Target.starts_with("/tiss/util")) targets.push_back(request.Target);
    }
    return targets;
  }

  vexa::test::TLocalHttpServer FServer;
  TNetworkContext FContext;
};

TEST_F(InboxTest, TheJobSyncsTheServiceIntoTheDatabaseAndTellsOfTheUnread) {
  FServer.SetAnswer(200, vexa::test::ServicesFixtureText("mensagens.json"));
  std::vector<int> notified;
  int refreshed = 0;
  RunJob(notified, refreshed);
  EXPECT_THAT(InboxTargets(), ElementsAre("/tiss/util/MensagemService/Mensagem"));
  EXPECT_THAT(Rows("SELECT ID, LIDA, CATEGORIA, TIPO_CONTEUDO FROM MENSAGEM ORDER BY ID"),
              ElementsAre(ElementsAre("n-01", "0", "MENSAGEM", "TEXT"),
                          ElementsAre("n-02", "0", "ATUALIZACAO", "HTML"),
                          ElementsAre("n-03", "0", "ANUNCIO", "RICHTEXT")));
  EXPECT_THAT(notified, ElementsAre(3));
  EXPECT_EQ(refreshed, 1);

  // The inbox window's view: newest first; a read mark is written at once.
  TMensagensManager manager;
  std::vector<std::string> ids;
  for (const TMensagem& mensagem : manager.Mensagens()) ids.push_back(mensagem.FId);
  EXPECT_THAT(ids, ElementsAre("n-02", "n-03", "n-01"));
  manager.MarcarLida("n-02", true);
  EXPECT_EQ(TDataService::QtdMensagensNaoLidas(), 2);
  EXPECT_TRUE(manager.Mensagens().front().FLida);

  // A second run stores nothing new and still tells of the unread ones.
  RunJob(notified, refreshed);
  EXPECT_THAT(notified, ElementsAre(3, 2));
  EXPECT_EQ(Rows("SELECT ID FROM MENSAGEM").size(), 3u);
}

TEST_F(InboxTest, AFailedSyncShowsNothingAndKeepsWhatIsStored) {
  FServer.SetAnswer(500, "{}");
  std::vector<int> notified;
  int refreshed = 0;
  RunJob(notified, refreshed);
  EXPECT_TRUE(notified.empty());
  EXPECT_EQ(refreshed, 1);

  SetWebSettingsSource(nullptr);  // no endpoint: no connection at all
  std::optional<int> naoLidas;
  TInbox::SincronizarMensagens(FContext, [&](int n) { naoLidas = n; });
  EXPECT_TRUE(vexa::test::ServeUntil([&] { return naoLidas.has_value(); }));
  EXPECT_EQ(naoLidas, 0);
  EXPECT_EQ(FServer.Connections(), 1);
}

// The window that the inbox tells stops it: a run in progress then tells nothing, neither of
// the answer nor of the notices stored after it.
TEST_F(InboxTest, ARunWhoseContextEndedTellsNothing) {
  FServer.SetAnswer(200, vexa::test::ServicesFixtureText("mensagens.json"));
  bool told = false;
  TInbox::ExecutarJob(
      FContext, [&](int) { told = true; }, [&] { told = true; });
  FContext.Reset();
  std::vector<int> notified;
  int refreshed = 0;
  RunJob(notified, refreshed);
  EXPECT_FALSE(told);
  EXPECT_EQ(refreshed, 1);
}

TEST(InboxTextsTest, CounterAndBalloonTexts) {
  const struct {
    int Unread;
    const char* Counter;
    const char* Balloon;
  } cases[] = {
      {0, "", nullptr},
      {1, "1 mensagem não lida", "Você tem 1 nova mensagem.\nClique aqui para abri-la"},
      {2, "2 mensagens não lidas", "Você tem 2 novas mensagens.\nClique aqui para abri-las"},
      {15, "15 mensagens não lidas", "Você tem 15 novas mensagens.\nClique aqui para abri-las"},
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(TInbox::TextoContador(entry.Unread), entry.Counter);
    if (entry.Balloon != nullptr) {
      EXPECT_EQ(TInbox::TextoNotificacao(entry.Unread), entry.Balloon);
    }
  }
}

}  // namespace
