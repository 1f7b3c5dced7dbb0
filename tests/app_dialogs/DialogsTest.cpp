/*
 * Drives the settings and crash report dialogs and the main window as a user would, then checks
 * what they leave behind in the configuration, the ini file, the report file, the database and the
 * network. The test classes share a base that gives each test its own data and config folders and
 * replaces the message boxes with a recorder, so that a test can read what was shown and choose
 * the answers. Work started in the background has to be waited for before its result is read or
 * its folder removed. main() sets up a private home and the application first, then runs the
 * classes one after the other.
 */
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QThreadPool>
#include <QTreeWidget>
#include <QtTest>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

#include "app/services/BackgroundServices.h"
#include "app/services/database/DataService.h"
#include "app/services/database/Database.h"
#include "app/services/log/LogManager.h"
#include "app/services/web/WebSettings.h"
#include "app/settings/Config.h"
#include "app/settings/ConfigIni.h"
#include "app/ui/Application.h"
#include "app/ui/ConfiguracaoValidacoes.h"
#include "app/ui/CrashReportDialog.h"
#include "app/ui/DialogUtils.h"
#include "app/ui/Principal.h"
#include "app/ui/Program.h"
#include "app/ui/ProgramServices.h"
#include "app/ui/ProxySettingsDialog.h"
#include "app_ui/support/RecordingDialogs.h"
#include "platform/Executor.h"
#include "platform/Files.h"
#include "support/QtStateInHome.h"
#include "support/TempFolder.h"
#include "support/http/LocalHttpServer.h"

namespace zelvano::ui::test {

using TLogEntry = std::pair<bool, std::string>;
using TLog = std::vector<TLogEntry>;

// r: R (group) with A (required), G (group with X and Y, required) and B; q: Q (required
// group) with QA.
std::vector<TValidationNode> SampleRules() {
  // A node is written as key, shown name, required flag and children. The configuration holds
  // keys, while the message boxes use names.
  return {
      {"r",
       "R",
       false,
       {{"r.a", "A", true, {}},
        {"r.g", "G", false, {{"r.g.x", "X", false, {}}, {"r.g.y", "Y", true, {}}}},
        {"r.b", "B", false, {}}}},
      {"q", "Q", true, {{"q.a", "QA", false, {}}}},
  };
}

// The keys in pre-order, groups included. This order fixes the place of each letter in States()
// and so in every expected string; the list also serves as a configuration with everything
// enabled.
const std::vector<std::string> kAllKeys{"r", "r.a", "r.g", "r.g.x", "r.g.y", "r.b", "q", "q.a"};

// Packs the check states into one letter per key: C checked, U unchecked, P partly. "PUPUCUPU"
// thus reads r partly, A off, G partly, X off, Y on, B off, q partly, QA off.
QString States(const TFConfiguracaoValidacoes& dialog) {
  QString states;
  for (const std::string& key : kAllKeys) {
    const Qt::CheckState state = dialog.NodeOf(key)->checkState(0);
    states += state == Qt::Checked ? 'C' : state == Qt::Unchecked ? 'U' : 'P';
  }
  return states;
}

// The settings in a fresh data and config folder for every test; the boxes are recorded and
// no web settings are left behind.
class DialogsTestBase : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before every test function and again for every data row, so no row sees the
  // settings of the one before. The folder comes first because both variables point into it.
  void init() {
    FFolder.emplace();
    FData.emplace("XDG_DATA_HOME", (FFolder->Path() / "data").string());
    FConfig.emplace("XDG_CONFIG_HOME", (FFolder->Path() / "config").string());
    FDialogs = new TRecordingDialogs;
    // The recorder is handed over here and FDialogs only looks at it, so the pointer must not be
    // used once cleanup() has replaced the dialogs.
    TDialogUtils::SetDialogs(std::unique_ptr<IDialogs>(FDialogs));
  }
  void cleanup() {
    // The sources that tests install capture servers living on the test's own stack, which are
    // gone by now; one left in place would be called with dangling references.
    SetWebSettingsSource(nullptr);
    TDialogUtils::SetDialogs(nullptr);
    // The database's worker and the jobs left on the thread pool write into the data folder
    // from their own threads: waited for before the folder goes.
    QThreadPool::globalInstance()->waitForDone(30000);
    TDataService::AguardarGravacoes(std::chrono::seconds(30));
    // Taken down in the reverse order of init(): the folder goes last, after the variables that
    // point into it.
    FConfig.reset();
    FData.reset();
    FFolder.reset();
  }

 protected:
  // Held as optionals so that init() and cleanup() can build and destroy them around every test,
  // while the test object itself lives through the whole class.
  std::optional<vexa::test::TempFolder> FFolder;
  std::optional<vexa::test::ScopedEnv> FData;
  std::optional<vexa::test::ScopedEnv> FConfig;
  TRecordingDialogs* FDialogs = nullptr;
};

class ValidationSettingsTest : public DialogsTestBase {
  Q_OBJECT

 private slots:
  // Only the leaves in the configuration count, and the state of a group follows from them. With Y
  // alone enabled, G and R are partly checked. A required group never shows as off: q is P even
  // when QA is not enabled.
  void TheTreeShowsTheEnabledKeys_data() {
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QString>("states");  // r r.a r.g r.g.x r.g.y r.b q q.a
    QTest::newRow("all") << QStringList{"r.a", "r.g.x", "r.g.y", "r.b", "q.a"} << "CCCCCCCC";
    QTest::newRow("none: a required group shows partly") << QStringList{} << "UUUUUUPU";
    QTest::newRow("one leaf") << QStringList{"r.g.y"} << "PUPUCUPU";
    // The groups are listed but no leaf is, and the result is the same as for an empty list.
    QTest::newRow("group keys decide nothing") << QStringList{"r", "r.g", "q"} << "UUUUUUPU";
  }
  void TheTreeShowsTheEnabledKeys() {
    QFETCH(QStringList, enabled);
    QFETCH(QString, states);
    TConfig config;
    for (const QString& key : enabled) config.EnabledValidations().push_back(key.toStdString());
    TFConfiguracaoValidacoes dialog(config, "", nullptr, SampleRules());
    dialog.show();
    QCOMPARE(States(dialog), states);
    // Filling the tree sets check states as well, and that must not count as a change by the user.
    QVERIFY(!dialog.ConfiguracaoAlterada());
  }

  // A click: the node, its descendants in pre-order, the composites below it, its ancestors;
  // every change through the veto and the key list, in that order.
  void AClickCascadesWithTheVeto_data() {
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QString>("click");
    QTest::addColumn<QString>("states");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<int>("boxes");
    const QStringList all{"r", "r.a", "r.g", "r.g.x", "r.g.y", "r.b", "q", "q.a"};
    // The log follows the cascade: r goes off, A refuses with a box, G and X go off, Y refuses
    // with a second box, B goes off. Then G is switched on again because Y is still on. R itself
    // stays U in this dialog, although A remains checked.
    QTest::newRow("a group with required rules")
        << all << "r"
        << "UCPUCUCC" << QStringList{"-r", "-r.g", "-r.g.x", "-r.b", "+r.g"} << 2;
    // The ancestors G and R turn partly checked, but only the leaf is logged: a group that still
    // has rules on is not switched off.
    QTest::newRow("a leaf") << all << "r.g.x"
                            << "PCPUCCCC" << QStringList{"-r.g.x"} << 0;
    // Being required, q falls back to partly checked and not to unchecked, and no box is shown
    // since the leaf itself may go.
    QTest::newRow("the last leaf of a required group") << all << "q.a"
                                                       << "CCCCCCPU" << QStringList{"-q.a"} << 0;
    // The veto on the clicked node stops the whole cascade: QA is not required, yet it stays on
    // and nothing is logged.
    QTest::newRow("a required group") << all << "q"
                                      << "CCCCCCCC" << QStringList{} << 1;
    QTest::newRow("a required leaf") << all << "r.a"
                                     << "CCCCCCCC" << QStringList{} << 1;
    QTest::newRow("checking a group")
        << QStringList{} << "r"
        << "CCCCCCPU" << QStringList{"+r", "+r.a", "+r.g", "+r.g.x", "+r.g.y", "+r.b"} << 0;
    // A click on a partly checked group switches it on, not off. Y was enabled already, so it is
    // missing from the log, which lists G and X only.
    QTest::newRow("a partial group asks to check")
        << QStringList{"r.g.y"} << "r.g"
        << "PUCCCUPU" << QStringList{"+r.g", "+r.g.x"} << 0;
  }
  void AClickCascadesWithTheVeto() {
    QFETCH(QStringList, enabled);
    QFETCH(QString, click);
    QFETCH(QString, states);
    QFETCH(QStringList, log);
    QFETCH(int, boxes);
    TConfig config;
    for (const QString& key : enabled) config.EnabledValidations().push_back(key.toStdString());
    TFConfiguracaoValidacoes dialog(config, "", nullptr, SampleRules());
    QStringList logged;
    // The sign tells on from off, and the callback receives the key, not the shown name. A refused
    // change does not get here, which is why boxes are counted apart.
    dialog.SetLogValidacao([&](bool ativada, const std::string& name) {
      logged << (ativada ? "+" : "-") + QString::fromStdString(name);
    });
    dialog.show();
    dialog.ClickNode(dialog.NodeOf(click.toStdString()));
    QCOMPARE(States(dialog), states);
    QCOMPARE(logged, log);
    QCOMPARE(FDialogs->Shown.size(), boxes);
    // The dialog counts as altered exactly when something was logged, so a click that was refused
    // outright leaves it unaltered.
    QCOMPARE(dialog.ConfiguracaoAlterada(), !log.isEmpty());
  }

  // A click on a rule's name selects it; only its check box, or Space, switches it.
  void OnlyTheCheckBoxOrSpaceSwitchesARule() {
    TConfig config;
    config.EnabledValidations() = kAllKeys;
    TFConfiguracaoValidacoes dialog(config, "", nullptr, SampleRules());
    dialog.SetLogValidacao(nullptr);
    dialog.show();
    // The clicks below go to real positions in the tree, which exist only after the window has
    // been laid out and shown.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTreeWidgetItem* node = dialog.NodeOf("r.g.x");
    auto* tree = dialog.findChild<QTreeWidget*>(QStringLiteral("cktreeValidations"));
    // X sits two levels down. An item in a collapsed group or outside the viewport has no usable
    // rectangle, so the tree is opened and scrolled before the rectangles are taken.
    tree->expandAll();
    tree->scrollToItem(node);
    const QRect box = dialog.CheckBoxOf(node);
    const QRect row = tree->visualItemRect(node);
    // A point 40 pixels to the right of the box falls on the name: the row becomes current and its
    // state stays as it was.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      QPoint(box.right() + 40, row.center().y()));
    QCOMPARE(node->checkState(0), Qt::Checked);
    QCOMPARE(tree->currentItem(), node);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.center());
    QCOMPARE(node->checkState(0), Qt::Unchecked);
    dialog.activateWindow();
    tree->setFocus();
    // Space acts on the current item, which the first click made X; the second click had switched
    // it off, so this one turns it on again.
    QTest::keyClick(tree, Qt::Key_Space);
    QCOMPARE(node->checkState(0), Qt::Checked);
  }

  void TheVetoNamesTheRuleAndItStaysEnabled() {
    TConfig config;
    config.EnabledValidations() = kAllKeys;
    TFConfiguracaoValidacoes dialog(config, "", nullptr, SampleRules());
    dialog.SetLogValidacao(nullptr);
    dialog.show();
    dialog.ClickNode(dialog.NodeOf("r"));
    // One box for each required rule met on the way down, in pre-order: A before Y. The text
    // carries the shown name and not the key.
    QCOMPARE(FDialogs->Shown,
             (QStringList{QStringLiteral("Informação: A validação \"A\" é obrigatória. Não é "
                                         "possível desativá-la."),
                          QStringLiteral("Informação: A validação \"Y\" é obrigatória. Não é "
                                         "possível desativá-la.")}));
    // The dialog works on the configuration it was given, so the list has changed right after the
    // click, with no OK in between. The configuration must therefore outlive the dialog.
    const auto& keys = config.EnabledValidations();
    QVERIFY(std::find(keys.begin(), keys.end(), "r.a") != keys.end());
    QVERIFY(std::find(keys.begin(), keys.end(), "r.g.x") == keys.end());

    // Opened again over the same settings, the group shows partly checked.
    TFConfiguracaoValidacoes again(config, "", nullptr, SampleRules());
    again.show();
    QCOMPARE(again.NodeOf("r")->checkState(0), Qt::PartiallyChecked);
  }

  // The rule is looked up by its exact key. With an unknown key the dialog still opens, with no
  // row selected.
  void TheRuleToSelect_data() {
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("selected");
    QTest::newRow("a rule") << "r.g.y"
                            << "Y";
    QTest::newRow("no such rule") << "r.g.z"
                                  << "";
    QTest::newRow("letter case counts") << "R.G.Y"
                                        << "";
  }
  void TheRuleToSelect() {
    QFETCH(QString, select);
    QFETCH(QString, selected);
    TConfig config;
    TFConfiguracaoValidacoes dialog(config, select.toStdString(), nullptr, SampleRules());
    dialog.show();
    auto* tree = dialog.findChild<QTreeWidget*>(QStringLiteral("cktreeValidations"));
    // An empty text stands for "no current item", since the tree then returns null and its text
    // cannot be asked for.
    QCOMPARE(tree->currentItem() ? tree->currentItem()->text(0) : QString(), selected);
  }

  void LeavingAfterAChangeAsks() {
    TConfig config;
    config.EnabledValidations() = kAllKeys;
    TFConfiguracaoValidacoes dialog(config, "", nullptr, SampleRules());
    dialog.SetLogValidacao(nullptr);
    dialog.show();
    // Without a change the dialog closes without asking, which is why it has to be shown again
    // before the next step.
    dialog.reject();
    QVERIFY2(FDialogs->Asked.isEmpty(), "nothing changed");
    dialog.show();
    dialog.ClickNode(dialog.NodeOf("r.b"));
    // Answering no keeps the dialog open. The same reject() then asks again, and only a yes lets
    // it close, with the result Rejected.
    FDialogs->YesNoAnswer = false;
    dialog.reject();
    QCOMPARE(FDialogs->Asked, QStringList{QStringLiteral("Confirmação")});
    QVERIFY(dialog.isVisible());
    FDialogs->YesNoAnswer = true;
    dialog.reject();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
  }

  void TheRealTreeIsTheValidatorsCatalogue() {
    const std::vector<TValidationNode> rules = ValidatorRuleTree();
    QCOMPARE(rules.size(), std::size_t{3});
    TConfig config;
    SetDefaultInitialConfig(config);
    // Leaving out the last argument makes the dialog use its default tree, not the sample one used
    // by the other tests.
    TFConfiguracaoValidacoes dialog(config, "", nullptr);
    dialog.show();
    auto* tree = dialog.findChild<QTreeWidget*>(QStringLiteral("cktreeValidations"));
    int nodes = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
      ++nodes;
      QCOMPARE((*it)->checkState(0), Qt::Checked);
    }
    // The default configuration lists groups as well as leaves: there are as many keys as nodes in
    // the tree. A rule added to the tree but not to the defaults would break this match.
    QCOMPARE(std::size_t(nodes), config.EnabledValidations().size());
  }
};

class ProxySettingsTest : public DialogsTestBase {
  Q_OBJECT

 private slots:
  // Mode 0 is direct, 1 automatic and 2 manual. An unknown mode such as 7 checks no option at all
  // instead of falling back to one, and a stored port 0 is shown as an empty box.
  void TheDialogShowsTheIni_data() {
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("port");
    QTest::newRow("no file") << ""
                             << "rbConexaoDireta"
                             << ""
                             << "";
    QTest::newRow("manual") << "[Proxy]\r\nMode=2\r\nServer=proxy.local\r\nPort=8080\r\n"
                            << "rbManual"
                            << "proxy.local"
                            << "8080";
    QTest::newRow("automatic, port 0 left empty") << "[Proxy]\r\nMode=1\r\nPort=0\r\n"
                                                  << "rbAutomatico"
                                                  << ""
                                                  << "";
    QTest::newRow("unknown mode") << "[Proxy]\r\nMode=7\r\n"
                                  << ""
                                  << ""
                                  << "";
  }
  void TheDialogShowsTheIni() {
    QFETCH(QString, ini);
    QFETCH(QString, checked);
    QFETCH(QString, server);
    QFETCH(QString, port);
    // An empty ini means no file at all, not an empty file. Otherwise the file has to be there
    // before the dialog is built.
    if (!ini.isEmpty()) vexa::platform::WriteFileSafely(TIniSection::FileName(), ini.toStdString());
    TFProxySettings dialog;
    dialog.show();
    // Stays empty when no option is checked, which is what the row with the unknown mode expects.
    QString checkedName;
    for (auto* option : dialog.findChildren<QRadioButton*>()) {
      if (option->isChecked()) checkedName = option->objectName();
    }
    QCOMPARE(checkedName, checked);
    QCOMPARE(Edit(dialog, "edServidor")->text(), server);
    QCOMPARE(Edit(dialog, "edPorta")->text(), port);
    // Server and port can be edited in manual mode only. The clicks below check that this follows
    // the option at once, in both directions.
    QCOMPARE(Edit(dialog, "edPorta")->isEnabled(), checked == "rbManual");
    Option(dialog, "rbManual")->click();
    QVERIFY(Edit(dialog, "edServidor")->isEnabled());
    Option(dialog, "rbAutomatico")->click();
    QVERIFY(!Edit(dialog, "edServidor")->isEnabled());
  }

  void TheBoxesFilterKeys() {
    TFProxySettings dialog;
    dialog.show();
    // A disabled box takes no keys, so manual mode has to be chosen before typing.
    Option(dialog, "rbManual")->click();
    // The port box keeps digits only: "a", "-" and the space are dropped, which leaves 8080. The
    // server box drops the space alone.
    QTest::keyClicks(Edit(dialog, "edPorta"), "8a0-8 0");
    QCOMPARE(Edit(dialog, "edPorta")->text(), QStringLiteral("8080"));
    QTest::keyClicks(Edit(dialog, "edServidor"), "proxy local");
    QCOMPARE(Edit(dialog, "edServidor")->text(), QStringLiteral("proxylocal"));
  }

  // Each row breaks one thing and leaves the other value valid, so the warning shows which check
  // refused. A server of spaces counts as empty, and the port must lie between 1 and 65535.
  void ManualChecksRefuse_data() {
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("warning");
    QTest::newRow("no server") << "   "
                               << "8080"
                               << "Atenção: Preencha o endereço do servidor.";
    QTest::newRow("no port") << "proxy.local"
                             << ""
                             << "Atenção: Informe um número de porta válido.";
    QTest::newRow("port 0") << "proxy.local"
                            << "0"
                            << "Atenção: Informe um número de porta válido.";
    QTest::newRow("port above 65535") << "proxy.local"
                                      << "65536"
                                      << "Atenção: Informe um número de porta válido.";
  }
  void ManualChecksRefuse() {
    QFETCH(QString, server);
    QFETCH(QString, port);
    QFETCH(QString, warning);
    TFProxySettings dialog;
    dialog.show();
    Option(dialog, "rbManual")->click();
    // setText() goes past the key filter, so the row with a server made of spaces reaches the
    // check in Confirmar() even though it could not be typed.
    Edit(dialog, "edServidor")->setText(server);
    Edit(dialog, "edPorta")->setText(port);
    dialog.Confirmar();
    QCOMPARE(FDialogs->Shown, QStringList{warning});
    QVERIFY(dialog.isVisible());
    QVERIFY2(!std::filesystem::exists(TIniSection::FileName()), "nothing saved");
  }

  // The port is checked in manual mode only: direct mode accepts an empty one and stores 0.
  // Choosing another mode does not erase the server and port, so the user can return to them
  // later.
  void OkStoresTheChoice_data() {
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("storedServer");
    QTest::addColumn<int>("storedPort");
    QTest::newRow("manual") << ""
                            << "rbManual"
                            << "proxy.local"
                            << "3128" << 2 << "proxy.local" << 3128;
    QTest::newRow("highest port") << ""
                                  << "rbManual"
                                  << "p"
                                  << "65535" << 2 << "p" << 65535;
    QTest::newRow("direct with an empty port stores 0") << ""
                                                        << "rbConexaoDireta"
                                                        << ""
                                                        << "" << 0 << "" << 0;
    QTest::newRow("another mode keeps the manual proxy")
        << "[Proxy]\r\nMode=2\r\nServer=proxy.local\r\nPort=8080\r\n"
        << "rbAutomatico"
        << "proxy.local"
        << "8080" << 1 << "proxy.local" << 8080;
    // With no option picked, OK writes back the mode it found: 7 stays 7 and does not turn into
    // direct.
    QTest::newRow("an unknown mode stays") << "[Proxy]\r\nMode=7\r\n"
                                           << ""
                                           << ""
                                           << "" << 7 << "" << 0;
  }
  void OkStoresTheChoice() {
    QFETCH(QString, ini);
    QFETCH(QString, option);
    QFETCH(QString, server);
    QFETCH(QString, port);
    QFETCH(int, mode);
    QFETCH(QString, storedServer);
    QFETCH(int, storedPort);
    if (!ini.isEmpty()) vexa::platform::WriteFileSafely(TIniSection::FileName(), ini.toStdString());
    TFProxySettings dialog;
    dialog.show();
    if (!option.isEmpty()) Option(dialog, option)->click();
    Edit(dialog, "edServidor")->setText(server);
    Edit(dialog, "edPorta")->setText(port);
    dialog.Confirmar();
    QVERIFY(FDialogs->Shown.isEmpty());
    QVERIFY(!dialog.isVisible());
    // Built only after OK, so it reads what was stored and not what the dialog still holds.
    const TProxySettings stored;
    QCOMPARE(stored.ProxyMode(), mode);
    QCOMPARE(QString::fromStdString(stored.Server()), storedServer);
    QCOMPARE(stored.Port(), storedPort);
  }

  // The ini may come with the installation, commented and holding the service addresses: OK
  // writes the proxy keys and keeps every other line.
  void OkKeepsTheLinesItDoesNotWrite() {
    // The whole file is compared byte for byte. Mode=0 is replaced where it stands, while Server
    // and Port, missing before, are added at the end of their section. Comments, the empty line
    // and the spaces around "=" in the other section stay as they were.
    vexa::platform::WriteFileSafely(
        TIniSection::FileName(),
        "; Endereços da empresa\r\n[Servicos]\r\nApiEndpoint = https://api.exemplo\r\n\r\n"
        "[Proxy]\r\n; conexão direta\r\nMode=0\r\n");
    TFProxySettings dialog;
    dialog.show();
    Option(dialog, "rbManual")->click();
    Edit(dialog, "edServidor")->setText(QStringLiteral("proxy.local"));
    Edit(dialog, "edPorta")->setText(QStringLiteral("3128"));
    dialog.Confirmar();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(vexa::platform::ReadRegularFile(TIniSection::FileName()),
             std::string("; Endereços da empresa\r\n[Servicos]\r\nApiEndpoint = "
                         "https://api.exemplo\r\n\r\n[Proxy]\r\n; conexão direta\r\nMode=2\r\n"
                         "Server=proxy.local\r\nPort=3128\r\n"));
    QCOMPARE(TServiceSettings().ApiEndpoint(), std::string("https://api.exemplo"));
  }

 private:
  // Finds a box by its object name, so renaming a widget breaks these tests. The result is null
  // for an unknown name, and the callers use it unchecked. Option() works the same way.
  static QLineEdit* Edit(QDialog& dialog, const char* name) {
    return dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
  }
  static QRadioButton* Option(QDialog& dialog, const QString& name) {
    return dialog.findChild<QRadioButton*>(name);
  }
};

class CrashReportDialogTest : public DialogsTestBase {
  Q_OBJECT

 private slots:
  void SendingTellsHowItWent() {
    vexa::test::TLocalHttpServer server;
    // Installed before the dialog is built, because the button for sending exists only when there
    // is an address. The next test shows the dialog without one.
    SetWebSettingsSource([&] {
      return TWebSettings{server.Address(), {}, std::chrono::seconds(10)};
    });
    const std::filesystem::path pending = FFolder->Path() / "crash-report.txt";
    std::ofstream(pending)
        << "exception message : Sinal 11\n./zezoveduroz(+0x1198)[0x55b6654a0198]\n";
    TFCrashReport dialog(*TCrashReporter::PendingReport(pending), nullptr, pending);
    QVERIFY(dialog.findChild<QPushButton*>(QStringLiteral("btnEnviar")) != nullptr);
    server.SetAnswer(500, "");
    dialog.Enviar();
    // Enviar() returns before the answer is there. The wait keeps the event loop running, for at
    // most 20 seconds, until the result shows up as a box.
    QVERIFY(QTest::qWaitFor([&] { return FDialogs->Shown.size() == 1; }, 20000));
    QVERIFY(FDialogs->Shown.front().startsWith(
        QStringLiteral("Erro: Erro ao enviar o Relatório.\r\n")));
    QVERIFY2(std::filesystem::exists(pending), "kept for another try");
    // Without this the list would still hold the first box, and the second wait would end at once,
    // before the new answer arrived.
    FDialogs->Shown.clear();
    server.SetAnswer(200, "");
    dialog.Enviar();
    QVERIFY(QTest::qWaitFor([&] { return FDialogs->Shown.size() == 1; }, 20000));
    QCOMPARE(FDialogs->Shown,
             QStringList{QStringLiteral(
                 "Informação: Relatório enviado o suporte do Zelvano com sucesso.")});
    // One request for each call of Enviar(): the failed one is not repeated by itself. The report
    // file is deleted only after the server has accepted it.
    QCOMPARE(server.Requests().size(), std::size_t{2});
    QVERIFY2(!std::filesystem::exists(pending), "sent");
  }

  // Without the maker's address nothing can be sent: no "Enviar"; the report left by a crash
  // stays on disk until the user closes the dialog.
  void WithoutAServiceTheReportIsOnlyShownAndKeptUntilClosed() {
    const std::filesystem::path pending = FFolder->Path() / "crash-report.txt";
    std::ofstream(pending)
        << "exception message : Sinal 11\n./zezoveduroz(+0x1198)[0x55b6654a0198]\n";
    TFCrashReport dialog(*TCrashReporter::PendingReport(pending), nullptr, pending);
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("btnEnviar")), nullptr);
    dialog.show();
    QVERIFY(std::filesystem::exists(pending));
    // Closing the dialog is what deletes the report; merely showing it leaves the file in place,
    // as the check above makes sure.
    dialog.reject();
    QVERIFY(!std::filesystem::exists(pending));
  }
};

// The program's services behind the windows: what the user does reaches the database and the
// usage log, and without an endpoint nothing reaches the network.
class ProgramServicesTest : public DialogsTestBase {
  Q_OBJECT

 private slots:
  void OpeningAFileStoresItsSummaryAndConnectsNowhere() {
    using namespace std::chrono_literals;
    vexa::test::TLocalHttpServer proxy;
    // No endpoint, and a proxy that would carry any request to the local server.
    SetWebSettingsSource([&] { return TWebSettings{"", {2, "127.0.0.1", proxy.Port()}}; });
    const std::filesystem::path file = FFolder->Path() / "consulta.xml";
    vexa::platform::WriteFileSafely(
        file, vexa::platform::ReadRegularFile(std::filesystem::path(ZEZ_FIXTURES_DIR) / "tiss" /
                                              "4.01.00" / "consulta.xml"));
    {
      TFPrincipal window(std::make_shared<TProgramServices>(),
                         std::make_shared<vexa::platform::TInlineExecutor>());
      window.show();
      QVERIFY(QTest::qWaitForWindowExposed(&window));
      window.AbrirArquivos({QString::fromStdString(file.string())});
      // Opening the file leaves two kinds of work behind: the summary written by the database's
      // worker and the usage log. Both must have ended before the table is read and the
      // connections are counted, or the checks below could pass or fail by chance.
      QVERIFY(TDataService::AguardarGravacoes(20s));
      QVERIFY(QTest::qWaitFor([] { return TLogManager::EmCurso() == 0; }, 20000));
      auto* validacoes = window.findChild<QAction*>(QStringLiteral("MenuConfiguracaoValidacoes"));
      QVERIFY(validacoes != nullptr && validacoes->isEnabled());
      QVERIFY(window.findChild<QAction*>(QStringLiteral("MenuProxy")) != nullptr);
    }
    // A connection of the test's own, read-only by default in SQLiteCpp: if the program had not
    // created the database, this line would throw instead of making an empty one.
    SQLite::Database database(TDatabase::DatabaseFileName().string());
    SQLite::Statement row(
        database,
        "SELECT ARQUIVO, VERSAO_TISS, TIPO_TRANSACAO, "
        "TIPO_IDENTIFICACAO_PRESTADOR, IDENTIFICAO_PRESTADOR FROM VALIDACAO_INFO");
    QVERIFY(row.executeStep());
    QCOMPARE(row.getColumn(0).getString(), file.string());
    QCOMPARE(row.getColumn(1).getString(), std::string("4.01.00"));
    QCOMPARE(row.getColumn(2).getString(), std::string("tmEnvioLoteGuias"));
    QCOMPARE(row.getColumn(3).getString(), std::string("CNPJ"));
    QCOMPARE(row.getColumn(4).getString(), std::string("11222333000181"));
    // The second step finds nothing, so opening one file stored exactly one summary.
    QVERIFY(!row.executeStep());
    QCOMPARE(proxy.Connections(), 0);
  }
};

}  // namespace zelvano::ui::test

int main(int argc, char** argv) {
  // Comes before the application so that Qt already finds its folders redirected, and as the first
  // local it is destroyed last, after everything that may still write there.
  const vexa::test::TPrivateHome home;
  vexa::test::KeepQtStateInHome(home);
  zelvano::ui::TZelvanoApplication application(argc, argv);
  zelvano::ui::ConfigureApplication(application);
  // qExec() runs one test object and returns how many of its functions failed. The sum becomes the
  // exit code, so a failure in one class does not stop the later ones and still fails the program.
  int failures = 0;
  {
    zelvano::ui::test::ValidationSettingsTest test;
    failures += QTest::qExec(&test, argc, argv);
  }
  {
    zelvano::ui::test::ProxySettingsTest test;
    failures += QTest::qExec(&test, argc, argv);
  }
  {
    zelvano::ui::test::CrashReportDialogTest test;
    failures += QTest::qExec(&test, argc, argv);
  }
  {
    zelvano::ui::test::ProgramServicesTest test;
    failures += QTest::qExec(&test, argc, argv);
  }
  // Called while the application and the home folder still exist, since both are destroyed when
  // main() returns.
  zelvano::EncerrarServicos();
  return failures;
}

#include "DialogsTest.moc"
