#include <Qsci/qsciscintilla.h>

#include <QtTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/Principal.h"
#include "app/ui/XmlEditor.h"
#include "platform/Files.h"
#include "support/CountingServices.h"
#include "support/OpenedFile.h"
#include "support/OtherProgramsWrites.h"
#include "support/StandardParser.h"
#include "support/ToolRoads.h"
#include "support/WindowEnvironment.h"
#include "support/WindowTestClasses.h"
#include "xml/XmlTextReading.h"

// Every road by which the window writes a document, driven as a clerk drives it, with what the
// clerk may have left in the text or another program on the disk. After every write the bytes
// are read back by the program and by libxml2 obeying their declaration: both read what the
// editor held.
namespace zelvano::ui::test {

namespace fs = std::filesystem;

namespace {

// An encoding name typed over the "ISO-8859-1" of a batch with accents; Written: the program
// writes the text under it as it stands, and asks nothing.
struct TTypedDeclaration {
  const char* Name;
  bool Written;
};

constexpr TTypedDeclaration kDeclarations[] = {
    {"UTF-16", false}, {"UTF-32", false},    {"KOI8-R", false},      {"x-nenhuma", false},
    {"UTF-8", true},   {"ISO-8859-1", true}, {"windows-1252", true}, {"US-ASCII", true},
};

enum class TRoad { Salvar, SalvarTodos, SalvarComo, FecharComSim };

struct TSaveRoad {
  const char* Name;
  TRoad Road;
};

constexpr TSaveRoad kRoads[] = {
    {"Salvar", TRoad::Salvar},
    {"Salvar todos", TRoad::SalvarTodos},
    {"Salvar como", TRoad::SalvarComo},
    {"fechar com Sim", TRoad::FecharComSim},
};

// What another program did to the file after the window read it; Asks: the question about a
// change on disk comes, the bytes being others.
struct TOtherProgramsWrite {
  const char* Name;
  std::function<void(const fs::path& file, const std::string& read)> Write;
  bool Asks;
};

// The batch's transaction number, one digit of it another.
std::string OneByteChanged(const std::string& bytes) {
  return vexa::test::Replaced(bytes, "<ans:sequencialTransacao>3401<",
                              "<ans:sequencialTransacao>3402<");
}

const TOtherProgramsWrite kOtherProgramsWrites[] = {
    {"its own bytes again, the time moved",
     [](const fs::path& file, const std::string& read) {
       vexa::test::RewriteMovingTime(file, read);
     },
     false},
    {"one byte changed, the time moved",
     [](const fs::path& file, const std::string& read) {
       vexa::test::RewriteMovingTime(file, OneByteChanged(read));
     },
     true},
    {"one byte changed, the time put back",
     [](const fs::path& file, const std::string& read) {
       vexa::test::ChangeKeepingSizeAndTime(file, OneByteChanged(read));
     },
     true},
};

}  // namespace

class SaveRoadsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    FEnvironment.emplace();
    FServices = std::make_shared<TValidationCountingServices>();
    FFile = FEnvironment->Folder() / "lote.xml";
    FCopy = FEnvironment->Folder() / "copia.xml";
    FBytes = FixtureText("tiss/encoding/consulta-acentos.xml");
    FEnvironment->Dialogs().Modal = true;
  }

  void cleanup() {
    FWindow.reset();
    FEnvironment.reset();
  }

  // A declaration typed over the batch's, and an edit of its observation, then each road: one
  // that names an encoding the program does not write asks once, naming it; "Sim" writes the
  // text in ISO-8859-1 under a declaration that says so, "Não" writes nothing and keeps the
  // edit. The others ask nothing and are written under their own declaration. What is written
  // reads, to the program, as the editor's text from then on and, to libxml2, as the characters
  // the clerk saw; the hash fixed and the file saved, tiss-check calls the hash valid.
  void EveryRoadWritesWhatItsDeclarationSays_data() {
    QTest::addColumn<int>("declaration");
    QTest::addColumn<int>("road");
    QTest::addColumn<bool>("answer");
    for (int declaration = 0; declaration < static_cast<int>(std::size(kDeclarations));
         ++declaration) {
      for (int road = 0; road < static_cast<int>(std::size(kRoads)); ++road) {
        const TTypedDeclaration& typed = kDeclarations[declaration];
        for (const bool answer : {true, false}) {
          if (typed.Written && !answer) continue;
          const QString name =
              QStringLiteral("%1, %2%3")
                  .arg(QString::fromLatin1(typed.Name), QString::fromLatin1(kRoads[road].Name),
                       typed.Written ? QString()
                       : answer      ? QStringLiteral(", Sim")
                                     : QStringLiteral(", Não"));
          QTest::newRow(qPrintable(name)) << declaration << road << answer;
        }
      }
    }
  }
  void EveryRoadWritesWhatItsDeclarationSays() {
    QFETCH(int, declaration);
    QFETCH(int, road);
    QFETCH(bool, answer);
    const TTypedDeclaration& typed = kDeclarations[declaration];
    const TRoad way = kRoads[road].Road;
    TFXmlEditor& editor = Open();
    Replace(editor, "ISO-8859-1", QString::fromLatin1(typed.Name));
    Insert(editor, "</ans:observacao>", QStringLiteral(" Revisado."));
    const std::string held = editor.Text();
    TRecordingDialogs& dialogs = FEnvironment->Dialogs();
    dialogs.YesNoAnswer = answer;

    const bool closed = Take(way, editor);
    if (typed.Written) {
      QVERIFY2(dialogs.Questions.isEmpty(), qPrintable(dialogs.Questions.join(u'|')));
    } else {
      QCOMPARE(dialogs.Questions.size(), 1);
      const QString& question = dialogs.Questions.front();
      QVERIFY2(question.contains(QStringLiteral("codificação \"%1\"").arg(typed.Name)) &&
                   question.contains(QStringLiteral("ISO-8859-1")),
               qPrintable(question));
    }
    if (!typed.Written && !answer) {
      QVERIFY(!closed);
      QCOMPARE(vexa::platform::ReadRegularFile(FFile), FBytes);
      QVERIFY(!fs::exists(FCopy));
      QCOMPARE(editor.Text(), held);
      QVERIFY(editor.ZelvanoController()->Modified());
      QVERIFY(editor.Caption().endsWith(u'*'));
      QCOMPARE(editor.ZelvanoController()->FileName(), FFile.string());
      return;
    }

    const fs::path target = way == TRoad::SalvarComo ? FCopy : FFile;
    const std::string written = vexa::platform::ReadRegularFile(target);
    const auto standard = vexa::test::ReadAsStandardParser(written, {});
    QVERIFY2(standard.WellFormed, standard.Error.c_str());
    QCOMPARE(standard.HashedText,
             vexa::test::ReadAsStandardParser(DeclaredUtf8(held), {}).HashedText);
    const std::string readBack = vexa::xml::ReadText(std::string(written)).Text;
    if (typed.Written) {
      QCOMPARE(vexa::xml::DeclaredEncoding(written).Name, std::string_view(typed.Name));
    } else {
      QCOMPARE(readBack, vexa::xml::DeclaringEncoding(held, "ISO-8859-1"));
    }
    if (closed) {
      QCOMPARE(way, TRoad::FecharComSim);
      return;
    }
    QVERIFY(QTest::qWaitFor([&] { return Idle(editor); }, 60000));
    QCOMPARE(readBack, editor.Text());
    QVERIFY(!editor.ZelvanoController()->Modified());
    QCOMPARE(editor.ZelvanoController()->FileName(), target.string());

    // "Validar XML" where the save left the text as it was, so that its hash is found invalid.
    if (!editor.Session().IsCurrent()) {
      const int validations = FServices->Validations;
      editor.ExecutarNovoTeste();
      QVERIFY(QTest::qWaitFor(
          [&] { return FServices->Validations == validations + 1 && Idle(editor); }, 60000));
    }
    const int hashRow = HashRowToFix(editor);
    QVERIFY(hashRow >= 0);
    QVERIFY(FixedTheHash(editor, hashRow, dialogs, *FServices));
    dialogs.Questions.clear();
    WindowAction(*FWindow, "Salvar")->trigger();
    QVERIFY2(dialogs.Questions.isEmpty(), qPrintable(dialogs.Questions.join(u'|')));
    const std::string fixed = vexa::platform::ReadRegularFile(target);
    QCOMPARE(vexa::xml::ReadText(std::string(fixed)).Text, editor.Text());
    const QString hash = HashReason(TissCheck(target, Tools()));
    QVERIFY2(hash.startsWith(QStringLiteral("O hash informado no arquivo está válido")),
             qPrintable(hash));
    QCOMPARE(vexa::test::ReadAsStandardParser(fixed, "hash").Hash, vexa::test::StandardHash(fixed));
  }

  // "Salvar todos" over three edited documents, two of them declaring an encoding the program
  // does not write: one question for each of those two, naming its file; "Não" leaves both
  // files as they were, and the third, whose declaration the program writes, is written.
  void SalvarTodosAsksForEachDocument() {
    FWindow = ShownWindow(FServices);
    const char* names[] = {"lote-a.xml", "lote-b.xml", "lote-c.xml"};
    const char* declared[] = {"UTF-16", "KOI8-R", "ISO-8859-1"};
    std::vector<TFXmlEditor*> editors;
    for (std::size_t i = 0; i < std::size(names); ++i) {
      TFXmlEditor& editor = OpenValidated(*FWindow, FEnvironment->Folder() / names[i], FBytes);
      Replace(editor, "ISO-8859-1", QString::fromLatin1(declared[i]));
      editors.push_back(&editor);
    }
    TRecordingDialogs& dialogs = FEnvironment->Dialogs();
    dialogs.YesNoAnswer = false;
    dialogs.Questions.clear();
    WindowAction(*FWindow, "Salvar todos")->trigger();
    QCOMPARE(dialogs.Questions.size(), 2);
    for (std::size_t i = 0; i < 2; ++i) {
      QVERIFY2(dialogs.Questions[static_cast<qsizetype>(i)].contains(
                   QStringLiteral("\"%1\"").arg(QString::fromLatin1(names[i]))),
               qPrintable(dialogs.Questions[static_cast<qsizetype>(i)]));
      QCOMPARE(vexa::platform::ReadRegularFile(FEnvironment->Folder() / names[i]), FBytes);
      QVERIFY(editors[i]->ZelvanoController()->Modified());
    }
    QVERIFY(!editors[2]->ZelvanoController()->Modified());
    QCOMPARE(vexa::xml::ReadText(vexa::platform::ReadRegularFile(FEnvironment->Folder() / names[2]))
                 .Text,
             editors[2]->Text());
  }

  // "Sim" to the question, then a copy that cannot be written (its folder is missing): one plain
  // message says why, and the editor keeps the declaration typed, the edit and its mark, under
  // the file's own name.
  void AnAnsweredSaveThatCannotBeWrittenSaysWhy() {
    TFXmlEditor& editor = Open();
    Replace(editor, "ISO-8859-1", QStringLiteral("KOI8-R"));
    const std::string held = editor.Text();
    TRecordingDialogs& dialogs = FEnvironment->Dialogs();
    dialogs.YesNoAnswer = true;
    dialogs.Shown.clear();
    const fs::path missing = FEnvironment->Folder() / "nao-existe" / "copia.xml";
    dialogs.SaveAs = QString::fromStdString(missing.string());
    WindowAction(*FWindow, "Salvar como...")->trigger();
    QCOMPARE(dialogs.Questions.size(), 1);
    QCOMPARE(dialogs.Shown.size(), 1);
    QVERIFY2(dialogs.Shown.front().contains(
                 QStringLiteral("Não foi possível salvar o arquivo %1: ").arg(dialogs.SaveAs)),
             qPrintable(dialogs.Shown.front()));
    QCOMPARE(editor.Text(), held);
    QVERIFY(editor.ZelvanoController()->Modified());
    QCOMPARE(editor.ZelvanoController()->FileName(), FFile.string());
    QCOMPARE(vexa::platform::ReadRegularFile(FFile), FBytes);
    QVERIFY(!fs::exists(missing.parent_path()));
  }

  // Another program wrote the file after the window read it: "Salvar" and "Salvar todos" ask
  // about it exactly when its bytes are others, whatever its time says. Its own bytes again are
  // written over without a question; others, answered "Não", stay, with the edit.
  void TheDiskQuestionComesExactlyWhenTheBytesChanged_data() {
    QTest::addColumn<int>("write");
    QTest::addColumn<int>("road");
    for (int write = 0; write < static_cast<int>(std::size(kOtherProgramsWrites)); ++write) {
      for (int road = 0; road < 2; ++road) {
        QTest::newRow(qPrintable(
            QStringLiteral("%1, %2").arg(QString::fromUtf8(kOtherProgramsWrites[write].Name),
                                         QString::fromLatin1(kRoads[road].Name))))
            << write << road;
      }
    }
  }
  void TheDiskQuestionComesExactlyWhenTheBytesChanged() {
    QFETCH(int, write);
    QFETCH(int, road);
    const TOtherProgramsWrite& other = kOtherProgramsWrites[write];
    TFXmlEditor& editor = Open();
    Insert(editor, "</ans:observacao>", QStringLiteral(" Revisado."));
    const std::string held = editor.Text();
    other.Write(FFile, FBytes);
    const std::string onDisk = vexa::platform::ReadRegularFile(FFile);
    TRecordingDialogs& dialogs = FEnvironment->Dialogs();
    dialogs.YesNoAnswer = false;

    Take(kRoads[road].Road, editor);
    if (other.Asks) {
      QCOMPARE(dialogs.Questions.size(), 1);
      QVERIFY2(
          dialogs.Questions.front().contains(QStringLiteral("foi alterado por outro programa")),
          qPrintable(dialogs.Questions.front()));
      QCOMPARE(vexa::platform::ReadRegularFile(FFile), onDisk);
      QCOMPARE(editor.Text(), held);
      QVERIFY(editor.ZelvanoController()->Modified());
      return;
    }
    QVERIFY2(dialogs.Questions.isEmpty(), qPrintable(dialogs.Questions.join(u'|')));
    const std::string written = vexa::platform::ReadRegularFile(FFile);
    QCOMPARE(vexa::xml::ReadText(std::string(written)).Text, held);
    QCOMPARE(vexa::test::ReadAsStandardParser(written, {}).HashedText,
             vexa::test::ReadAsStandardParser(DeclaredUtf8(held), {}).HashedText);
    QVERIFY(!editor.ZelvanoController()->Modified());
    // Written here, the file is the window's again: the next save asks nothing either.
    Insert(editor, "</ans:observacao>", QStringLiteral("."));
    Take(kRoads[road].Road, editor);
    QVERIFY2(dialogs.Questions.isEmpty(), qPrintable(dialogs.Questions.join(u'|')));
    QCOMPARE(vexa::xml::ReadText(vexa::platform::ReadRegularFile(FFile)).Text, editor.Text());
  }

 private:
  TFXmlEditor& Open() {
    FWindow = ShownWindow(FServices);
    return OpenValidated(*FWindow, FFile, FBytes);
  }

  // The clerk selects the first text in the editor and types over it.
  static void Replace(TFXmlEditor& editor, const std::string& text, const QString& typed) {
    const std::size_t at = editor.Text().find(text);
    QVERIFY2(at != std::string::npos, text.c_str());
    editor.Editor()->setFocus();
    editor.Editor()->SendScintilla(QsciScintillaBase::SCI_SETSEL, at, at + text.size());
    QTest::keyClicks(editor.Editor(), typed);
  }

  // The clerk types before the first such text.
  static void Insert(TFXmlEditor& editor, const std::string& before, const QString& typed) {
    const std::size_t at = editor.Text().find(before);
    QVERIFY2(at != std::string::npos, before.c_str());
    editor.Editor()->setFocus();
    editor.Editor()->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, at);
    QTest::keyClicks(editor.Editor(), typed);
  }

  // Takes the road, answering its questions from the script; true when the document closed.
  bool Take(TRoad road, TFXmlEditor& editor) {
    TRecordingDialogs& dialogs = FEnvironment->Dialogs();
    dialogs.Questions.clear();
    switch (road) {
      case TRoad::Salvar:
        WindowAction(*FWindow, "Salvar")->trigger();
        break;
      case TRoad::SalvarTodos:
        WindowAction(*FWindow, "Salvar todos")->trigger();
        break;
      case TRoad::SalvarComo:
        dialogs.SaveAs = QString::fromStdString(FCopy.string());
        WindowAction(*FWindow, "Salvar como...")->trigger();
        break;
      case TRoad::FecharComSim:
        dialogs.SaveAnswer = TSaveAnswer::Sim;
        return editor.FecharJanela();
    }
    return false;
  }

  vexa::test::TToolEnvironment Tools() const { return {FEnvironment->Folder() / "data", {}}; }

  std::optional<TWindowEnvironment> FEnvironment;
  std::shared_ptr<TValidationCountingServices> FServices;
  std::unique_ptr<TFPrincipal> FWindow;
  fs::path FFile;
  fs::path FCopy;
  std::string FBytes;
};

}  // namespace zelvano::ui::test

ZEZ_WINDOW_TEST_CLASS(zelvano::ui::test::SaveRoadsTest);

#include "SaveRoadsTest.moc"
