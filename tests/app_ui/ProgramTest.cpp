#include <QMetaObject>
#include <QtTest>
#include <stdexcept>

#include "app/settings/Config.h"
#include "app/ui/Application.h"
#include "app/ui/Principal.h"
#include "platform/Files.h"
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
