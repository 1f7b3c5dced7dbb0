#include <signal.h>

#include <QMetaObject>
#include <QProcess>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "app/settings/Config.h"
#include "app/ui/Application.h"
#include "app/ui/Principal.h"
#include "platform/Files.h"
#include "support/TempFolder.h"
#include "support/WindowEnvironment.h"

namespace zelvano::ui::test {

class ProgramTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { FEnvironment.emplace(); }
  void cleanup() { FEnvironment.reset(); }

  void StartsWithItsCaptionAndTheDefaultSettings() {
    TFPrincipal window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QStringLiteral("Zelvano TISS"));
    QCOMPARE(LoadConfig().EnabledValidations().size(), std::size_t{133});
    QCoreApplication::processEvents();
    QVERIFY(FEnvironment->Dialogs().Shown.isEmpty());
  }

  void DamagedSettingsAreToldOnceAfterShowing() {
    vexa::platform::WriteFileSafely(ConfigFileName(), "{ quebrado");
    TFPrincipal window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(FEnvironment->Dialogs().Shown.size(), 1);
    QVERIFY(FEnvironment->Dialogs().Shown.front().contains(QStringLiteral("config.json.bak")));
    QVERIFY2(FEnvironment->Dialogs().Shown.front().contains(
                 QStringLiteral("não puderam ser lidas: o texto não está no formato JSON.")),
             qPrintable(FEnvironment->Dialogs().Shown.front()));
    QCOMPARE(vexa::platform::ReadRegularFile(std::filesystem::path(ConfigFileName()) += ".bak"),
             std::string("{ quebrado"));
  }

  // Asked to end by a signal, the program ends as when its window closes: the private copy of
  // the schemas that it unpacked, its data folder being unwritable, goes with it.
  void EndedBySignalItRemovesItsPrivateSchemaCopy() {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
      const vexa::test::TempFolder folder;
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
      const auto privateCopies = [&] {
        std::vector<std::filesystem::path> copies;
        for (const auto& entry : std::filesystem::directory_iterator(temporary)) {
          if (entry.path().filename().string().starts_with("zezoveduroz-schemas-")) {
            copies.push_back(entry.path());
          }
        }
        return copies;
      };
      QTRY_VERIFY_WITH_TIMEOUT(
          privateCopies().size() == 1 &&
              std::filesystem::exists(privateCopies().front() / "4.01.00" / "tissV4_01_00.xsd"),
          20000);
      QTest::qWait(500);
      ::kill(static_cast<pid_t>(program.processId()), signal);
      QVERIFY(program.waitForFinished(20000));
      QCOMPARE(program.exitStatus(), QProcess::NormalExit);
      QCOMPARE(program.exitCode(), 128 + signal);
      QVERIFY(privateCopies().empty());
    }
  }

  void NoExceptionCrossesTheEventLoop() {
    auto* application = static_cast<TZelvanoApplication*>(QCoreApplication::instance());
    QStringList reported;
    application->SetErrorHandler(
        [&](const std::string& message) { reported << QString::fromStdString(message); });
    QMetaObject::invokeMethod(
        application, [] { throw std::runtime_error("falhou"); }, Qt::QueuedConnection);
    QCoreApplication::processEvents();
    application->SetErrorHandler(nullptr);
    QCOMPARE(reported, QStringList{QStringLiteral("falhou")});
  }

 private:
  std::optional<TWindowEnvironment> FEnvironment;
};

}  // namespace zelvano::ui::test

int RunProgramTests(int argc, char** argv) {
  zelvano::ui::test::ProgramTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "ProgramTest.moc"
