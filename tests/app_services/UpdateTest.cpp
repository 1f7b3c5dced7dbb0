/*
 * Drives the update check and the file downloader against a local HTTP server, and checks the size
 * and speed texts that go with them. The calls return before their answer is there, so each helper
 * starts a request and then serves the application's events with ServeUntil until the callback has
 * filled a local variable. Raw answers cut into pieces with pauses between them put a
 * cancellation, or the end of an object, in the middle of a transfer. The update tests reach the
 * server through the web settings source, while the download tests pass settings and address
 * directly.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QThread>
#include <chrono>
#include <optional>
#include <string>

#include "ServicesTestSupport.h"
#include "app/services/update/Atualizacao.h"
#include "app/services/update/FileDownloader.h"
#include "platform/Files.h"
#include "support/StandingFiles.h"
#include "support/http/LocalHttpServer.h"

using namespace zelvano;
using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Three sections, of which the tests expect two back with 4.22.0 first. The mandatory=1 stands on
// 4.21.1 and not on the newest, so looking at the first entry alone would miss it.
constexpr const char* kList =
    "[4.22.0]\r\ndata=01/02/2027\r\nnovidades=Nova tela|Correções\r\n"
    "download=https://site.example/zezoveduroz_4.22.0_amd64.deb\r\nmandatory=0\r\n"
    "[4.21.1]\r\ndata=10/12/2026\r\nmandatory=1\r\n"
    "[4.21.0]\r\ndata=01/10/2026\r\n";

// Each header in headers must bring its own "\r\n", because the next header follows directly. With
// headers empty no length is announced, and the body ends where the connection closes.
std::string RawAnswer(const std::string& statusLine, const std::string& headers,
                      const std::string& body) {
  return "HTTP/1.1 " + statusLine + "\r\n" + headers + "Connection: close\r\n\r\n" + body;
}

class UpdateTest : public vexa::test::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    // The list is kept outside the database, so ServicesTest does not remove it, and one left by
    // an earlier test would spoil the checks that no file exists.
    std::filesystem::remove(TAtualizacao::ChangelogFileName());
    UseSite(FServer.Address());
  }

  static void UseSite(std::string site) {
    // The site is captured by value because the source is called after UseSite has returned.
    // TearDown of ServicesTest takes the source away again.
    SetWebSettingsSource([site] {
      TWebSettings settings;
      settings.WebSite = site;
      // Shorter than the 20 s that ServeUntil waits by default, so a request that times out can
      // still report its failure to the test.
      settings.Timeout = 5s;
      return settings;
    });
  }

  // A new server for each test, so the counts of Requests() start at zero.
  vexa::test::TLocalHttpServer FServer;
};

// The list of a fetch, or nothing when it failed.
std::optional<TVersionList> LastVersions(TAtualizacao& atualizacao) {
  // The outer optional tells whether the callback ran, the inner one whether it brought a list.
  std::optional<std::optional<TVersionList>> answer;
  atualizacao.LastVersions([&](bool failed, const TVersionList& versions) {
    // Both branches have the type std::optional<TVersionList>, so a failure fills the outer
    // optional with an empty inner one. Assigning a bare std::nullopt would clear the outer one,
    // and the wait would go on until its timeout.
    answer = failed ? std::nullopt : std::optional<TVersionList>(versions);
  });
  EXPECT_TRUE(vexa::test::ServeUntil([&] { return answer.has_value(); }));
  // A callback that never came is returned as a failure too, after the expectation above has
  // reported it.
  return answer.value_or(std::nullopt);
}

TEST_F(UpdateTest, TheListIsFetchedIntoTheCacheFolderAndRead) {
  FServer.SetAnswer(200, kList);
  TAtualizacao atualizacao;
  const TVersionList versions = LastVersions(atualizacao).value_or(TVersionList{});
  // Stops the test here when the fetch failed, since versions[0] would then be out of range.
  ASSERT_EQ(versions.size(), 2u);
  EXPECT_EQ(versions[0].versao, "4.22.0");
  EXPECT_TRUE(ContainMandatoryVersions(versions));
  EXPECT_FALSE(atualizacao.Error());
  ASSERT_EQ(FServer.Requests().size(), 1u);
  EXPECT_EQ(FServer.Requests()[0].Target, "/atualizacoes/zezoveduroz.txt");
  // The file keeps the served bytes as they came, line ends included.
  EXPECT_EQ(vexa::platform::ReadRegularFile(TAtualizacao::ChangelogFileName()), kList);
  EXPECT_THAT(TAtualizacao::ChangelogFileName().string(), HasSubstr("cache"));
}

// The list is a file of the program's own among the user's: what stands at its name (a link to a
// file of the user's or to none, a FIFO, a folder with files) stays as it is, never written
// through nor replaced, and the list takes the next name.
TEST_F(UpdateTest, WhatStandsAtTheListsNameStaysAndTheListTakesTheNext) {
  using vexa::test::TStanding;
  namespace fs = std::filesystem;
  const fs::path file = TAtualizacao::ChangelogFileName();
  const fs::path next = TAtualizacao::CacheDirectory() / "changelog-2.ini";
  const fs::path usersFile = TAtualizacao::CacheDirectory() / "do-usuario.txt";
  for (const TStanding standing : vexa::test::kEveryStanding) {
    SCOPED_TRACE(vexa::test::NameOf(standing));
    // For a link to a file the target is the user's file. In the other rounds it is "nenhum", a
    // name that is never created, so a link to it leads nowhere.
    const fs::path linked =
        standing == TStanding::LinkToFile ? usersFile : TAtualizacao::CacheDirectory() / "nenhum";
    // Written anew in each round, so the comparison below speaks of this round alone.
    vexa::platform::WriteFileSafely(usersFile, "do usuário\n");
    vexa::test::PutAt(file, standing, linked);
    FServer.SetAnswer(200, kList);
    TAtualizacao atualizacao;
    EXPECT_EQ(LastVersions(atualizacao).value_or(TVersionList{}).size(), 2u);
    EXPECT_TRUE(vexa::test::StandsAsPut(file, standing, linked));
    EXPECT_EQ(vexa::platform::ReadRegularFile(next), kList);
    EXPECT_EQ(vexa::platform::ReadRegularFile(usersFile), "do usuário\n");
    // Both targets lie in the cache folder, so this looks at the same path in every round. Writing
    // through the dangling link would have created the file.
    EXPECT_FALSE(fs::exists(linked.parent_path() / "nenhum"));
    // remove_all because a folder with files may stand there; on a link it removes the link and
    // not its target. The second name has to be free again as well, or the next round would not
    // find the list under it.
    fs::remove_all(file);
    fs::remove(next);
  }
}

TEST_F(UpdateTest, AFailedFetchGivesTheConnectionErrorText) {
  // Every case starts with this text; only an HTTP error status adds the lines with code and
  // reason.
  const std::string first = "Erro ao estabelecer conexão com o servidor de atualizações.";
  const struct {
    const char* Case;
    std::string Site;
    std::optional<std::string> Raw;  // the server's answer, when the site is the server
    std::string Text;
  } cases[] = {
      {"404", FServer.Address(), RawAnswer("404 Not Found", "Content-Length: 4\r\n", "nada"),
       first + "\r\nCódigo: 404\r\nErro: Not Found"},
      {"no site set", "", std::nullopt, first},
      {"plain http to another host", "http://site.example", std::nullopt, first},
      {"a body shorter than announced", FServer.Address(),
       RawAnswer("200 OK", "Content-Length: 900\r\n", "[4.22.0]\r\n"), first},
  };
  for (const auto& entry : cases) {
    // The cases without a raw answer must fail before any request reaches the server, so there is
    // nothing to set for them.
    if (entry.Raw) FServer.SetRawAnswer({*entry.Raw});
    UseSite(entry.Site);
    TAtualizacao atualizacao;
    EXPECT_FALSE(LastVersions(atualizacao)) << entry.Case << ": no failure";
    EXPECT_TRUE(atualizacao.Error()) << entry.Case;
    EXPECT_EQ(atualizacao.ErrorText(), entry.Text) << entry.Case;
    // This covers the short body too: 10 of the 900 announced bytes arrive, and even so no partial
    // list may stay in the cache.
    EXPECT_FALSE(std::filesystem::exists(TAtualizacao::ChangelogFileName())) << entry.Case;
  }
  // Of the four cases only the 404 and the short body reach the server.
  EXPECT_EQ(FServer.Requests().size(), 2u) << "the refused address is never asked";
}

// The answer of a check, and the thread it came on.
struct TCheckAnswer {
  bool Newer = false;
  TVersionList Versions;
  bool Failed = false;
  bool Mandatory = false;
  QThread* Thread = nullptr;
};

// Gives nothing when no answer came within 10 s. It reports no failure for that itself, so callers
// assert on the result before reading it.
std::optional<TCheckAnswer> RunCheck(TAtualizacao& atualizacao) {
  std::optional<TCheckAnswer> answer;
  atualizacao.VerifyNewVersion(
      [&](bool newer, const TVersionList& versions, bool failed, bool mandatory) {
        answer = TCheckAnswer{newer, versions, failed, mandatory, QThread::currentThread()};
      });
  vexa::test::ServeUntil([&] { return answer.has_value(); }, 10s);
  return answer;
}

TEST_F(UpdateTest, TheCheckAnswersOnTheApplicationThread) {
  FServer.SetAnswer(200, kList);
  TAtualizacao atualizacao;
  const std::optional<TCheckAnswer> answer = RunCheck(atualizacao);
  ASSERT_TRUE(answer);
  // RunCheck serves the events on this thread, so the callback may touch the caller's data without
  // locking.
  EXPECT_EQ(answer->Thread, QCoreApplication::instance()->thread());
  EXPECT_TRUE(answer->Newer);
  EXPECT_EQ(answer->Versions.size(), 2u);
  EXPECT_FALSE(answer->Failed);
  EXPECT_TRUE(answer->Mandatory);
  EXPECT_EQ(FServer.Requests().size(), 1u) << "one fetch per check";

  // The same object is asked again: the second answer must carry nothing over from the successful
  // one, neither the list nor the newer flag.
  FServer.SetAnswer(500, "");
  const std::optional<TCheckAnswer> failed = RunCheck(atualizacao);
  ASSERT_TRUE(failed);
  EXPECT_TRUE(failed->Failed);
  EXPECT_FALSE(failed->Newer);
  EXPECT_TRUE(failed->Versions.empty());
  EXPECT_THAT(atualizacao.ErrorText(), HasSubstr("Código: 500"));
}

TEST_F(UpdateTest, AnAnswerNotDeliveredWhenTheCheckObjectGoesIsDropped) {
  // The body comes a moment after the head, so that the object goes while the answer is on its
  // way however fast the request was served.
  const std::string body = kList;
  FServer.SetRawAnswer(
      {fmt::format("HTTP/1.1 200 OK\r\nContent-Length: {}\r\n\r\n", body.size()), body}, 200ms);
  bool called = false;
  {
    TAtualizacao atualizacao;
    atualizacao.VerifyNewVersion([&](bool, const TVersionList&, bool, bool) { called = true; });
    // Waits for the request to arrive, so that the object goes during a fetch and not before one
    // has begun.
    ASSERT_TRUE(vexa::test::ServeUntil([&] { return FServer.Requests().size() == 1; }, 10s));
  }
  // A condition that never holds turns ServeUntil into a plain wait that still serves events. Its
  // 300 ms outlast the 200 ms pause before the body, so a late answer would have its chance to
  // call back.
  vexa::test::ServeUntil([] { return false; }, 300ms);
  EXPECT_FALSE(called);
}

TEST(BytesMultipleUtilsTest, SizesInBinaryMultiplesWithBrazilianSeparators) {
  // The unit changes at 1024, not at 1000, so 1023 is still given in bytes. 1572864 / 1024 / 1024
  // = 1.5 gives "1,50 MB". TB is the last unit: 2^50 bytes become 1.024 TB, with a point for the
  // thousands.
  const struct {
    std::int64_t Bytes;
    const char* Text;
  } cases[] = {
      {0, "0,00 B"},
      {1023, "1.023,00 B"},
      {1024, "1,00 KB"},
      {1572864, "1,50 MB"},
      {std::int64_t{5} << 30, "5,00 GB"},
      {std::int64_t{3} << 40, "3,00 TB"},
      {std::int64_t{1} << 50, "1.024,00 TB"},
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(TBytesMultipleUtils::GetSizeDescription(entry.Bytes), entry.Text) << entry.Bytes;
  }
}

// What the three observers said, in order.
struct TObserved {
  // -1 stands for progress whose total is unknown.
  std::vector<int> Percents;
  std::vector<std::string> Bytes;
  std::vector<std::string> Speeds;
};

class DownloadTest : public testing::Test {
 protected:
  // Downloads from the local server into a buffer, with the three observers; the failure, or
  // nothing. cancelAfter: the download is cancelled once that many bytes are in.
  std::optional<std::string> Download(QBuffer& target,
                                      std::optional<std::int64_t> cancelAfter = std::nullopt) {
    TWebSettings settings;
    settings.Timeout = 5s;
    TFileDownloader downloader(target, settings);
    downloader.AddObserver(std::make_shared<TDownloadProgressObserver>(
        [&](int percent) { FObserved.Percents.push_back(percent); }));
    downloader.AddObserver(std::make_shared<TBytesDownloadedObserver>(
        [&](const std::string& text) { FObserved.Bytes.push_back(text); }));
    downloader.AddObserver(std::make_shared<TDownloadSpeedObserver>(
        [&](const std::string& text) { FObserved.Speeds.push_back(text); }));
    if (cancelAfter) {
      downloader.AddObserver(std::make_shared<TCancelAfter>(downloader, *cancelAfter));
    }
    // Empty optional: not finished yet. Empty text: finished well. Other text: the error.
    std::optional<std::string> failure;
    downloader.Get(FServer.Address() + "/pacotes/zezoveduroz.deb",
                   [&](const std::string& error) { failure = error; });
    EXPECT_TRUE(vexa::test::ServeUntil([&] { return failure.has_value(); }));
    // Turns success into nothing for the caller, while a download that never answered becomes "no
    // answer" and cannot pass for a success.
    if (failure && failure->empty()) return std::nullopt;
    return failure.value_or("no answer");
  }

  // Cancels its download as a user would, from the progress, once enough has arrived.
  class TCancelAfter : public IDownloadObserver {
   public:
    TCancelAfter(TFileDownloader& downloader, std::int64_t bytes)
        : FDownloader(downloader), FBytes(bytes) {}
    void OnWorkBegin(std::int64_t) override {}
    void OnWorkEnd() override {}
    void OnWork(std::int64_t count) override {
      // count is the total so far, and one read may jump past the limit, hence >= and not ==.
      if (count >= FBytes) FDownloader.Cancel();
    }

   private:
    TFileDownloader& FDownloader;
    std::int64_t FBytes;
  };

  // A file of 50,000 bytes in three pieces, 300 ms apart.
  void ServeSlowly() {
    const std::string body(50000, 'x');
    // The header announces the whole body although the first piece carries only 4000 bytes; 4000
    // and 42000 follow.
    FServer.SetRawAnswer({RawAnswer("200 OK", "Content-Length: 50000\r\n", body.substr(0, 4000)),
                          body.substr(4000, 4000), body.substr(8000)},
                         300ms);
  }

  vexa::test::TLocalHttpServer FServer;
  TObserved FObserved;
};

TEST_F(DownloadTest, AnUnknownLengthIsReadToTheEndWithTheProgressInMarquee) {
  const std::string body(20000, 'x');
  // No Content-Length, so only the closing of the connection marks the end of the file.
  FServer.SetRawAnswer({RawAnswer("200 OK", "", body.substr(0, 3000)), body.substr(3000)}, 100ms);
  QBuffer target;
  target.open(QIODevice::WriteOnly);
  EXPECT_EQ(Download(target), std::nullopt);
  EXPECT_EQ(target.data().toStdString(), body);
  EXPECT_EQ(FObserved.Percents.front(), 0);
  EXPECT_EQ(FObserved.Percents.back(), 100);
  // Leaves out the first and the last report, the fixed 0 and 100; those between them cannot know
  // a percentage.
  for (std::size_t i = 1; i + 1 < FObserved.Percents.size(); ++i) {
    EXPECT_EQ(FObserved.Percents[i], -1);
  }
  EXPECT_EQ(FObserved.Bytes.front(), "0 / ?");
  // 20000 / 1024 = 19.53. The question mark disappears only with the last report, once the total
  // is known.
  EXPECT_EQ(FObserved.Bytes[FObserved.Bytes.size() - 2], "19,53 KB / ?");
  EXPECT_EQ(FObserved.Bytes.back(), "19,53 KB");
  EXPECT_EQ(FObserved.Speeds.front(), "0 B/s");
  EXPECT_EQ(FObserved.Speeds.back(), "Download Completed!");
}

// A piece shorter than a full read is not the end: the rest that comes after a pause is kept.
TEST_F(DownloadTest, AShortPieceBeforeTheEndDoesNotCutTheFile) {
  std::string body;
  // A repeating alphabet instead of a single letter, so that a lost or misplaced piece shows in
  // the comparison and not just in the size.
  for (int i = 0; i < 30000; ++i) body += static_cast<char>('a' + i % 26);
  FServer.SetRawAnswer({RawAnswer("200 OK", "Content-Length: 30000\r\n", body.substr(0, 100)),
                        body.substr(100, 9000), body.substr(9100)},
                       150ms);
  QBuffer target;
  target.open(QIODevice::WriteOnly);
  EXPECT_EQ(Download(target), std::nullopt);
  EXPECT_EQ(target.data().size(), 30000);
  EXPECT_EQ(target.data().toStdString(), body);
  EXPECT_EQ(FObserved.Percents.back(), 100);
  // 30000 / 1024 = 29.297, rounded to 29,30.
  EXPECT_EQ(FObserved.Bytes.back(), "29,30 KB / 29,30 KB");
}

TEST_F(DownloadTest, ARefusedOrCutAnswerIsAnErrorAndNeverEnds) {
  // Began tells whether the observers may hear of the download at all. A refused answer is turned
  // down before any progress, while the cut one delivers 5000 of its 20000 bytes and fails
  // afterwards.
  const struct {
    const char* Case;
    std::string Raw;
    const char* Error;
    bool Began;
  } cases[] = {
      {"404", RawAnswer("404 Not Found", "Content-Length: 4\r\n", "nada"),
       "O servidor respondeu com o código 404 (Not Found).", false},
      {"302 elsewhere", RawAnswer("302 Found", "Location: http://site.example/x\r\n", ""),
       "Redirecionamento recusado: http://site.example/x", false},
      {"cut", RawAnswer("200 OK", "Content-Length: 20000\r\n", std::string(5000, 'x')),
       "A transferência", true},
  };
  for (const auto& entry : cases) {
    FServer.SetRawAnswer({entry.Raw});
    // All cases share the fixture's record, so the reports of the previous one must go before the
    // emptiness checks.
    FObserved = {};
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    EXPECT_THAT(Download(target).value_or("no failure"), HasSubstr(entry.Error)) << entry.Case;
    EXPECT_EQ(FObserved.Percents.empty(), !entry.Began) << entry.Case;
    EXPECT_TRUE(FObserved.Percents.empty() || FObserved.Percents.back() != 100) << entry.Case;
    // The body of a refused answer, such as "nada", must not end up in the target.
    EXPECT_TRUE(entry.Began || target.data().isEmpty()) << entry.Case;
  }
}

TEST_F(DownloadTest, ACancelledDownloadEndsWithItsFailureAndNeverCompletes) {
  ServeSlowly();
  QBuffer target;
  target.open(QIODevice::WriteOnly);
  // The first piece alone reaches the limit of 4000, so the cancellation falls while most of the
  // file is still to be sent.
  EXPECT_EQ(Download(target, 4000), "O download foi cancelado.");
  EXPECT_LT(target.data().size(), 50000);
  ASSERT_FALSE(FObserved.Percents.empty());
  EXPECT_NE(FObserved.Percents.back(), 100);
  EXPECT_NE(FObserved.Speeds.back(), "Download Completed!");
}

// The window that downloads may close midway: the download ends with its downloader, and
// neither its observers nor its end are told anything afterwards.
TEST_F(DownloadTest, ADownloaderThatGoesEndsItsDownloadAndTellsNoOne) {
  ServeSlowly();
  QBuffer target;
  target.open(QIODevice::WriteOnly);
  bool ended = false;
  {
    TWebSettings settings;
    settings.Timeout = 5s;
    TFileDownloader downloader(target, settings);
    downloader.AddObserver(std::make_shared<TDownloadProgressObserver>(
        [&](int percent) { FObserved.Percents.push_back(percent); }));
    downloader.Get(FServer.Address() + "/pacotes/zezoveduroz.deb",
                   [&](const std::string&) { ended = true; });
    // The first report is the 0 of the beginning, so a second one means that data has started to
    // come in.
    ASSERT_TRUE(vexa::test::ServeUntil([&] { return FObserved.Percents.size() > 1; }));
  }
  // Copied once the downloader is gone; any later report would make the two lists differ.
  const std::vector<int> toldBefore = FObserved.Percents;
  // Time enough for the rest of the answer to have come.
  vexa::test::ServeUntil([] { return false; }, 1500ms);
  EXPECT_FALSE(ended);
  EXPECT_EQ(FObserved.Percents, toldBefore);
  EXPECT_LT(target.data().size(), 50000);
}

TEST(DownloadSpeedObserverTest, ReportsAtMostOnceASecond) {
  // The observer reads this variable as its clock, in milliseconds, so the test needs no real
  // waiting.
  std::int64_t now = 0;
  std::vector<std::string> said;
  TDownloadSpeedObserver observer([&](const std::string& text) { said.push_back(text); },
                                  [&] { return now; });
  observer.OnWorkBegin(-1);
  now = 500;
  observer.OnWork(4096);  // under a second since the start: nothing
  now = 2000;
  observer.OnWork(2 * 1024 * 1024);  // 2 MB in 2 s
  now = 2500;
  // Only 500 ms after the last report, so this one is dropped as well.
  observer.OnWork(3 * 1024 * 1024);
  observer.OnWorkEnd();
  // The speed is the total over the time since the start: 2 MB / 2 s.
  EXPECT_THAT(said, ElementsAre("0 B/s", "1,00 MB/s", "Download Completed!"));
}

}  // namespace
