/*
 * Runs the main window inside the test process, and the built program as a child process, to check
 * how each starts, reports trouble and ends. Tests in the process read what the window said from
 * the dialogs recorded by an environment that is rebuilt around each test. Tests of the child give
 * it folders of its own through environment variables, wait for an unpacked schema as the sign
 * that it is up, then send a signal and read its exit code. That order matters: the signal must
 * find the program already in its event loop.
 */
#include <signal.h>

#include <QMetaObject>
#include <QPlainTextEdit>
#include <QProcess>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "app/settings/Config.h"
#include "app/ui/Application.h"
#include "app/ui/Principal.h"
#include "app/ui/Program.h"
#include "platform/Files.h"
#include "support/StandingFiles.h"
#include "support/TempFolder.h"
#include "support/WindowEnvironment.h"
#include "support/WindowTestClasses.h"

namespace zelvano::ui::test {

class ProgramTest : public QObject {
  Q_OBJECT

 private slots:
  // A fresh environment for each test, so dialogs recorded and files written by one are not seen
  // by the next.
  void init() { FEnvironment.emplace(); }
  void cleanup() { FEnvironment.reset(); }

  void StartsWithItsCaptionAndTheDefaultSettings() {
    TFPrincipal window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QStringLiteral("Zelvano TISS"));
    QCOMPARE(LoadConfig().EnabledValidations().size(), std::size_t{136});
    // Lets events queued during showing run first, so that a message posted for later would be
    // counted below.
    QCoreApplication::processEvents();
    QVERIFY(FEnvironment->Dialogs().Shown.isEmpty());
  }

  void DamagedSettingsAreToldOnceAfterShowing() {
    // Written before the window is made, so that the damaged text is what it finds on starting.
    vexa::platform::WriteFileSafely(ConfigFileName(), "{ quebrado");
    TFPrincipal window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The message comes from the event loop after showing, so the count is polled, not read once.
    QTRY_COMPARE(FEnvironment->Dialogs().Shown.size(), 1);
    QVERIFY(FEnvironment->Dialogs().Shown.front().contains(QStringLiteral("config.json.bak")));
    QVERIFY2(FEnvironment->Dialogs().Shown.front().contains(
                 QStringLiteral("não puderam ser lidas: o texto não está no formato JSON.")),
             qPrintable(FEnvironment->Dialogs().Shown.front()));
    // The += joins the suffix to the file name itself, where / would have made a child path:
    // config.json gives config.json.bak. The damaged bytes must survive there unchanged.
    QCOMPARE(vexa::platform::ReadRegularFile(std::filesystem::path(ConfigFileName()) += ".bak"),
             std::string("{ quebrado"));
  }

  // Asked to end by a signal, the program ends as when its window closes: the private copy of
  // the schemas that it unpacked, its data folder being unwritable, goes with it.
  void EndedBySignalItRemovesItsPrivateSchemaCopy() {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
      const vexa::test::TempFolder folder;
      // A regular file stands where the data path needs a folder, so nothing can be created
      // beneath it, whatever the user's permissions.
      std::ofstream(folder.Path() / "arquivo") << "x";
      const std::filesystem::path temporary = folder.Path() / "tmp";
      std::filesystem::create_directory(temporary);
      QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
      const auto set = [&](const char* name, const std::filesystem::path& path) {
        environment.insert(QString::fromLatin1(name), QString::fromStdString(path.string()));
      };
      set("XDG_DATA_HOME", folder.Path() / "arquivo" / "dados");
      set("XDG_CONFIG_HOME", folder.Path() / "config");
      set("XDG_CACHE_HOME", folder.Path() / "cache");
      set("TMPDIR", temporary);
      environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
      QProcess program;
      program.setProcessEnvironment(environment);
      program.start(QStringLiteral(ZEZ_PROGRAM), {});
      QVERIFY(program.waitForStarted());
      // Lists the folder afresh at each call, as the polling below and the last check need its
      // present state.
      const auto privateCopies = [&] {
        std::vector<std::filesystem::path> copies;
        for (const auto& entry : std::filesystem::directory_iterator(temporary)) {
          if (entry.path().filename().string().starts_with("zezoveduroz-schemas-")) {
            copies.push_back(entry.path());
          }
        }
        return copies;
      };
      // The size is tested first, so front() is never called on an empty list while the copy is
      // still to come.
      QTRY_VERIFY_WITH_TIMEOUT(
          privateCopies().size() == 1 &&
              std::filesystem::exists(privateCopies().front() / "4.01.00" / "tissV4_01_00.xsd"),
          20000);
      QTest::qWait(500);
      ::kill(static_cast<pid_t>(program.processId()), signal);
      QVERIFY(program.waitForFinished(20000));
      QCOMPARE(program.exitStatus(), QProcess::NormalExit);
      // The exit code carries the signal's number: SIGTERM, 15, gives 143; SIGINT, 2, gives 130;
      // SIGHUP, 1, gives 129. A program killed outright by the signal would show as CrashExit
      // above.
      QCOMPARE(program.exitCode(), 128 + signal);
      QVERIFY(privateCopies().empty());
    }
  }

  // The pending crash report is the program's own file: the program starts, and answers, with
  // a FIFO at its name, which no one will ever write.
  void StartsWithAFifoAtTheCrashReportsName() {
    const vexa::test::TempFolder folder;
    const std::filesystem::path data = folder.Path() / "dados" / "MorvessaTISS" / "ZezovedUROZ";
    std::filesystem::create_directories(data);
    // The FIFO must stand there before the program starts; opening one to read normally blocks
    // until a writer comes.
    vexa::test::PutAt(data / "crash-report.txt", vexa::test::TStanding::Fifo, {});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const auto set = [&](const char* name, const std::filesystem::path& path) {
      environment.insert(QString::fromLatin1(name), QString::fromStdString(path.string()));
    };
    set("XDG_DATA_HOME", folder.Path() / "dados");
    set("XDG_CONFIG_HOME", folder.Path() / "config");
    set("XDG_CACHE_HOME", folder.Path() / "cache");
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ZEZ_PROGRAM), {});
    QVERIFY(program.waitForStarted());
    // The window is made (its schemas unpacked) before the report is looked for; a signal then
    // ends the program only from its event loop.
    QTRY_VERIFY_WITH_TIMEOUT(
        std::filesystem::exists(data / "schemas" / "tiss" / "4.01.00" / "tissV4_01_00.xsd"), 20000);
    QTest::qWait(500);
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    // The result is kept because a failed QVERIFY2 leaves the function at once: a program still
    // blocked is killed first.
    const bool ended = program.waitForFinished(20000);
    if (!ended) program.kill();
    QVERIFY2(ended, "the program waits on the FIFO");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 128 + SIGTERM);
  }

  // A link at the crash report's name is not followed: the linked file's lines are not offered
  // as a report, nor is the file changed. A report of the program's own is offered.
  void ALinkAtTheCrashReportsNameOffersNothing() {
    const std::filesystem::path pending = FEnvironment->Folder() / "crash-report.txt";
    const std::filesystem::path usersFile = FEnvironment->Folder() / "do-usuario.txt";
    const std::string usersLines = "exception message : linha do usuário\nsegredo\n";
    TFPrincipal window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QStringList offered;
    // Stands in for the user: notes the report's text, then dismisses the dialog so that nothing
    // waits for input.
    FEnvironment->Dialogs().OnExecute = [&](QDialog& dialog) {
      offered << dialog.findChild<QPlainTextEdit*>(QStringLiteral("memoRelatorio"))->toPlainText();
      dialog.reject();
      return false;
    };
    const auto offer = [&] {
      offered.clear();
      OfferPendingCrashReport(window, pending);
      // Time for an offer made through the event loop to arrive; without it an empty list would
      // prove little.
      QTest::qWait(100);
      return offered;
    };

    vexa::platform::WriteFileSafely(usersFile, usersLines);
    vexa::test::PutAt(pending, vexa::test::TStanding::LinkToFile, usersFile);
    QCOMPARE(offer(), QStringList());
    QCOMPARE(vexa::platform::ReadRegularFile(usersFile), usersLines);
    QVERIFY(std::filesystem::is_symlink(pending));

    // Removes the link, not the file it points to; the same lines then go into a regular file, so
    // only the kind of file differs between the two offers.
    std::filesystem::remove(pending);
    vexa::platform::WriteFileSafely(pending, usersLines);
    const QStringList shown = offer();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.front().contains(QStringLiteral("linha do usuário")), qPrintable(shown.front()));
    QVERIFY2(!std::filesystem::exists(pending), "dismissed once shown");
  }

  void NoExceptionCrossesTheEventLoop() {
    auto* application = static_cast<TZelvanoApplication*>(QCoreApplication::instance());
    QStringList reported;
    application->SetErrorHandler(
        [&](const std::string& message) { reported << QString::fromStdString(message); });
    // Queued, the throw happens while the event loop delivers the call, not inside invokeMethod,
    // where the test itself would receive it.
    QMetaObject::invokeMethod(
        application, [] { throw std::runtime_error("falhou"); }, Qt::QueuedConnection);
    QCoreApplication::processEvents();
    // The handler refers to a local list, so it is taken off before the comparison, which may
    // return early.
    application->SetErrorHandler(nullptr);
    QCOMPARE(reported, QStringList{QStringLiteral("falhou")});
  }

 private:
  std::optional<TWindowEnvironment> FEnvironment;
};

}  // namespace zelvano::ui::test

ZEZ_WINDOW_TEST_CLASS(zelvano::ui::test::ProgramTest);

#include "ProgramTest.moc"
