#include <Qsci/qsciscintilla.h>
#include <sys/stat.h>

#include <QtTest>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/ui/DialogUtils.h"
#include "app/ui/Principal.h"
#include "app/ui/Services.h"
#include "app/ui/XmlEditor.h"
#include "platform/DataFolders.h"
#include "platform/Files.h"
#include "support/OpenedFile.h"
#include "support/OtherProgramsWrites.h"
#include "support/PlantedLinks.h"
#include "support/StandardParser.h"
#include "support/TempFolder.h"
#include "support/WindowEnvironment.h"
#include "support/WindowTestClasses.h"
#include "tiss/document/DocumentValidation.h"

// Routine failures as a user meets them: each is one plain message, the text and the file as
// they were, and never the crash report (an exception escaping would end the test).
namespace zelvano::ui::test {

namespace fs = std::filesystem;

class FailuresTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    FEnvironment.emplace();
    FDialogs = &FEnvironment->Dialogs();
  }

  void cleanup() {
    FWindow.reset();
    FEnvironment.reset();
  }

  // Bytes the editor must hold as they are: a NUL inside the text, kept through an edit and a
  // save. A file saved as UTF-16 is shown as its text and only shown: no save changes a byte.
  void FilesWithNulBytesOrInUtf16KeepEveryByteThroughEditAndSave() {
    const std::string nul("<?xml version=\"1.0\"?>\n<a>\n  <b>x\0y</b>\n</a>\n", 41);
    const std::string text = "<a>\n<b>ola</b>\n</a>\n<!--";
    std::string utf16 = "\xFF\xFE";
    for (const char c : text) {
      utf16 += c;
      utf16 += '\0';
    }
    TFXmlEditor& editor = Open("arquivo.xml", nul);
    QVERIFY(!editor.Editor()->isReadOnly());
    editor.Editor()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    QTest::keyClicks(editor.Editor(), QStringLiteral("Z"));
    FWindow->SalvarAtual();
    QCOMPARE(vexa::platform::ReadRegularFile(File("arquivo.xml")), nul + "Z");
    FWindow.reset();

    TFXmlEditor& shown = Open("arquivo.xml", utf16);
    QVERIFY(shown.Editor()->isReadOnly());
    QCOMPARE(shown.Text(), text);
    FWindow->SalvarAtual();
    QCOMPARE(vexa::platform::ReadRegularFile(File("arquivo.xml")), utf16);
  }

  // The target replaced by a folder: the save says why and keeps the edited text and its mark.
  void ASaveThatCannotBeWrittenSaysWhyAndKeepsTheText() {
    TFXmlEditor& editor = Open("lote.xml", "<a>\n<b/>\n</a>\n<!-- -->\n");
    editor.Editor()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    QTest::keyClicks(editor.Editor(), QStringLiteral("Z"));
    const std::string edited = editor.Text();
    fs::remove(File("lote.xml"));
    fs::create_directory(File("lote.xml"));
    FWindow->SalvarAtual();
    QCOMPARE(FDialogs->Shown.size(), 1);
    QVERIFY2(FDialogs->Shown.front().contains(
                 QStringLiteral("Não foi possível salvar o arquivo %1: ")
                     .arg(QString::fromStdString(File("lote.xml").string()))),
             qPrintable(FDialogs->Shown.front()));
    QCOMPARE(editor.Text(), edited);
    QVERIFY(editor.ZelvanoController()->Modified());
    QVERIFY(fs::is_directory(File("lote.xml")));
  }

  // Another program wrote the file after it was opened: Save asks, and "Não" keeps its file.
  void ASaveOverAFileChangedOnDiskAsksFirst() {
    for (const bool replace : {false, true}) {
      TFXmlEditor& editor = Open("lote.xml", "<a>\n<b/>\n</a>\n<!-- -->\n");
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      vexa::platform::WriteFileSafely(File("lote.xml"), "<outro/>\n");
      editor.Editor()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
      QTest::keyClicks(editor.Editor(), QStringLiteral("Z"));
      FDialogs->Asked.clear();
      FDialogs->YesNoAnswer = replace;
      FWindow->SalvarAtual();
      QCOMPARE(FDialogs->Asked, QStringList{QStringLiteral("Salvar")});
      QCOMPARE(vexa::platform::ReadRegularFile(File("lote.xml")) == "<outro/>\n", !replace);
      QCOMPARE(editor.ZelvanoController()->Modified(), !replace);
      // Once written here, the file is ours again: no question the next time.
      if (replace) {
        QTest::keyClicks(editor.Editor(), QStringLiteral("Y"));
        FDialogs->Asked.clear();
        FWindow->SalvarAtual();
        QVERIFY(FDialogs->Asked.isEmpty());
      }
      FWindow.reset();
    }
  }

  // Another program changed the batch's transaction number and put the file's time back (as
  // cp -p, rsync and unzip do): each road that writes the file over asks, "Não" leaves the other
  // program's bytes and the edit, and "Sim" writes the window's.
  void EveryRoadThatWritesOverAFileChangedKeepingItsTimeAsksFirst() {
    const std::string opened = vexa::platform::ReadRegularFile(
        fs::path(ZEZ_FIXTURES_DIR) / "reports" / "consulta-tres-guias.xml");
    std::string changed = opened;
    const std::string number = "<ans:sequencialTransacao>3401<";
    QVERIFY(changed.find(number) != std::string::npos);
    changed.replace(changed.find(number), number.size(), "<ans:sequencialTransacao>6928<");
    const std::vector<std::pair<const char*, std::function<void(TFXmlEditor&)>>> roads = {
        {"Salvar", [this](TFXmlEditor&) { FWindow->SalvarAtual(); }},
        {"Salvar todos", [this](TFXmlEditor&) { FWindow->SalvarTodos(); }},
        {"fechar com Sim",
         [this](TFXmlEditor& editor) {
           FDialogs->SaveAnswer = TSaveAnswer::Sim;
           editor.FecharJanela();
         }},
    };
    for (const auto& [road, write] : roads) {
      for (const bool replace : {false, true}) {
        TFXmlEditor& editor = Open("lote.xml", opened);
        editor.Editor()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        QTest::keyClicks(editor.Editor(), QStringLiteral("Z"));
        const std::string edited = editor.Text();
        vexa::test::ChangeKeepingSizeAndTime(File("lote.xml"), changed);
        FDialogs->Questions.clear();
        FDialogs->YesNoAnswer = replace;
        write(editor);
        QVERIFY2(FDialogs->Questions.size() == 1 &&
                     FDialogs->Questions.front().contains(
                         QStringLiteral("foi alterado por outro programa")),
                 road);
        const std::string onDisk = vexa::platform::ReadRegularFile(File("lote.xml"));
        QVERIFY2(onDisk == (replace ? opened + "Z" : changed), road);
        if (!replace) {
          QCOMPARE(editor.Text(), edited);
          QVERIFY2(editor.ZelvanoController()->Modified(), road);
        }
        FWindow.reset();
      }
    }
  }

  // A file nobody touched since it was opened or saved is written without a question, though
  // the save falls inside the time stamp of the one before.
  void ASaveOverTheBytesReadOrWrittenLastAsksNothing() {
    const std::string opened = vexa::platform::ReadRegularFile(
        fs::path(ZEZ_FIXTURES_DIR) / "reports" / "consulta-tres-guias.xml");
    TFXmlEditor& editor = Open("lote.xml", opened);
    for (const char* typed : {"Z", "Y"}) {
      editor.Editor()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
      QTest::keyClicks(editor.Editor(), QString::fromLatin1(typed));
      FWindow->SalvarAtual();
      QVERIFY(FDialogs->Questions.isEmpty());
      QVERIFY(!editor.ZelvanoController()->Modified());
    }
    QCOMPARE(vexa::platform::ReadRegularFile(File("lote.xml")), opened + "ZY");
  }

  // "Salvar como" onto a link that another user planted in a shared folder: the window says why,
  // the file it leads to stays as it was, nothing is left beside it and the editor keeps its
  // name; the user's own link there, and in his own folder, is followed.
  void SaveAsOntoALinkPlantedInASharedFolderIsRefused() {
    const std::string text = "<a>\n<b>ola</b>\n</a>\n";
    Open("lote.xml", text);
    const fs::path shared = File("comum");
    vexa::test::MakeSharedFolder(shared);
    vexa::platform::WriteFileSafely(File("vitima.txt"), "do usuário");
    const fs::path planted = shared / "saida.xml";
    if (const std::string why = vexa::test::PlantForeignLink(File("vitima.txt"), planted);
        !why.empty()) {
      QSKIP(why.c_str());
    }
    FDialogs->SaveAs = QString::fromStdString(planted.string());
    FWindow->SalvarComo();
    QCOMPARE(FDialogs->Shown.size(), 1);
    QVERIFY2(FDialogs->Shown.front().contains(
                 QStringLiteral("Não foi possível salvar o arquivo %1: É um atalho (link "
                                "simbólico) criado por outro usuário numa pasta compartilhada; "
                                "não é seguido")
                     .arg(FDialogs->SaveAs)),
             qPrintable(FDialogs->Shown.front()));
    QCOMPARE(vexa::platform::ReadRegularFile(File("vitima.txt")), std::string("do usuário"));
    QCOMPARE(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 1);
    QVERIFY(FWindow->Controllers().Contains(File("lote.xml").string()));

    for (const fs::path& own : {shared / "meu.xml", File("meu.xml")}) {
      const fs::path target = File("alvo-" + own.parent_path().filename().string() + ".xml");
      fs::create_symlink(target, own);
      FDialogs->Shown.clear();
      FDialogs->SaveAs = QString::fromStdString(own.string());
      FWindow->SalvarComo();
      QVERIFY2(FDialogs->Shown.isEmpty(), qPrintable(FDialogs->Shown.join('\n')));
      QVERIFY(fs::is_symlink(own));
      const std::string written = vexa::platform::ReadRegularFile(target);
      QCOMPARE(written, text);
      QCOMPARE(vexa::test::ReadAsStandardParser(written, "b").Values,
               std::vector<std::string>{"ola"});
    }
  }

  // A FIFO put in the place of a schema of the per-user folder while the window runs: the
  // validation of a file ends with its one fatal message, in Portuguese, naming it, and nothing
  // waits for a writer (the test's time limit guards).
  void AFifoAmongTheUsersSchemasEndsTheValidationWithoutWaiting() {
    FWindow = std::make_unique<TFPrincipal>(std::make_shared<IProgramServices>(),
                                            std::make_shared<vexa::platform::TInlineExecutor>());
    FWindow->show();
    const fs::path fifo = vexa::platform::TConstantes::SchemaTissDirectory() / "4.01.00" /
                          "tissSimpleTypesV4_01_00.xsd";
    QVERIFY(fs::is_regular_file(fifo));
    fs::remove(fifo);
    QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
    TFXmlEditor& editor =
        OpenValidated(*FWindow, File("lote.xml"), FixtureText("sample/lote-odonto-4.01.00.xml"));
    std::vector<std::string> messages;
    for (const auto& row : editor.Messages().Rows()) messages.push_back(row.Msg);
    QCOMPARE(messages, std::vector<std::string>{"Não foi possível ler o arquivo de schema " +
                                                fifo.string() + ": Não é um arquivo comum."});
  }

  // An export that cannot be written says why; the window's commands work again after it.
  void AnExportThatCannotBeWrittenSaysWhy() {
    const fs::path fixture = fs::path(ZEZ_FIXTURES_DIR) / "reports" / "consulta-tres-guias.xml";
    FWindow = std::make_unique<TFPrincipal>(std::make_shared<IProgramServices>(),
                                            std::make_shared<vexa::platform::TInlineExecutor>());
    FWindow->show();
    TFXmlEditor& editor = OpenInWindow("lote.xml", vexa::platform::ReadRegularFile(fixture));
    QVERIFY(editor.GuiasTissVisible());
    for (const char* name : {"listagem.pdf", "listagem.xlsx"}) {
      FDialogs->Shown.clear();
      FDialogs->SaveAs = QString::fromStdString((File("nao-existe") / name).string());
      if (QString::fromLatin1(name).endsWith(QStringLiteral(".pdf"))) {
        editor.ExportarListagemGuiasPDF();
      } else {
        editor.ExportarListagemGuiasExcel();
      }
      QCOMPARE(FDialogs->Shown.size(), 1);
      QVERIFY2(
          FDialogs->Shown.front().contains(
              QStringLiteral("Não foi possível exportar o arquivo %1: ").arg(FDialogs->SaveAs)),
          qPrintable(FDialogs->Shown.front()));
      QVERIFY(editor.Session().Ready());
    }
    QVERIFY(!fs::exists(File("nao-existe")));
  }

  // A batch of consultations that holds an SP/SADT guide: the consultation form says it prints
  // only consultations.
  void AFormOfABatchWithAGuideOfAnotherKindSaysSo() {
    const fs::path reports = fs::path(ZEZ_FIXTURES_DIR) / "reports";
    std::string lote = vexa::platform::ReadRegularFile(reports / "consulta-tres-guias.xml");
    const std::string spsadt = vexa::platform::ReadRegularFile(reports / "spsadt-duas-guias.xml");
    const auto from = spsadt.find("<ans:guiaSP-SADT>");
    const auto to = spsadt.find("</ans:guiaSP-SADT>") + std::string("</ans:guiaSP-SADT>").size();
    lote.insert(lote.find("</ans:guiasTISS>"), spsadt.substr(from, to - from));
    FWindow = std::make_unique<TFPrincipal>(std::make_shared<IProgramServices>(),
                                            std::make_shared<vexa::platform::TInlineExecutor>());
    FWindow->show();
    TFXmlEditor& editor = OpenInWindow("misto.xml", lote);
    QVERIFY(editor.GuiasTissVisible());
    editor.VisualizarFormularioGuia(true);
    QCOMPARE(FDialogs->Shown,
             QStringList{QStringLiteral(
                 "Informação: O formulário de consulta imprime somente guias de consulta.")});
  }

  // The monitoring schema of 1.04.01 does not compile (the ANS left out a file it includes): one
  // fatal line, and the monitoring grid of the bound file is still shown.
  void ASchemaThatDoesNotCompileIsTheValidationsMessage() {
    const fs::path fixture =
        fs::path(ZEZ_FIXTURES_DIR) / "tiss" / "monitoramento-1.04.01" / "guias.xml";
    FWindow = std::make_unique<TFPrincipal>(std::make_shared<IProgramServices>(),
                                            std::make_shared<vexa::platform::TInlineExecutor>());
    FWindow->show();
    TFXmlEditor& editor =
        OpenInWindow("monitoramento.xml", vexa::platform::ReadRegularFile(fixture));
    QCOMPARE(editor.Messages().rowCount(), 1);
    QVERIFY2(editor.Messages().Row(0)->Msg.find("does not compile") != std::string::npos,
             editor.Messages().Row(0)->Msg.c_str());
    QVERIFY(editor.GuiasMonitoramentoVisible());
  }

  // A missing terminology database is the validation's own message, not an unexpected error.
  void AMissingTerminologyDatabaseIsTheValidationsMessage() {
    const fs::path fixture = fs::path(ZEZ_FIXTURES_DIR) / "reports" / "consulta-tres-guias.xml";
    FWindow = std::make_unique<TFPrincipal>(
        std::make_shared<IProgramServices>(), std::make_shared<vexa::platform::TInlineExecutor>(),
        [](std::shared_ptr<const std::string> text,
           const vexa::tiss::document::TValidationSetup& setup) {
          auto missing = setup;
          missing.TussDatabase = "/nao/existe/tuss.db";
          return vexa::tiss::document::ValidateSharedText(std::move(text), missing);
        });
    FWindow->show();
    TFXmlEditor& editor = OpenInWindow("lote.xml", vexa::platform::ReadRegularFile(fixture));
    QCOMPARE(editor.Messages().rowCount(), 1);
    QCOMPARE(editor.Messages().Row(0)->Msg,
             std::string("Não foi possível usar o banco de dados de terminologia TUSS "
                         "/nao/existe/tuss.db: O arquivo não existe."));
    // What can be shown of the bound file still is.
    QVERIFY(editor.GuiasTissVisible());
  }

  // "Sim" to open an exported file: the desktop's questions run off the window's thread, and
  // a file that no program opens is said afterwards. The desktop's tool here answers only once
  // the test lets it, after the window has had its hand back.
  void OpeningAFileThatNoProgramOpensSaysSoWithoutHoldingTheWindow() {
    const fs::path bin = FEnvironment->Folder() / "bin";
    const fs::path release = FEnvironment->Folder() / "release";
    const fs::path timedOut = FEnvironment->Folder() / "timed-out";
    fs::create_directories(bin);
    vexa::platform::WriteFileSafely(bin / "xdg-open", "#!/bin/sh\nexit 0\n");
    vexa::platform::WriteFileSafely(bin / "xdg-mime",
                                    "#!/bin/sh\n"
                                    "if [ \"$2\" = filetype ]; then\n"
                                    "  i=0; while [ ! -e '" +
                                        release.string() +
                                        "' ]; do\n"
                                        "    i=$((i + 1)); [ $i -gt 100 ] && { : > '" +
                                        timedOut.string() +
                                        "'; break; }\n"
                                        "    sleep 0.05\n"
                                        "  done\n"
                                        "  echo application/pdf\n"
                                        "fi\n"
                                        "exit 0\n");
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    fs::permissions(bin / "xdg-mime", fs::perms::owner_all);
    const vexa::test::ScopedEnv path("PATH", bin.string() + ":/usr/bin:/bin");
    const fs::path pdf = File("lista.pdf");
    vexa::platform::WriteFileSafely(pdf, "%PDF");

    // The real opener, its messages recorded.
    class TRecordedMessages final : public TQtDialogs {
     public:
      void ShowMessage(const QString& caption, const QString& text, TIcon) override {
        Shown << caption + QStringLiteral(": ") + text;
      }
      QStringList Shown;
    };
    auto* dialogs = new TRecordedMessages;
    std::unique_ptr<IDialogs> previous =
        TDialogUtils::SetDialogs(std::unique_ptr<IDialogs>(dialogs));
    TDialogUtils::Dialogs().OpenUrl(QUrl::fromLocalFile(QString::fromStdString(pdf.string())));
    vexa::platform::WriteFileSafely(release, "");
    QVERIFY2(!fs::exists(timedOut), "the window waited for the desktop's answer");
    QTRY_COMPARE(dialogs->Shown,
                 QStringList{QStringLiteral("Atenção: Nenhum programa instalado abre o arquivo "
                                            "\"%1\".")
                                 .arg(QString::fromStdString(pdf.string()))});
    TDialogUtils::SetDialogs(std::move(previous));
  }

 private:
  fs::path File(const std::string& name) const { return FEnvironment->Folder() / name; }

  TFXmlEditor& Open(const std::string& name, const std::string& bytes) {
    FWindow = std::make_unique<TFPrincipal>(std::make_shared<IProgramServices>(),
                                            std::make_shared<vexa::platform::TInlineExecutor>(),
                                            [](const std::shared_ptr<const std::string>&,
                                               const vexa::tiss::document::TValidationSetup&) {
                                              return vexa::tiss::document::TValidation{};
                                            });
    FWindow->show();
    return OpenInWindow(name, bytes);
  }

  TFXmlEditor& OpenInWindow(const std::string& name, const std::string& bytes) {
    vexa::platform::WriteFileSafely(File(name), bytes);
    FWindow->AbrirArquivos({QString::fromStdString(File(name).string())});
    TFXmlEditor* editor = FWindow->EditorAtivo();
    if (editor == nullptr) throw std::runtime_error(name + " did not open");
    return *editor;
  }

  std::optional<TWindowEnvironment> FEnvironment;
  TRecordingDialogs* FDialogs = nullptr;
  std::unique_ptr<TFPrincipal> FWindow;
};

}  // namespace zelvano::ui::test

ZEZ_WINDOW_TEST_CLASS(zelvano::ui::test::FailuresTest);

#include "FailuresTest.moc"
