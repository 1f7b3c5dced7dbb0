#include <QMetaObject>
#include <QtTest>
#include <stdexcept>

#include "app/settings/Config.h"
#include "app/ui/Application.h"
#include "app/ui/Principal.h"
#include "app/ui/Program.h"
#include "platform/Files.h"
#include "support/RecordingDialogs.h"
#include "support/TempFolder.h"

namespace zelvano::ui::test {

class ProgramTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    FFolder.emplace();
    FData.emplace("XDG_DATA_HOME", (FFolder->Path() / "data").string());
    FConfig.emplace("XDG_CONFIG_HOME", (FFolder->Path() / "config").string());
    FDialogs = new TRecordingDialogs;
    TDialogUtils::SetDialogs(std::unique_ptr<IDialogs>(FDialogs));
  }

  void cleanup() {
    TDialogUtils::SetDialogs(nullptr);
    FConfig.reset();
    FData.reset();
    FFolder.reset();
  }

  void StartsWithItsCaptionAndTheDefaultSettings() {
    TFPrincipal window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QStringLiteral("Zelvano TISS"));
    QCOMPARE(LoadConfig().EnabledValidations().size(), std::size_t{133});
    QCoreApplication::processEvents();
    QVERIFY(FDialogs->Shown.isEmpty());
  }

  void DamagedSettingsAreToldOnceAfterShowing() {
    vexa::platform::WriteFileSafely(ConfigFileName(), "{ quebrado");
    TFPrincipal window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(FDialogs->Shown.size(), 1);
    QVERIFY(FDialogs->Shown.front().contains(QStringLiteral("config.json.bak")));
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
  std::optional<vexa::test::TempFolder> FFolder;
  std::optional<vexa::test::ScopedEnv> FData;
  std::optional<vexa::test::ScopedEnv> FConfig;
  TRecordingDialogs* FDialogs = nullptr;
};

}  // namespace zelvano::ui::test

int main(int argc, char** argv) {
  zelvano::ui::TZelvanoApplication application(argc, argv);
  zelvano::ui::ConfigureApplication(application);
  zelvano::ui::test::ProgramTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "ProgramTest.moc"
