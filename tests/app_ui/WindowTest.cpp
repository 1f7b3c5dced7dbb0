#include <Qsci/qsciscintilla.h>
#include <sys/stat.h>

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/services/web/WebSettings.h"
#include "app/ui/DialogUtils.h"
#include "app/ui/MessageModel.h"
#include "app/ui/Principal.h"
#include "app/ui/Services.h"
#include "app/ui/XmlEditor.h"
#include "platform/Files.h"
#include "platform/Funcoes.h"
#include "platform/Windows1252.h"
#include "platform/qt/QtExecutor.h"
#include "support/DeclaredEncodingCases.h"
#include "support/OpenedFile.h"
#include "support/StandardParser.h"
#include "support/WindowEnvironment.h"
#include "support/WindowTestClasses.h"
#include "tiss/document/DocumentValidation.h"
#include "tiss/schemas/SchemaFiles.h"
#include "xml/XmlTextReading.h"

namespace zelvano::ui::test {

namespace fs = std::filesystem;
using vexa::tiss::document::TValidation;
using vexa::tiss::document::TValidationSetup;

// Counts the validations that bound a TISS file, per file name.
class TCountingServices : public IProgramServices {
 public:
  void RecordValidation(const vexa::tiss::binding::IArquivoTissPtr&, const std::string& fileName,
                        unsigned) override {
    ++Validations[fileName];
  }
  std::map<std::string, int> Validations;
};

// Findings scripted by the file's text: a word names them.
TValidation ScriptedRoad(const std::shared_ptr<const std::string>& text, const TValidationSetup&) {
  using vexa::xml::TXmlMessage;
  TValidation validation;
  validation.ValidXml = text->find("malformado") == std::string::npos;
  const auto add = [&](vexa::xml::TMessageType type) {
    validation.Messages.push_back(TXmlMessage::Create(type, "achado", {}, 1, 1, 0));
  };
  if (!validation.ValidXml) add(vexa::xml::mtError);
  if (text->find("aviso") != std::string::npos) add(vexa::xml::mtWarning);
  if (text->find("erro") != std::string::npos) add(vexa::xml::mtError);
  if (text->find("fatal") != std::string::npos) add(vexa::xml::mtFatal);
  return validation;
}

// One error, at a line and column, whatever the file's text.
auto OneFindingAt(int line, int column) {
  return [line, column](const std::shared_ptr<const std::string>&, const TValidationSetup&) {
    TValidation validation;
    validation.Messages.push_back(
        vexa::xml::TXmlMessage::Create(vexa::xml::mtError, "achado", {}, line, column, 0));
    return validation;
  };
}

// Holds every worker job until the test ends it, in the order the test chooses; the calls posted
// run at once, as the window's event loop would run them.
class TOrderedExecutor final : public vexa::platform::IExecutor {
 public:
  void Run(std::function<void()> work, std::function<void()> done) override {
    FJobs.push_back({std::move(work), std::move(done)});
  }
  void Post(std::function<void()> call) override { FInline.Post(std::move(call)); }
  // Ends the job held at that place (from 0).
  void Finish(std::size_t job) {
    auto [work, done] = std::move(FJobs.at(job));
    FJobs.erase(FJobs.begin() + static_cast<std::ptrdiff_t>(job));
    work();
    FInline.Post(std::move(done));
  }
  // Ends every job, and those they start, oldest first.
  void FinishAll() {
    while (!FJobs.empty()) Finish(0);
  }

 private:
  std::vector<std::pair<std::function<void()>, std::function<void()>>> FJobs;
  vexa::platform::TInlineExecutor FInline;
};

class WindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    FEnvironment.emplace();
    FDialogs = &FEnvironment->Dialogs();
    FServices = std::make_shared<TCountingServices>();
  }

  void cleanup() {
    FWindow.reset();
    FEnvironment.reset();
  }

  void OpeningThreeValidatesEachOnceAndReopeningValidatesNone() {
    TFPrincipal& window = Window();
    const QStringList files{Copy("a.xml"), Copy("b.xml"), Copy("c.xml")};
    window.AbrirArquivos(files);
    for (const QString& file : files) QCOMPARE(FServices->Validations[file.toStdString()], 1);
    window.AbrirArquivos({files[1]});
    for (const QString& file : files) QCOMPARE(FServices->Validations[file.toStdString()], 1);
    QCOMPARE(window.Editores().size(), 3);
    QCOMPARE(window.EditorAtivo()->Caption(), QStringLiteral("b.xml"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Zelvano TISS - [b.xml]"));
  }

  void StatusFollowsTheMessages() {
    TFPrincipal& window = Window(ScriptedRoad);
    const std::pair<const char*, int> cases[] = {
        {"limpo", 1}, {"erro aviso", 2}, {"malformado", 3}, {"fatal erro", 3}, {"aviso", 4}};
    for (const auto& [text, status] : cases) {
      window.AbrirArquivos({Write(std::string(text) + ".txt", text)});
      QCOMPARE(window.StatusOf(window.EditorAtivo()), status);
    }
  }

  // A doubled colon in a name, a plain typo, is told in Portuguese, as tiss-check tells it.
  void ADoubledColonIsToldInPortuguese() {
    TFPrincipal& window = Window();
    std::string bytes = vexa::platform::ReadRegularFile(Fixture());
    bytes.replace(bytes.find("<ans:CBOS>"), 10, "<ans::CBOS>");
    bytes.replace(bytes.find("</ans:CBOS>"), 11, "</ans::CBOS>");
    window.AbrirArquivos({Write("dois-pontos.xml", bytes)});
    QStringList reasons;
    for (const auto& row : window.EditorAtivo()->Messages().Rows()) {
      reasons << QString::fromStdString(row.Msg);
    }
    const QString reason = QStringLiteral(
        "O nome que começa por 'ans:' não tem um nome válido depois do prefixo de namespace.");
    QVERIFY2(std::any_of(reasons.begin(), reasons.end(),
                         [&](const QString& shown) { return shown.endsWith(reason); }),
             qPrintable(reasons.join(QLatin1Char('\n'))));
    QVERIFY2(reasons.filter(QStringLiteral("QName")).isEmpty(),
             qPrintable(reasons.join(QLatin1Char('\n'))));
  }

  void JanelaMenuNumbersItemsAndRenumbersOnClose() {
    TFPrincipal& window = Window(ScriptedRoad);
    window.AbrirArquivos(
        {Write("a.xml", "limpo"), Write("b.xml", "limpo"), Write("c.xml", "limpo")});
    QCOMPARE(MenuItems(window), (QStringList{"1. a.xml:5646", "2. b.xml:5647", "3. c.xml:5648"}));
    QVERIFY(window.Editores()[1]->FecharJanela());
    QCOMPARE(MenuItems(window), (QStringList{"1. a.xml:5646", "2. c.xml:5648"}));
    QCOMPARE(window.Gallery()->count(), 2);
    QCOMPARE(window.Controllers().Count(), std::size_t{2});
    window.AbrirArquivos({Write("d.xml", "limpo")});
    QCOMPARE(MenuItems(window).back(), QStringLiteral("3. d.xml:5649"));
  }

  void ShortFileOpensPrettyPrintedAndAsksBeforeClosing() {
    TFPrincipal& window = Window(ScriptedRoad);
    const QString file = Write("curto.xml", "<a><b>x</b><c/></a>");
    window.AbrirArquivos({file});
    TFXmlEditor* editor = window.EditorAtivo();
    QCOMPARE(editor->Caption(), QStringLiteral("curto.xml*"));
    QVERIFY(editor->Editor()->lines() > 3);
    FDialogs->SaveAnswer = TSaveAnswer::Cancelar;
    QVERIFY(!editor->FecharJanela());
    QCOMPARE(FDialogs->Asked, QStringList{QStringLiteral("Salvar arquivo \"curto.xml\"?")});
    FDialogs->SaveAnswer = TSaveAnswer::Nao;
    QVERIFY(editor->FecharJanela());
    QCOMPARE(vexa::platform::ReadRegularFile(file.toStdString()),
             std::string("<a><b>x</b><c/></a>"));
    QCOMPARE(window.Controllers().Count(), std::size_t{0});
  }

  // A short file that declares a document type is neither formatted nor changed on opening: its
  // validation refuses it as every other road does, and a save writes its bytes as read.
  void AShortFileWithADoctypeOpensAsItIsAndIsRefused() {
    TFPrincipal& window = Window();
    const std::string bytes = vexa::platform::ReadRegularFile(
        fs::path(ZEZ_FIXTURES_DIR) / "tiss" / "doctype" / "lote-odonto-entidade-uma-linha.xml");
    const QString file = Write("uma-linha.xml", bytes);
    window.AbrirArquivos({file});
    TFXmlEditor* editor = window.EditorAtivo();
    QVERIFY(editor->Text() == vexa::platform::windows1252::ToUtf8(bytes));
    QCOMPARE(editor->Caption(), QStringLiteral("uma-linha.xml"));
    const auto& rows = editor->Messages().Rows();
    QCOMPARE(rows.size(), std::size_t{1});
    QCOMPARE(rows[0].Msg,
             std::string("[Linha: 1] O arquivo contém uma declaração de tipo de documento "
                         "(DOCTYPE), que um arquivo TISS não tem: ele não é validado."));
    window.SalvarAtual();
    QVERIFY(vexa::platform::ReadRegularFile(file.toStdString()) == bytes);
  }

  // Enter types the line end of the file's text, which the save keeps.
  void EnterTypesTheLineEndOfTheText() {
    const std::pair<const char*, const char*> cases[] = {{"crlf.xml", "\r\n"}, {"lf.xml", "\n"}};
    for (const auto& [name, lineEnd] : cases) {
      std::string bytes;
      for (const char* line : {"<a>", "  <b/>", "  <c/>", "  <d/>", "</a>"}) {
        bytes += std::string(line) + lineEnd;
      }
      TFPrincipal& window = Window(ScriptedRoad);
      const QString file = Write(name, bytes);
      window.AbrirArquivos({file});
      QsciScintilla* editor = window.EditorAtivo()->Editor();
      editor->setFocus();
      editor->setCursorPosition(0, 3);
      QTest::keyClick(editor, Qt::Key_Return);
      window.SalvarAtual();
      const std::string saved = vexa::platform::ReadRegularFile(file.toStdString());
      std::string expected = bytes;
      expected.insert(3, lineEnd);
      QCOMPARE(saved, expected);
    }
  }

  // Reads of files opened together end in any order: the panel shows the active file's name and
  // size, and another file's once its tab comes forward.
  void TheFileDataShownAreTheActiveFilesWhateverReadEndsLast() {
    auto executor = std::make_shared<TOrderedExecutor>();
    FWindow = std::make_unique<TFPrincipal>(FServices, executor, ScriptedRoad);
    FWindow->show();
    const QString grande = Write("grande.xml", "<a>\n" + std::string(100'000, ' ') + "</a>\n");
    const QString pequeno = Write("pequeno.xml", "<a>\n  <b/>\n  <c/>\n</a>\n");
    FWindow->AbrirArquivos({grande, pequeno});
    // The small file's read, opened last and in front, ends first.
    executor->Finish(1);
    executor->FinishAll();
    const auto shown = [&](const QString& path) {
      QTreeWidgetItem* geral = FWindow->Inspector()->topLevelItem(0);
      QCOMPARE(geral->child(0)->text(1), QFileInfo(path).fileName());
      QCOMPARE(
          geral->child(2)->text(1),
          QString::fromStdString(vexa::platform::TFuncoes::GetTamanhoArquivo(path.toStdString())));
    };
    QCOMPARE(FWindow->EditorAtivo()->Caption(), QStringLiteral("pequeno.xml"));
    shown(pequeno);
    FWindow->AbrirArquivos({grande});
    shown(grande);
  }

  // After every save the file panel shows the file as it now is: a short file opens formatted
  // and "Salvar" writes it longer; "Salvar todos" writes the edited text, "Salvar como" under
  // another name and folder.
  void TheFilePanelShowsTheFileAsEverySaveLeftIt() {
    TFPrincipal& window = Window(ScriptedRoad);
    std::string bytes = "<a>";
    for (int i = 0; i < 200; ++i) bytes += "<b>limpo</b>";
    const QString file = Write("curto.xml", bytes + "</a>");
    window.AbrirArquivos({file});
    QTreeWidgetItem* geral = window.Inspector()->topLevelItem(0);
    const auto shown = [&](const QString& path) {
      QCOMPARE(geral->child(0)->text(1), QFileInfo(path).fileName());
      QCOMPARE(geral->child(1)->text(1), QFileInfo(path).absolutePath() + QDir::separator());
      QCOMPARE(
          geral->child(2)->text(1),
          QString::fromStdString(vexa::platform::TFuncoes::GetTamanhoArquivo(path.toStdString())));
    };
    shown(file);
    const QString opened = geral->child(2)->text(1);
    TFXmlEditor* editor = window.EditorAtivo();
    QCOMPARE(editor->Caption(), QStringLiteral("curto.xml*"));
    window.SalvarAtual();
    const QString formatted = geral->child(2)->text(1);
    QVERIFY(formatted != opened);
    shown(file);

    editor->Editor()->setText(editor->Editor()->text() + QString(2000, QLatin1Char(' ')));
    window.SalvarTodos();
    QVERIFY(geral->child(2)->text(1) != formatted);
    shown(file);

    const fs::path folder = FEnvironment->Folder() / "outra";
    fs::create_directory(folder);
    const QString other = QString::fromStdString((folder / "novo.xml").string());
    FDialogs->SaveAs = other;
    window.SalvarComo();
    shown(other);
  }

  void OneClickOnCorrigirAppliesOneFixAndValidatesAgain() {
    TFPrincipal& window = Window();
    const QString file = Copy("lote.xml");
    window.AbrirArquivos({file});
    TFXmlEditor* editor = window.EditorAtivo();
    const int row = HashRow(*editor);
    QVERIFY(row >= 0);
    editor->SolverClicked(row);
    editor->SolverClicked(row);
    QTRY_COMPARE(FServices->Validations[file.toStdString()], 2);
    QCoreApplication::processEvents();
    QCOMPARE(FServices->Validations[file.toStdString()], 2);
    QVERIFY(editor->Text().find("96cc38f486f448f7561a730a3e8523d6") != std::string::npos);
    QCOMPARE(HashRow(*editor), -1);
    QVERIFY(editor->ZelvanoController()->Modified());
  }

  void TwoFixesAskAndCancelChangesNothing() {
    TFPrincipal& window = Window();
    std::string text = vexa::platform::ReadRegularFile(Fixture());
    text.replace(text.find("Paulo Lima"), 10, "Paulo Lim\xE3");  // Windows-1252
    const QString file = Write("acento.xml", text);
    window.AbrirArquivos({file});
    TFXmlEditor* editor = window.EditorAtivo();
    const std::string before = editor->Text();
    editor->SolverClicked(HashRow(*editor));
    QTRY_COMPARE(FDialogs->SolverChoices.size(), 1);
    QCOMPARE(FDialogs->SolverChoices.front().size(), 3);
    QCOMPARE(editor->Text(), before);
    QCOMPARE(FServices->Validations[file.toStdString()], 1);
  }

  void FixAfterAnEditActsOnTheEditedText() {
    TFPrincipal& window = Window();
    const QString file = Copy("lote.xml");
    window.AbrirArquivos({file});
    TFXmlEditor* editor = window.EditorAtivo();
    const int row = HashRow(*editor);
    std::string edited = editor->Text();
    edited.replace(edited.find("Paulo Lima"), 10, "Paulo Lins");
    editor->Editor()->setText(QString::fromStdString(edited));
    editor->SolverClicked(row);
    QTRY_COMPARE(FServices->Validations[file.toStdString()], 3);
    QVERIFY(editor->Text().find("Paulo Lins") != std::string::npos);
    QVERIFY(editor->Text().find("96cc38f486f448f7561a730a3e8523d6") == std::string::npos);
    QCOMPARE(HashRow(*editor), -1);
  }

  void SearchCountsWithoutOverlapIgnoringCase() {
    TFPrincipal& window = Window(ScriptedRoad);
    window.AbrirArquivos({Write("busca.xml", "<x>ANS ans aNs</x>\n<y>aaaa</y>\n<z/>\n<w/>\n")});
    TFXmlEditor* editor = window.EditorAtivo();
    editor->HabilitarPainelSearch(true);
    QVERIFY(editor->SearchPanelVisible());
    const std::pair<const char*, const char*> cases[] = {{"ANS", "3 ocorrências"},
                                                         {"aa", "2 ocorrências"},
                                                         {"<w/>", "1 ocorrência"},
                                                         {"nada", "0 ocorrências"}};
    for (const auto& [text, count] : cases) {
      editor->Localizar(QString::fromUtf8(text), false);
      QCOMPARE(editor->SearchCountText(), QString::fromUtf8(count));
    }
    QTest::keyClick(editor->Editor(), Qt::Key_Escape);
    QVERIFY(!editor->SearchPanelVisible());
  }

  // Ctrl+F and Ctrl+L open the search from the editor, the message grid and the open-files
  // list alike, and the editor's own commands on those keys never run.
  void SearchKeysOpenTheSearchWhereverTheFocusIsAndLeaveTheText() {
    TFPrincipal& window = Window(ScriptedRoad);
    window.AbrirArquivos({Write("teclas.xml", "<x>limpo</x>\n<y/>\n<z/>\n<w/>\n")});
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    TFXmlEditor* editor = window.EditorAtivo();
    const std::string before = editor->Text();
    QWidget* const targets[] = {editor->Editor(), editor->MessageView(), window.Gallery()};
    for (const Qt::Key key : {Qt::Key_F, Qt::Key_L}) {
      for (QWidget* target : targets) {
        editor->HabilitarPainelSearch(false);
        editor->Editor()->setCursorPosition(1, 0);
        target->setFocus();
        QTest::keyClick(target, key, Qt::ControlModifier);
        QVERIFY2(editor->SearchPanelVisible(), qPrintable(target->metaObject()->className()));
        QCOMPARE(editor->Text(), before);
        QCOMPARE(editor->Caption(), QStringLiteral("teclas.xml"));
      }
    }
  }

  // Double-clicking a message leaves the focus in the grid; the editor still shows its line in
  // the current line's colour.
  void TheLineOfADoubleClickedMessageStaysMarked() {
    TFPrincipal& window = Window(OneFindingAt(3, 1));
    window.AbrirArquivos({Write("linha.xml", "<a>\n<b/>\n<c/>\n<d/>\n</a>\n")});
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    TFXmlEditor* editor = window.EditorAtivo();
    QTableView* grid = editor->MessageView();
    editor->Editor()->setCursorPosition(0, 0);
    grid->setFocus();
    emit grid->doubleClicked(editor->Messages().index(0, TMessageModel::colMensagem));
    QVERIFY(grid->hasFocus());
    int line = -1;
    int index = -1;
    editor->Editor()->getCursorPosition(&line, &index);
    QCOMPARE(line, 2);
    const auto lineY = [&](int l) {
      const auto position =
          editor->Editor()->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, l);
      return static_cast<int>(editor->Editor()->SendScintilla(
                 QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, position)) +
             2;
    };
    const QImage shown = editor->Editor()->viewport()->grab().toImage();
    const int x = shown.width() - 4;
    QCOMPARE(shown.pixelColor(x, lineY(2)), QColor(255, 255, 225));
    QVERIFY(shown.pixelColor(x, lineY(0)) != QColor(255, 255, 225));
  }

  // A double click on a finding puts the caret on its column, counted in characters, after the
  // accents before it on its line, in a UTF-8 and an ISO-8859-1 file alike.
  void ADoubleClickPutsTheCaretOnTheFindingsColumnAfterAccents() {
    TFPrincipal& window = Window(OneFindingAt(4, 16));
    const std::string body = "\n<a>\n<x/>\n<b>A\u00e7\u00e3o \u00e9 \u00f3timo<c/></b>\n</a>\n";
    const std::pair<const char*, std::string> files[] = {
        {"utf8.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body},
        {"iso.xml", vexa::platform::windows1252::FromUtf8(
                        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + body)},
    };
    for (const auto& [name, bytes] : files) {
      window.AbrirArquivos({Write(name, bytes)});
      TFXmlEditor* editor = window.EditorAtivo();
      QCOMPARE(editor->Caption(), QString::fromUtf8(name));
      editor->Editor()->setCursorPosition(0, 0);
      emit editor->MessageView()->doubleClicked(
          editor->Messages().index(0, TMessageModel::colMensagem));
      const auto caret = editor->Editor()->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
      const auto lineStart =
          editor->Editor()->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 3);
      // The editor holds UTF-8: the characters before the caret on the line.
      const QByteArray line = editor->Editor()->text(3).toUtf8();
      QCOMPARE(QString::fromUtf8(line.left(static_cast<int>(caret - lineStart))),
               QStringLiteral("<b>A\u00e7\u00e3o \u00e9 \u00f3timo"));
    }
  }

  // Bytes that contradict the file's declaration are one error among the messages of its
  // validation on the workers, at its place, where a double click takes the editor; every other
  // message is that of the file with those bytes mended.
  void BytesThatContradictTheDeclarationAreShownAtTheirPlace() {
    FWindow = std::make_unique<TFPrincipal>(FServices,
                                            std::make_shared<vexa::platform::qt::TQtExecutor>());
    FWindow->show();
    using vexa::test::ConsultaDeclaring;
    const struct {
      const char* Name;
      std::string_view Declaration;
      int Line;
    } cases[] = {{"utf8.xml", vexa::test::kUtf8Declaration, 42}, {"sem-declaracao.xml", "", 41}};
    for (const auto& c : cases) {
      TFXmlEditor& editor = OpenValidated(*FWindow, FEnvironment->Folder() / c.Name,
                                          ConsultaDeclaring(c.Declaration, "\xC9rico Lima"));
      std::vector<std::string> others;
      int found = -1;
      const auto& rows = editor.Messages().Rows();
      for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].Msg.find("(byte 0xC9) não é UTF-8") == std::string::npos) {
          others.push_back(rows[i].Msg);
        } else {
          QCOMPARE(found, -1);
          found = static_cast<int>(i);
        }
      }
      QVERIFY2(found >= 0, c.Name);
      QCOMPARE(rows[found].MsgType, static_cast<int>(vexa::xml::mtError));
      QCOMPARE(rows[found].Line, c.Line);
      QCOMPARE(rows[found].LinePos, 39);
      editor.Editor()->setCursorPosition(0, 0);
      emit editor.MessageView()->doubleClicked(
          editor.Messages().index(found, TMessageModel::colMensagem));
      int line = -1;
      int index = -1;
      editor.Editor()->getCursorPosition(&line, &index);
      QCOMPARE(line, c.Line - 1);
      QCOMPARE(editor.Editor()->text(line).toUtf8().left(index + 2).right(2),
               QByteArray("\xC3\x89"));  // É

      const TFXmlEditor& mended =
          OpenValidated(*FWindow, FEnvironment->Folder() / (std::string("corrigido-") + c.Name),
                        ConsultaDeclaring(c.Declaration, "&#201;rico Lima"));
      std::vector<std::string> mendedRows;
      for (const auto& row : mended.Messages().Rows()) mendedRows.push_back(row.Msg);
      QVERIFY(others == mendedRows);
    }
    QVERIFY(FDialogs->Shown.isEmpty());
  }

  // The pane of the maker's site is there only when a site is configured, and opens it.
  void TheSitePaneShowsOnlyWithASite() {
    Window();
    QCOMPARE(FWindow->findChild<QLabel*>(QStringLiteral("lblSite")), nullptr);
    SetWebSettingsSource([] {
      TWebSettings settings;
      settings.WebSite = "https://www.exemplo.com.br";
      return settings;
    });
    Window();
    SetWebSettingsSource(nullptr);
    auto* pane = FWindow->findChild<QLabel*>(QStringLiteral("lblSite"));
    QVERIFY(pane != nullptr && pane->isVisible());
    QVERIFY(pane->text().contains(QStringLiteral("www.exemplo.com.br")));
    emit pane->linkActivated(QStringLiteral("site"));
    QCOMPARE(FDialogs->Opened, QStringList{QStringLiteral("https://www.exemplo.com.br")});
  }

  // A panel that the user closed stays closed as files open and close, until the user shows it
  // again.
  void AClosedPanelStaysClosedWhenTheNextFileOpens() {
    TFPrincipal& window = Window(ScriptedRoad);
    auto* arquivos = window.findChild<QDockWidget*>(QStringLiteral("ArquivosAbertos"));
    auto* tiss = window.findChild<QDockWidget*>(QStringLiteral("ArquivoTiss"));
    QVERIFY(!arquivos->isVisible());
    window.AbrirArquivos({Write("a.xml", "limpo")});
    QVERIFY(arquivos->isVisible() && tiss->isVisible());
    arquivos->close();  // its close button
    window.AbrirArquivos({Write("b.xml", "limpo")});
    QVERIFY(!arquivos->isVisible());
    QVERIFY(tiss->isVisible());
    QVERIFY(window.FecharTodos());
    window.AbrirArquivos({Write("c.xml", "limpo")});
    QVERIFY(!arquivos->isVisible());
    arquivos->toggleViewAction()->trigger();  // "Visualizar" > "Arquivos Abertos"
    QVERIFY(arquivos->isVisible());
    tiss->toggleViewAction()->trigger();
    window.AbrirArquivos({Write("d.xml", "limpo")});
    QVERIFY(arquivos->isVisible());
    QVERIFY(!tiss->isVisible());
  }

  // The tests' screen, 1024 by 768, is smaller than the window's usual size: the window opens on
  // it whole, with its frame.
  void TheWindowOpensOnItsScreen() {
    TFPrincipal& window = Window();
    const QRect area = window.screen()->availableGeometry();
    QCOMPARE(area.size(), QSize(1024, 768));
    QVERIFY2(area.contains(window.frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(window.frameGeometry().x())
                            .arg(window.frameGeometry().y())
                            .arg(window.frameGeometry().width())
                            .arg(window.frameGeometry().height())));
  }

  // A window made tiny squeezes the left panels; made large again, they take back their width.
  void ThePanelsTakeBackTheirWidthWhenTheWindowGrows() {
    TFPrincipal& window = Window(ScriptedRoad);
    window.AbrirArquivos({Write("a.xml", "limpo")});
    auto* arquivos = window.findChild<QDockWidget*>(QStringLiteral("ArquivosAbertos"));
    QVERIFY(arquivos->isVisible());
    QCoreApplication::processEvents();
    const QSize size = window.size();
    const int before = arquivos->width();
    QVERIFY2(before > 150, qPrintable(QString::number(before)));
    window.resize(200, 200);
    QTRY_VERIFY(arquivos->width() < 150);
    window.resize(size);
    QTRY_COMPARE(arquivos->width(), before);
  }

  void SaveAndSaveAsTakeTheNewNameOnlyAfterTheWrite() {
    TFPrincipal& window = Window(ScriptedRoad);
    const QString file = Write("salvar.xml", "limpo\n\n\n\n");
    window.AbrirArquivos({file});
    TFXmlEditor* editor = window.EditorAtivo();
    editor->Editor()->setText(QStringLiteral("limpo, ação\n\n\n\n"));
    window.SalvarAtual();
    // Read as UTF-8 (it declares nothing and its bytes are UTF-8), it is written so.
    QCOMPARE(vexa::platform::ReadRegularFile(file.toStdString()),
             std::string("limpo, a\xC3\xA7\xC3\xA3o\n\n\n\n"));

    FDialogs->SaveAs.clear();
    window.SalvarComo();
    QVERIFY(window.Controllers().Contains(file.toStdString()));

    const QString other = QString::fromStdString((FEnvironment->Folder() / "novo.xml").string());
    FDialogs->SaveAs = other;
    window.SalvarComo();
    QVERIFY(!window.Controllers().Contains(file.toStdString()));
    QVERIFY(window.Controllers().Contains(other.toStdString()));
    QCOMPARE(window.Gallery()->item(0)->toolTip(), other);
    window.AbrirArquivos({other});
    QCOMPARE(window.Editores().size(), 1);
    QCOMPARE(window.windowTitle(), QStringLiteral("Zelvano TISS - [novo.xml]"));
  }

  // "Salvar como" and "Salvar todos" of a text whose bytes read back otherwise (a character of a
  // comment that ISO-8859-1 lacks, written as "?" once the clerk said yes): the editor holds the
  // file's text as it reads back, and the file is saved.
  void AfterSaveAsAndSaveAllTheEditorHoldsWhatTheFileReadsAs() {
    TFPrincipal& window = Window(ScriptedRoad);
    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";
    const QString file = Write("salvar.xml", latin1 + "<a>a\xE7\xE3o</a>\n\n\n\n");
    window.AbrirArquivos({file});
    TFXmlEditor* editor = window.EditorAtivo();
    FDialogs->YesNoAnswer = true;
    const QString other = QString::fromStdString((FEnvironment->Folder() / "novo.xml").string());
    FDialogs->SaveAs = other;
    const std::function<void()> saves[] = {[&] { window.SalvarComo(); },
                                           [&] { window.SalvarTodos(); }};
    for (const auto& save : saves) {
      editor->Editor()->setText(QString::fromStdString(editor->Text()) +
                                QStringLiteral("<!-- \u2260 -->"));
      save();
      const std::string saved = vexa::platform::ReadRegularFile(other.toStdString());
      QVERIFY(saved.ends_with("<!-- ? -->"));
      QCOMPARE(editor->Text(), vexa::xml::ReadText(std::string(saved)).Text);
      QCOMPARE(vexa::test::ReadAsStandardParser(saved, "a").Values,
               std::vector<std::string>{"a\xC3\xA7\xC3\xA3o"});
      QCOMPARE(editor->Caption(), QStringLiteral("novo.xml"));
    }
    QCOMPARE(FDialogs->Questions.size(), 2);
  }

  // A data folder that cannot be made (a file stands where it would be): files validate with
  // the schemas unpacked into a private folder, as the tools do, and it goes with the window.
  void AnUnwritableDataFolderValidatesWithAPrivateCopyOfTheSchemas() {
    const fs::path blocked = FEnvironment->Folder() / "bloqueado";
    vexa::platform::WriteFileSafely(blocked, "");
    const vexa::test::ScopedEnv data("XDG_DATA_HOME", (blocked / "data").string());
    fs::path schemas;
    TFPrincipal& window =
        Window([&](const std::shared_ptr<const std::string>& text, const TValidationSetup& setup) {
          schemas = setup.SchemaFolder;
          return ScriptedRoad(text, setup);
        });
    window.AbrirArquivos({Write("a.xml", "limpo")});
    QVERIFY(fs::is_regular_file(vexa::tiss::schemas::SchemaFile(
        schemas, vexa::tiss::schemas::TSchemaKind::Mensagem, "4.01.00")));
    FWindow.reset();
    QVERIFY(!fs::exists(schemas));
  }

  // Lines with accents and NUL bytes, a line of a megabyte and a half,
  // and CR LF line ends: what opens is the file byte for byte, with nothing to undo.
  void LargeFileOpensWithoutHoldingTheWindowAndKeepsItsBytes() {
    std::string bytes = "<a>\r\n";
    while (bytes.size() < 3'000'000) bytes += std::string("  <b>Jos\xE9\0x</b>\r\n", 17);
    bytes += "<c>" + std::string(1'500'000, '\xE7') + "</c>\r\n</a>\r\n";
    auto validated = std::make_shared<std::string>();
    FWindow = std::make_unique<TFPrincipal>(
        FServices, nullptr,
        [validated](const std::shared_ptr<const std::string>& text, const TValidationSetup& setup) {
          *validated = *text;
          return ScriptedRoad(text, setup);
        });
    FWindow->show();
    FWindow->AbrirArquivos({Write("grande.xml", bytes)});
    TFXmlEditor* editor = FWindow->EditorAtivo();
    // Still being read or filled: nothing to edit, save or validate yet.
    QVERIFY(editor->Loading());
    QVERIFY(editor->Editor()->isReadOnly());
    QVERIFY(!editor->Salvar());
    // A bound, not a measure: under the sanitizers the fill takes many times longer.
    QVERIFY(QTest::qWaitFor(
        [&] { return editor->ZelvanoController()->FileStateFlags().Contains(sfValidado); },
        120'000));
    const std::string text = vexa::platform::windows1252::ToUtf8(bytes);
    QVERIFY(editor->Text() == text);
    QVERIFY(*validated == text);
    QVERIFY(!editor->Editor()->isReadOnly());
    QVERIFY(!editor->Editor()->isUndoAvailable());
    QVERIFY(!editor->ZelvanoController()->Modified());
    QCOMPARE(editor->Caption(), QStringLiteral("grande.xml"));
    QCOMPARE(editor->Editor()->lines(),
             static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1);
  }

  // A text of over 16 MB is held without a style byte per character, and is still edited,
  // undone and saved as any other.
  void AVeryLargeTextIsHeldWithoutColoursAndSavedWhole() {
    std::string bytes = "<a>\n";
    while (bytes.size() <= 17'000'000) bytes += "  <b>valor</b>\n";
    bytes += "</a>\n";
    TFPrincipal& window = Window(ScriptedRoad);
    const QString file = Write("muito-grande.xml", bytes);
    window.AbrirArquivos({file});
    TFXmlEditor* editor = window.EditorAtivo();
    QVERIFY(QTest::qWaitFor(
        [&] { return editor->ZelvanoController()->FileStateFlags().Contains(sfValidado); },
        120'000));
    QsciScintilla* scintilla = editor->Editor();
    QCOMPARE(scintilla->SendScintilla(QsciScintillaBase::SCI_GETDOCUMENTOPTIONS),
             static_cast<long>(QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE));
    QVERIFY(editor->Text() == bytes);
    // The last line's number (seven digits) fits in its margin with room to spare for its
    // padding, measured as the margin draws it.
    const QByteArray widest = QByteArray::number(scintilla->lines()) + '0';
    QVERIFY(scintilla->marginWidth(0) >=
            scintilla->SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH,
                                     QsciScintillaBase::STYLE_LINENUMBER, widest.constData()));
    scintilla->insertAt(QStringLiteral("<c/>"), 1, 2);
    scintilla->undo();
    scintilla->insertAt(QStringLiteral("<d/>"), 1, 2);
    window.SalvarAtual();
    bytes.insert(6, "<d/>");
    QVERIFY(vexa::platform::ReadRegularFile(file.toStdString()) == bytes);
  }

  // The text goes in as a document of its own, which takes the place of the editor's: what
  // belongs to a document (the XML colours, UTF-8, the tab width, the undo history) must come
  // with it.
  void TheOpenedTextKeepsTheEditorsSettingsAndCanBeUndone() {
    TFPrincipal& window = Window(ScriptedRoad);
    window.AbrirArquivos({Write("cores.xml", "<a>\n  <b x=\"1\">Jos\xE9</b>\n  <c/>\n</a>\n")});
    QsciScintilla* editor = window.EditorAtivo()->Editor();
    QCOMPARE(editor->SendScintilla(QsciScintillaBase::SCI_GETLEXER),
             static_cast<long>(QsciScintillaBase::SCLEX_XML));
    QCOMPARE(editor->SendScintilla(QsciScintillaBase::SCI_GETCODEPAGE),
             static_cast<long>(QsciScintillaBase::SC_CP_UTF8));
    QCOMPARE(editor->tabWidth(), 2);
    QVERIFY(!editor->indentationsUseTabs());
    QCOMPARE(editor->text(1), QStringLiteral("  <b x=\"1\">José</b>\n"));
    // The tag of the second line styled as a tag, its text as text.
    editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
    const long tag = editor->positionFromLineIndex(1, 3);
    const long content = editor->positionFromLineIndex(1, 12);
    QVERIFY(editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, tag) !=
            editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, content));
    QVERIFY(!editor->isUndoAvailable());
    editor->insertAt(QStringLiteral("<d/>"), 2, 2);
    QVERIFY(editor->isUndoAvailable());
    editor->undo();
    QCOMPARE(editor->text(2), QStringLiteral("  <c/>\n"));
  }

  void FileThatCannotBeOpenedLeavesNothingBehind() {
    TFPrincipal& window = Window(ScriptedRoad);
    const QString missing = QString::fromStdString((FEnvironment->Folder() / "nada.xml").string());
    const QString folder = QString::fromStdString(FEnvironment->Folder().string());
    const fs::path fifo = FEnvironment->Folder() / "fila.xml";
    QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
    window.AbrirArquivos({Write("a.xml", "limpo"), missing, folder,
                          QString::fromStdString(fifo.string()), Write("b.xml", "aviso")});
    QCOMPARE(window.Editores().size(), 2);
    QCOMPARE(window.Gallery()->count(), 2);
    QCOMPARE(window.MenuJanela()->actions().size(), 2);
    QCOMPARE(window.Controllers().Count(), std::size_t{2});
    // In the window's language; the system's reasons as the system gives them.
    QCOMPARE(FDialogs->Shown,
             QStringList{QStringLiteral("Erro: O arquivo \"%1\" não existe.\nNão foi possível ler "
                                        "o arquivo %2: É uma pasta, não um arquivo\nNão foi "
                                        "possível ler o arquivo %3: Não é um arquivo comum")
                             .arg(missing, folder, QString::fromStdString(fifo.string()))});
    QCOMPARE(window.StatusOf(window.Editores()[1]), 4);
  }

  // A file dropped on the editor, the search box, the messages or the open-files list opens; the
  // editor's text stays as it was.
  void AFileDroppedAnywhereInTheWindowOpens() {
    TFPrincipal& window = Window(ScriptedRoad);
    window.AbrirArquivos({Write("aberto.xml", "limpo")});
    TFXmlEditor* editor = window.EditorAtivo();
    editor->HabilitarPainelSearch(true);
    const std::string before = editor->Text();
    QWidget* parts[] = {editor->Editor()->viewport(), editor->findChild<QLineEdit*>(),
                        editor->MessageView()->viewport(), window.Gallery()->viewport()};
    int opened = 1;
    for (QWidget* part : parts) {
      const QString file = Write("solto" + std::to_string(opened) + ".xml", "limpo");
      QMimeData data;
      data.setUrls({QUrl::fromLocalFile(file)});
      const QPoint at = part->rect().center();
      QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(part, &enter);
      QVERIFY(enter.isAccepted());
      QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(part, &drop);
      ++opened;
      QTRY_COMPARE(window.Editores().size(), opened);
      QCOMPARE(window.Editores().front()->Text(), before);
    }
  }

  void TheOpenFilesListAndTheJanelaMenuFollowTheActiveFile() {
    TFPrincipal& window = Window(ScriptedRoad);
    window.AbrirArquivos({Write("a.xml", "limpo"), Write("b.xml", "limpo")});
    QCOMPARE(window.Gallery()->currentRow(), 1);
    window.Gallery()->setCurrentRow(1);
    emit window.Gallery()->itemClicked(window.Gallery()->item(0));
    QCOMPARE(window.EditorAtivo(), window.Editores()[0]);
    QCOMPARE(window.Gallery()->currentRow(), 0);
    window.MenuJanela()->actions()[1]->trigger();
    QCOMPARE(window.EditorAtivo(), window.Editores()[1]);
    QCOMPARE(window.Gallery()->currentRow(), 1);
    FDialogs->SaveAs = QString::fromStdString((FEnvironment->Folder() / "c.xml").string());
    window.SalvarComo();
    QCOMPARE(MenuItems(window), (QStringList{"1. a.xml:5646", "2. c.xml:5647"}));
  }

  // A save refused by the system says why once, in Portuguese, and keeps the text.
  void AFailedSaveStatesItsReasonOnce() {
    TFPrincipal& window = Window(ScriptedRoad);
    const QString file = Write("somente-leitura.xml", "limpo");
    window.AbrirArquivos({file});
    TFXmlEditor* editor = window.EditorAtivo();
    const fs::path folder = FEnvironment->Folder() / "pasta-inexistente";
    QVERIFY(!editor->Salvar((folder / "novo.xml").string()));
    QCOMPARE(FDialogs->Shown,
             QStringList{QStringLiteral("Erro: Não foi possível salvar o arquivo %1: O arquivo ou "
                                        "a pasta não existe")
                             .arg(QString::fromStdString((folder / "novo.xml").string()))});
  }

  // Tens of thousands of messages go into the panel at once: each row is made when it is first
  // asked for, from the list shown at that moment.
  void MessageRowsAreMadeFromTheListShownNow() {
    auto messages = [](const char* text, int count) {
      TMessageList list;
      for (int i = 1; i <= count; ++i) {
        list.push_back(vexa::xml::TXmlMessage::Create(vexa::xml::mtError, text + std::to_string(i),
                                                      {}, i, 2, 0));
      }
      return list;
    };
    const TMessageList first = messages("primeira ", 30000);
    TMessageModel model;
    model.SetMessages(first);
    QCOMPARE(model.rowCount(), 30000);
    const QModelIndex last = model.index(29999, TMessageModel::colMensagem);
    QVERIFY(
        model.data(last, Qt::DisplayRole).toString().endsWith(QStringLiteral("primeira 30000")));

    model.SetMessages(messages("segunda ", 30000));
    QVERIFY(model.data(last, Qt::DisplayRole).toString().endsWith(QStringLiteral("segunda 30000")));
    QCOMPARE(model.Row(29999)->Line, 30000);
    QCOMPARE(model.Row(29999)->Id, 30000);

    model.SetPlaceholder(PlaceholderRow(TPlaceholder::Validando));
    QCOMPARE(model.rowCount(), 1);
    QVERIFY(model.Messages().empty());
    QCOMPARE(model.Row(0)->MsgType, kPlaceholderType);
    QCOMPARE(model.Row(1), nullptr);

    const TMessageList few = messages("poucas ", 3);
    model.SetMessages(few);
    const std::vector<TMessageRow> made = MessageRows(few);
    const std::vector<TMessageRow> shown = model.Rows();
    QCOMPARE(shown.size(), made.size());
    for (std::size_t i = 0; i < made.size(); ++i) {
      QCOMPARE(shown[i].Msg, made[i].Msg);
      QCOMPARE(shown[i].MsgId, made[i].MsgId);
    }
  }

 private:
  TFPrincipal& Window(TValidationRoad road = vexa::tiss::document::ValidateSharedText) {
    FWindow = std::make_unique<TFPrincipal>(
        FServices, std::make_shared<vexa::platform::TInlineExecutor>(), std::move(road));
    FWindow->show();
    return *FWindow;
  }

  static fs::path Fixture() {
    return fs::path(ZEZ_FIXTURES_DIR) / "tiss" / "4.01.00" / "consulta.xml";
  }

  QString Copy(const std::string& name) {
    return Write(name, vexa::platform::ReadRegularFile(Fixture()));
  }

  QString Write(const std::string& name, const std::string& bytes) {
    const fs::path path = FEnvironment->Folder() / name;
    vexa::platform::WriteFileSafely(path, bytes);
    return QString::fromStdString(path.string());
  }

  static QStringList MenuItems(const TFPrincipal& window) {
    QStringList items;
    for (QAction* item : window.MenuJanela()->actions()) {
      items << item->text() + QLatin1Char(':') + QString::number(item->data().toInt());
    }
    return items;
  }

  // The row of the hash message with its fix; -1 when there is none.
  std::optional<TWindowEnvironment> FEnvironment;
  TRecordingDialogs* FDialogs = nullptr;
  std::shared_ptr<TCountingServices> FServices;
  std::unique_ptr<TFPrincipal> FWindow;
};

}  // namespace zelvano::ui::test

ZEZ_WINDOW_TEST_CLASS(zelvano::ui::test::WindowTest);

#include "WindowTest.moc"
