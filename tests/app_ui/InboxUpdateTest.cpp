/*
 * Drives the inbox window, the update window and the main window against local HTTP servers and a
 * throwaway environment whose dialogs are recorded, not shown. Notices go from a JSON fixture into
 * the database and from there to the inbox; packages go from the local server to the cache folder
 * through the update window. The tests press real buttons and keys, then compare widget texts,
 * stored counts, files and the recorded dialogs. Work that finishes later is awaited by pumping
 * the event loop, so a result must be waited for before it is compared.
 */
#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <fstream>
#include <sstream>

#include "app/services/database/DataService.h"
#include "app/services/database/Database.h"
#include "app/services/log/LogManager.h"
#include "app/services/update/Atualizacao.h"
#include "app/services/web/WebServices.h"
#include "app/ui/Principal.h"
#include "app/ui/ProgramServices.h"
#include "app/ui/Services.h"
#include "app/ui/inbox/Mensagens.h"
#include "app/ui/update/Atualizacao.h"
#include "platform/Files.h"
#include "support/StandingFiles.h"
#include "support/WindowEnvironment.h"
#include "support/WindowTestClasses.h"
#include "support/http/LocalHttpServer.h"

namespace zelvano::ui::test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Opened in binary so that line ends and accented bytes reach the parser as stored. A file that
// cannot be opened gives an empty string, which shows up only later, in the caller's comparisons.
std::string FixtureBytes(const std::string& name) {
  std::ifstream file(fs::path(ZEZ_FIXTURES_DIR) / "services" / name, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// The three notices of the fixture, stored unread.
void StoreNotices() {
  // The database is brought up to date before the notices are written into it; the other tests
  // that use real services also call this first.
  TDatabase::Update();
  TDataService::SincronizarMensagens(
      TMensagemService::ParseMensagens(FixtureBytes("mensagens.json"), true), nullptr);
}

// Pumps events between checks, so queued signals, timers and network replies can make the
// condition true. The condition is tested before the clock, so one that already holds returns at
// once. After 10 s the result is false, hence the QVERIFY around the calls.
bool WaitUntil(const std::function<bool()>& condition) {
  const auto until = std::chrono::steady_clock::now() + 10s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// Searches the whole tree below the parent by object name and type. No match gives null, and the
// callers use the pointer directly, so a widget renamed in a window must be renamed in these tests
// too.
template <class T>
T* Child(QObject& parent, const char* name) {
  return parent.findChild<T*>(QString::fromLatin1(name));
}

// Records what the main window asks of the inbox.
class TInboxServices : public IProgramServices {
 public:
  // Keeps the callbacks the main window hands over, so that the test can call them itself at a
  // chosen moment.
  void StartInbox(TInboxView view) override { View = std::move(view); }
  int QtdMensagensNaoLidas() override { return NaoLidas; }
  // Calls closed at once, as if the user had opened the inbox and shut it again, so the main
  // window's follow-up runs inside the same trigger.
  void AbrirMensagens(QWidget*, std::function<void()> closed) override {
    ++Aberturas;
    closed();
  }

  TInboxView View;
  // The count the main window will read at its next refresh; changing it alone alters nothing on
  // screen.
  int NaoLidas = 0;
  int Aberturas = 0;
};

// QtTest runs the private slots in the order of declaration, with init before and cleanup after
// each test. The environment is new for each test, but FServer lives as long as the object: a test
// must set the answer it needs and not count on a default.
class InboxUpdateTest : public QObject {
  Q_OBJECT

 private slots:
  // The dialogs pointer is taken only after the emplace, because it belongs to the environment
  // just built.
  void init() {
    FEnvironment.emplace();
    FDialogs = &FEnvironment->Dialogs();
    SetWebSettingsSource(nullptr);
  }

  // Some sources capture a test's local server by reference, so they must not outlive the test.
  // Clearing here also covers a failed QCOMPARE, which returns from the test early.
  void cleanup() {
    SetWebSettingsSource(nullptr);
    FEnvironment.reset();
  }

  void TheInboxListsTheNewestFirstAndSetsTheShownOneRead() {
    StoreNotices();
    TFMensagens window;
    window.show();
    QStringList ids;
    for (const TMensagem& mensagem : window.Mensagens())
      ids << QString::fromStdString(mensagem.FId);
    // Newest first is not the order of the ids: n-03 stands between n-02 and n-01.
    QCOMPARE(ids, (QStringList{"n-02", "n-03", "n-01"}));
    QCOMPARE(window.windowTitle(), QStringLiteral("Nova versão 4.22.0 - Mensagem"));
    QCOMPARE(Child<QLabel>(window, "lbDataHora")->text(), QStringLiteral("10/12/2026 14:30"));
    // Three notices were stored unread; showing the window displayed the first and set it read, so
    // 3 - 1 = 2.
    QCOMPARE(TDataService::QtdMensagensNaoLidas(), 2);
    auto* grid = Child<QTableWidget>(window, "gridMensagens");
    // Bold marks an unread row: row 0 has just been read, row 1 not yet.
    QVERIFY(!grid->item(0, 1)->font().bold());
    QVERIFY(grid->item(1, 1)->font().bold());

    // An HTML body is shown as its text, never rendered.
    auto* body = Child<QTextBrowser>(window, "memoConteudo");
    QCOMPARE(body->toPlainText(), QStringLiteral("<p>Versão <b>4.22.0</b> disponível.</p>"));
    auto* link = Child<QPushButton>(window, "btnLink");
    QVERIFY(Child<QWidget>(window, "painelLink")->isVisible());
    QCOMPARE(link->text(), QStringLiteral("Saiba mais..."));
    link->click();
    QCOMPARE(FDialogs->Opened, (QStringList{"https://www.example.com/download/"}));

    // Moving to row 1 displays n-03 and so reads it as well, taking the count from 2 to 1.
    grid->setCurrentCell(1, 1);
    QCOMPARE(TDataService::QtdMensagensNaoLidas(), 1);
    QCOMPARE(link->text(), QStringLiteral("Inscrever-se"));
    // RTF source is likewise shown as it stands, control word and braces included.
    QCOMPARE(body->toPlainText(), QStringLiteral("{\\rtf1 Inscrições abertas}"));
    link->click();  // javascript: is not opened
    // Still the one address from the first notice; the refused one goes into a message that quotes
    // it, so the user sees what was not opened.
    QCOMPARE(FDialogs->Opened.size(), 1);
    QCOMPARE(FDialogs->Shown.size(), 1);
    QVERIFY(FDialogs->Shown.front().contains(QStringLiteral("javascript:alert(1)")));

    // An address in a text body is a link; another scheme is refused the same way.
    grid->setCurrentCell(2, 1);
    QVERIFY(!Child<QWidget>(window, "painelLink")->isVisible());
    QVERIFY(
        body->toHtml().contains(QStringLiteral("href=\"https://status.example.com/manutencao\"")));
    // The signal is emitted by hand, which reaches the window's handler without having to find the
    // link's position in the text.
    emit body->anchorClicked(QUrl(QStringLiteral("https://status.example.com/manutencao")));
    emit body->anchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
    QCOMPARE(FDialogs->Opened.last(), QStringLiteral("https://status.example.com/manutencao"));
    // Two opened: the button's address and the https link. Two messages: the javascript: and the
    // file: refusals.
    QCOMPARE(FDialogs->Opened.size(), 2);
    QCOMPARE(FDialogs->Shown.size(), 2);
  }

  // Opening the inbox shows its first notice once, and the usage log reads it once.
  void OpeningTheInboxLogsOneReading() {
    StoreNotices();
    vexa::test::TLocalHttpServer api;
    // The source holds a reference to api, which is declared first and stays alive until the test
    // returns.
    SetWebSettingsSource([&] {
      TWebSettings settings;
      settings.ApiEndpoint = api.Address();
      settings.Timeout = 5s;
      return settings;
    });
    {
      // The inner block destroys the window before the requests are counted, so a reading logged
      // on closing would be counted too.
      TFMensagens window;
      window.show();
    }
    // Log requests are sent in the background. Counting before none is in progress could miss one,
    // and leaving the test would take the server away from it.
    QVERIFY(QTest::qWaitFor([] { return TLogManager::EmCurso() == 0; }, 10000));
    int readings = 0;
    for (const auto& request : api.Requests()) {
      // Requests are picked by their body, so others that reach the same server do not disturb the
      // count.
      if (request.Body.find("\"LEITURA\"") != std::string::npos) ++readings;
    }
    QCOMPARE(readings, 1);
  }

  void ClosingAtOnceLeavesTheOthersUnreadAndAnEmptyInboxHasNoPanel() {
    StoreNotices();
    {
      TFMensagens window;
      window.show();
      QTest::keyClick(&window, Qt::Key_Escape);
      QVERIFY(!window.isVisible());
    }
    // Only the notice shown on opening was read, 3 - 1 = 2; Escape leaves the rest alone.
    QCOMPARE(TDataService::QtdMensagensNaoLidas(), 2);

    // Replacing the environment in mid-test gives an empty database, so Update has to run again
    // before a window is opened on it.
    FEnvironment.emplace();  // a user without notices
    TDatabase::Update();
    TFMensagens empty;
    empty.show();
    auto* grid = Child<QTableWidget>(empty, "gridMensagens");
    QVERIFY(!Child<QWidget>(empty, "painelMensagem")->isVisible());
    // Without the message panel the window shrinks to the grid's minimum height plus a fixed 70.
    QCOMPARE(empty.height(), grid->minimumHeight() + 70);
    QCOMPARE(empty.windowTitle(), QStringLiteral("Mensagens"));
  }

  void EnterMovesTheFocusAsTab() {
    StoreNotices();
    TFMensagens window;
    window.show();
    QApplication::setActiveWindow(&window);
    auto* grid = Child<QTableWidget>(window, "gridMensagens");
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
    QVERIFY(window.focusWidget() != grid);
    // In a dialog Return can press a default button; here it must only move the focus and leave
    // the window open.
    QVERIFY(window.isVisible());
  }

  void TheMainWindowShowsTheCounterAndOpensTheInbox() {
    // The test keeps its own share of the services, so it can change the count while the window
    // uses them.
    auto services = std::make_shared<TInboxServices>();
    services->NaoLidas = 2;
    TFPrincipal window(services);
    window.show();
    QCOMPARE(window.Mensagens()->text(), QStringLiteral("2 mensagens não lidas"));
    QVERIFY(services->View.Context == &window);
    services->NaoLidas = 1;
    services->View.NotificarNovasMensagens(1);  // no tray on this platform: only the counter
    QVERIFY(!window.TrayIconNovaMensagem()->isVisible());
    services->View.AtualizarContadorMensagens();
    QCOMPARE(window.Mensagens()->text(), QStringLiteral("1 mensagem não lida"));
    services->NaoLidas = 0;
    // The trigger runs AbrirMensagens, whose immediate closed() makes the window read the count
    // again; at 0 the text becomes empty instead of "0 mensagens".
    window.Mensagens()->trigger();
    QCOMPARE(services->Aberturas, 1);
    QCOMPARE(window.Mensagens()->text(), QString());
  }

  void TheUpdateWindowShowsTheNewsAndDownloadsThePackageWhole() {
    const std::string package(70000, 'p');
    FServer.SetAnswer(200, package);
    bool closed = false;
    TAtualizacao check;
    TFAtualizacao window(Versions(false), check, [&] { closed = true; });
    window.show();
    QCOMPARE(window.CurrentPage(), QStringLiteral("nova_versao"));
    QCOMPARE(Child<QLabel>(window, "lb_nova_versao1")->text(),
             QStringLiteral("A versão 4.22.0 está agora disponível (você tem a versão 4.21.0)."));
    // News items are split at the bar: "Nova tela|Correções" gives two indented lines, the first
    // ending in a semicolon and the last in a full stop. 4.21.1 has no news, so only its heading
    // appears.
    QCOMPARE(Child<QPlainTextEdit>(window, "memo_notas")->toPlainText(),
             QStringLiteral("Versão 4.22.0 lançada em 01/02/2027:\n   Nova tela;\n   Correções.\n"
                            "Versão 4.21.1 lançada em 10/12/2026:"));
    QVERIFY(Child<QPushButton>(window, "btnLembrarMaisTarde")->isVisible());

    Child<QPushButton>(window, "btnBaixarInstalar")->click();
    // The download runs on a worker: the window keeps serving its events meanwhile.
    QVERIFY(WaitUntil([&] { return window.CurrentPage() == QStringLiteral("concluido"); }));
    QCOMPARE(Child<QLabel>(window, "lbConcluido1")->text(), QStringLiteral("Download concluído!"));
    const fs::path file = TAtualizacao::CacheDirectory() / "zezoveduroz_4.22.0_amd64.deb";
    QCOMPARE(window.DownloadedFile().toStdString(), file.string());
    // The path must begin with the test environment's own cache folder, so the download does not
    // land in the cache of whoever runs the tests.
    QVERIFY(file.string().find((FEnvironment->Folder() / "cache").string()) == 0);
    QCOMPARE(fs::file_size(file), package.size());
    // Finishing the download already opens the folder once; confirming the installation below
    // opens the same one again, which makes two.
    QCOMPARE(FDialogs->Opened,
             QStringList{QUrl::fromLocalFile(
                             QString::fromStdString(TAtualizacao::CacheDirectory().string()))
                             .toString()});
    // front() is the earliest request recorded, and no test declared above asks FServer for
    // anything. One added above that does could change what is found here.
    QCOMPARE(FServer.Requests().front().Target,
             std::string("/pacotes/zezoveduroz_4.22.0_amd64.deb"));

    // Return presses the page's button; the question says where the package is and who
    // installs it, and the package's folder is opened for the system's installer.
    FDialogs->YesNoAnswer = true;
    QTest::keyClick(&window, Qt::Key_Return);
    QCOMPARE(FDialogs->Asked, QStringList{"Confirmação"});
    QVERIFY2(FDialogs->Questions.front().contains(QString::fromStdString(file.string())) &&
                 FDialogs->Questions.front().contains(QStringLiteral("instalador do sistema")),
             qPrintable(FDialogs->Questions.front()));
    QCOMPARE(FDialogs->Opened.size(), 2);
    QCOMPARE(FDialogs->Opened.back(), FDialogs->Opened.front());
    QVERIFY(closed);
    QVERIFY(!window.isVisible());
  }

  // The package is the program's own file: what stands at its name (a link to a file of the
  // user's or to none, a FIFO, a folder with files) stays as it is, never replaced nor written
  // through, and the package takes the next name, which the window names.
  void WhatStandsAtThePackagesNameStaysAndThePackageTakesTheNext() {
    const std::string package(70000, 'p');
    const fs::path file = TAtualizacao::CacheDirectory() / "zezoveduroz_4.22.0_amd64.deb";
    const fs::path next = TAtualizacao::CacheDirectory() / "zezoveduroz_4.22.0_amd64-2.deb";
    const fs::path usersFile = FEnvironment->Folder() / "do-usuario.txt";
    for (const auto standing : vexa::test::kEveryStanding) {
      // Only a link to a file gets the user's file as its target. The other cases get the path
      // "nenhum", which is not created, so a link to it leads nowhere.
      const fs::path linked = standing == vexa::test::TStanding::LinkToFile
                                  ? usersFile
                                  : FEnvironment->Folder() / "nenhum";
      fs::create_directories(file.parent_path());
      // Each round starts afresh. remove_all is needed because the previous round may have left a
      // folder with files, and on a link it removes the link, not its target. The "-2" package
      // must go too, or its name would already be taken.
      fs::remove_all(file);
      fs::remove(next);
      vexa::platform::WriteFileSafely(usersFile, "do usuário\n");
      vexa::test::PutAt(file, standing, linked);
      FServer.SetAnswer(200, package);
      TAtualizacao check;
      TFAtualizacao window(Versions(false), check, [] {});
      window.show();
      Child<QPushButton>(window, "btnBaixarInstalar")->click();
      QVERIFY(WaitUntil([&] { return window.CurrentPage() == QStringLiteral("concluido"); }));
      // The name of the case is the failure message, since the loop would otherwise not tell which
      // round failed.
      QVERIFY2(vexa::test::StandsAsPut(file, standing, linked), vexa::test::NameOf(standing));
      QCOMPARE(window.DownloadedFile().toStdString(), next.string());
      QCOMPARE(vexa::platform::ReadRegularFile(next), package);
      QCOMPARE(vexa::platform::ReadRegularFile(usersFile), std::string("do usuário\n"));
      // Had the download written through the dangling link, its target would now exist.
      QVERIFY(!fs::exists(FEnvironment->Folder() / "nenhum"));
    }
  }

  void AFailedDownloadShowsTheErrorPageAndLeavesNoFile() {
    FServer.SetAnswer(404, "nada");
    TAtualizacao check;
    TFAtualizacao window(Versions(false), check, [] {});
    window.show();
    Child<QPushButton>(window, "btnBaixarInstalar")->click();
    QVERIFY(WaitUntil([&] { return window.CurrentPage() == QStringLiteral("erro"); }));
    QCOMPARE(Child<QLabel>(window, "lbErro")->text(),
             QStringLiteral("O servidor respondeu com o código 404 (Answer)."));
    // is_empty throws for a missing folder, so this asks both that the cache folder exists and
    // that no partial file is left in it.
    QVERIFY(fs::is_empty(TAtualizacao::CacheDirectory()));

    // Tentar novamente checks the site again: nothing newer there now.
    UseSite(FServer.Address());
    FServer.SetAnswer(200, "[4.21.0]\r\n");
    Child<QPushButton>(window, "btnTentarNovamente")->click();
    QVERIFY(WaitUntil([&] { return window.CurrentPage() == QStringLiteral("concluido"); }));
    QCOMPARE(Child<QLabel>(window, "lbConcluido2")->text(),
             QStringLiteral("Versão 4.21.0 é a mais recente disponível."));
    // The final page also serves when there is nothing to update; with no package downloaded, the
    // install button has to stay hidden.
    QVERIFY(!Child<QPushButton>(window, "btnInstalar")->isVisible());
  }

  // "Cancelar o download [ESC]" stops the transfer, drops the partial file and closes.
  void EscDuringTheDownloadCancelsItAndCloses() {
    // The announced length matches the three pieces, 10000 + 40000 + 40000 = 90000, so the reply
    // is well formed and merely slow.
    const std::string head =
        "HTTP/1.1 200 OK\r\nContent-Length: 90000\r\nConnection: close\r\n\r\n";
    FServer.SetRawAnswer(
        {head + std::string(10000, 'p'), std::string(40000, 'p'), std::string(40000, 'p')}, 400ms);
    TAtualizacao check;
    TFAtualizacao window(Versions(false), check, [] {});
    window.show();
    QString pageWhenCancelled;
    // Armed before the click and due at 200 ms, ahead of the 400 ms pacing of the reply, so Escape
    // arrives with the transfer unfinished. The page is noted first, to prove that a running
    // download was cancelled and not the news page closed.
    QTimer::singleShot(200ms, &window, [&] {
      pageWhenCancelled = window.CurrentPage();
      QTest::keyClick(&window, Qt::Key_Escape);
    });
    Child<QPushButton>(window, "btnBaixarInstalar")->click();
    QVERIFY(WaitUntil([&] { return !window.isVisible(); }));
    QCOMPARE(pageWhenCancelled, QStringLiteral("baixando"));
    QVERIFY(window.DownloadedFile().isEmpty());
    QVERIFY(fs::is_empty(TAtualizacao::CacheDirectory()));
  }

  // Escape asks a question on a mandatory version. Yes keeps the window for updating and does not
  // call the close callback; No hides it and calls the callback once. Two Escapes therefore make
  // two questions.
  void AMandatoryVersionLeavesUpdatingOrLeaving() {
    int closes = 0;
    TAtualizacao check;
    TFAtualizacao window(Versions(true), check, [&] { ++closes; });
    window.show();
    QVERIFY(!Child<QPushButton>(window, "btnLembrarMaisTarde")->isVisible());
    FDialogs->YesNoAnswer = true;  // update now: the window stays
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(window.isVisible());
    QCOMPARE(closes, 0);
    FDialogs->YesNoAnswer = false;  // leave: through the main window's close road
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    QCOMPARE(closes, 1);
    QCOMPARE(FDialogs->Asked.size(), 2);
  }

  // With local servers as the service and the site, the program syncs the notices at start,
  // shows the count and the inbox, and an update goes from the news to a complete download.
  void TheProgramSyncsAtStartAndUpdatesFromTheSite() {
    vexa::test::TLocalHttpServer api;
    api.SetAnswer(200, FixtureBytes("mensagens.json"));
    vexa::test::TLocalHttpServer site;
    // The site only describes the version; its download line points to FServer, so the check, the
    // package and the notices come from three separate servers.
    site.SetAnswer(
        200, "[4.22.0]\r\ndata=01/02/2027\r\nnovidades=Nova tela\r\ndownload=" + FServer.Address() +
                 "/pacotes/zezoveduroz_4.22.0_amd64.deb\r\n" + "[4.21.0]\r\n");
    FServer.SetAnswer(200, std::string(30000, 'p'));
    SetWebSettingsSource([&] {
      TWebSettings settings;
      settings.ApiEndpoint = api.Address();
      settings.WebSite = site.Address();
      settings.Timeout = 5s;
      return settings;
    });
    TDatabase::Update();
    QStringList pages;
    // Stands in for a dialog's modal run: shows it, does what a user would do and returns. The
    // update window adds three entries (page before, page after, file size) and the inbox one,
    // which explains the sizes 3 and 4 awaited below.
    FDialogs->OnExecute = [&](QDialog& dialog) {
      dialog.show();
      if (auto* inbox = qobject_cast<TFMensagens*>(&dialog)) {
        pages << QStringLiteral("mensagens:%1").arg(inbox->Mensagens().size());
      } else if (auto* update = qobject_cast<TFAtualizacao*>(&dialog)) {
        pages << update->CurrentPage();
        Child<QPushButton>(*update, "btnBaixarInstalar")->click();
        // The result is not checked here: after a timeout the page noted next would not be
        // "concluido", and the comparison of pages would fail.
        WaitUntil([&] { return !update->DownloadedFile().isEmpty(); });
        pages << update->CurrentPage();
        QFile downloaded(update->DownloadedFile());
        pages << QString::number(downloaded.size());
      }
      return true;
    };
    {
      TFPrincipal window(std::make_shared<TProgramServices>());
      window.show();
      QVERIFY(WaitUntil(
          [&] { return window.Mensagens()->text() == QStringLiteral("3 mensagens não lidas"); }));
      QVERIFY(WaitUntil([&] { return pages.size() == 3; }));
      QCOMPARE(pages, (QStringList{"nova_versao", "concluido", "30000"}));
      window.Mensagens()->trigger();
      QVERIFY(WaitUntil([&] { return pages.size() == 4; }));
      QCOMPARE(pages.last(), QStringLiteral("mensagens:3"));
      // The inbox showed its first notice while it was open, so the count falls from 3 to 2.
      QCOMPARE(window.Mensagens()->text(), QStringLiteral("2 mensagens não lidas"));
    }
    // The local servers go away when the test returns, so log requests still in progress are
    // awaited first.
    QVERIFY(QTest::qWaitFor([] { return TLogManager::EmCurso() == 0; }, 5000));
  }

  // With no site and no service configured (the default), the manual update check and the
  // inbox say so instead of doing nothing.
  void WithoutAServiceTheUpdateCheckAndTheInboxSaySo() {
    TDatabase::Update();
    // With the inline executor the messages are compared right after the triggers, without
    // waiting.
    TFPrincipal window(std::make_shared<TProgramServices>(),
                       std::make_shared<vexa::platform::TInlineExecutor>());
    window.show();
    window.findChild<QAction*>(QStringLiteral("verifiquesehatualizaes1"))->trigger();
    window.Mensagens()->trigger();
    QCOMPARE(FDialogs->Shown,
             (QStringList{QStringLiteral("Informação: Nenhum site do fabricante está configurado: "
                                         "não há como verificar se há atualizações."),
                          QStringLiteral("Informação: Nenhum serviço de mensagens está "
                                         "configurado: não há mensagens a receber.")}));
    QVERIFY(FDialogs->Executed.isEmpty());
  }

  // Leaving on a mandatory version closes through the main window: its save question comes,
  // and Cancelar keeps the program and the unsaved file.
  void LeavingForAnUpdateAsksAboutUnsavedFiles() {
    FServer.SetAnswer(200, "[4.22.0]\r\nmandatory=1\r\n[4.21.0]\r\n");
    UseSite(FServer.Address());
    bool answered = false;
    // Escape on the mandatory update brings its question, and No chooses to leave. Returning false
    // then ends the dialog as not accepted.
    FDialogs->OnExecute = [&](QDialog& dialog) {
      dialog.show();
      FDialogs->YesNoAnswer = false;
      QTest::keyClick(&dialog, Qt::Key_Escape);
      answered = true;
      return false;
    };
    FDialogs->SaveAnswer = TSaveAnswer::Cancelar;
    TFPrincipal window(std::make_shared<TProgramServices>(),
                       std::make_shared<vexa::platform::TInlineExecutor>());
    const fs::path file = FEnvironment->Folder() / "curto.xml";
    vexa::platform::WriteFileSafely(file, "<a><b>x</b><c/></a>");  // opens modified
    window.AbrirArquivos({QString::fromStdString(file.string())});
    window.show();
    // The handler's end is not enough: the save question comes only after the update dialog has
    // returned, so both questions are awaited.
    QVERIFY(WaitUntil([&] { return answered && FDialogs->Asked.size() == 2; }));
    QCOMPARE(FDialogs->Executed, QStringList{"Atualização do Zelvano TISS"});
    QCOMPARE(FDialogs->Asked,
             (QStringList{"Confirmação", QStringLiteral("Salvar arquivo \"curto.xml\"?")}));
    QVERIFY(window.isVisible());
    QCOMPARE(window.Editores().size(), 1);
  }

 private:
  // Newest first, as the window's title line and notes expect. Only 4.22.0 has news and a package;
  // the address is read from FServer at the call, since it belongs to the running server.
  TVersionList Versions(bool mandatory) const {
    return {{"4.22.0", "01/02/2027", "Nova tela|Correções",
             FServer.Address() + "/pacotes/zezoveduroz_4.22.0_amd64.deb", mandatory},
            {"4.21.1", "10/12/2026", "", "", false}};
  }

  // The site is captured by value because the source is called long after this function has
  // returned. No service endpoint is set, so only the site is configured.
  static void UseSite(std::string site) {
    SetWebSettingsSource([site] {
      TWebSettings settings;
      settings.WebSite = site;
      settings.Timeout = 5s;
      return settings;
    });
  }

  // Optional so that a test can drop one environment and build the next in the same object.
  std::optional<TWindowEnvironment> FEnvironment;
  // Belongs to FEnvironment and is valid only as long as that environment.
  TRecordingDialogs* FDialogs = nullptr;
  vexa::test::TLocalHttpServer FServer;
};

}  // namespace zelvano::ui::test

// Placed outside the namespace, hence the full name. The .moc include below is needed because a
// class with Q_OBJECT is defined in a .cpp file.
ZEZ_WINDOW_TEST_CLASS(zelvano::ui::test::InboxUpdateTest);

#include "InboxUpdateTest.moc"
