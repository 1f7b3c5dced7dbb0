#include <Qsci/qsciscintilla.h>

#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <array>
#include <memory>
#include <optional>

#include "app/ui/Principal.h"
#include "app/ui/XmlEditor.h"
#include "platform/Files.h"
#include "support/CapturedStandardError.h"
#include "support/CaseRows.h"
#include "support/CountingServices.h"
#include "support/OpenedFile.h"
#include "support/StandardParser.h"
#include "support/TextEdits.h"
#include "support/ToolRoads.h"
#include "support/ToolRun.h"
#include "support/WindowEnvironment.h"
#include "support/WindowTestClasses.h"
#include "xml/XmlTextReading.h"

// Batches that are almost what they declare, through every road a clerk takes: tiss-check and
// tiss-convert as run from a shell, and the window driven as a clerk drives it. Each test is one
// column of the table, its rows the near misses; every output is read back by libxml2 obeying
// its declaration, and its hash confirmed by an MD5 of that reading. The files that are what
// they declare are the rows of SpellingsTest.
namespace zelvano::ui::test {

namespace fs = std::filesystem;

namespace {

std::string Fixture(const char* name) {
  return FixtureText(std::string("tiss/encoding/") + name);
}

// The batch with its accented names in UTF-8, as it means to be; and with one "ã" of its
// observation (after seven accents on its line) a raw Windows-1252 byte, as pasted from an old
// system.
std::string AccentsInUtf8() {
  return Utf8Spelled(Fixture("consulta-acentos.xml"));
}
std::string AccentsWithAStrayByte() {
  return Fixture("consulta-acentos-utf8-um-byte-windows-1252.xml");
}

// The batch of ASCII symbols that the national 7-bit sets read as letters, under another name.
std::string SymbolsDeclaring(const char* name) {
  return vexa::test::Replaced(Fixture("consulta-simbolos-ascii.xml"), R"(encoding="US-ASCII")",
                              std::string("encoding=\"") + name + "\"");
}

// A batch as a .NET system writes it with Encoding.Unicode (UTF-16) or Encoding.UTF32, under
// that declared name: its byte-order mark, then each code unit of unitSize bytes.
std::string Wide(const std::string& utf8, const char* name, std::size_t unitSize, bool bigEndian) {
  const QString text =
      QChar(0xFEFF) + QString::fromStdString(vexa::test::Replaced(
                          utf8, kUtf8Declaration, std::string("encoding=\"") + name + "\""));
  QList<uint> units;
  if (unitSize == 2) {
    for (const QChar c : text) units << c.unicode();
  } else {
    units = text.toUcs4();
  }
  std::string bytes;
  for (const uint unit : units) {
    for (std::size_t i = 0; i < unitSize; ++i) {
      bytes += static_cast<char>((unit >> (8 * (bigEndian ? unitSize - 1 - i : i))) & 0xFF);
    }
  }
  return bytes;
}

// The batch under a windows-1252 declaration, with the blank after "Dr." of the professional's
// name a byte that Windows-1252 leaves unassigned, spelled as given (the reference "&#129;": the
// file as it means to be), and the hash of that text.
std::string Windows1252Unassigned(const std::string& batch, const std::string& spelling) {
  std::string bytes = vexa::test::Replaced(
      vexa::test::Replaced(batch, kLatin1Declaration, R"(encoding="windows-1252")"), "Dr. ANT",
      "Dr.&#129;ANT");
  bytes = vexa::test::Replaced(bytes, vexa::test::ElementText(bytes, "hash"),
                               "<ans:hash>" + vexa::test::StandardHash(bytes) + "</ans:hash>");
  return vexa::test::Replaced(bytes, "&#129;", spelling);
}
std::string AccentsUnderWindows1252() {
  return Fixture("consulta-acentos.xml");
}

// The one error the check gives of a row's file.
struct TError {
  // A part of its reason; nullptr for a file without errors.
  const char* Says = nullptr;
  // Where it stands (0: anywhere), and the text of the file there.
  int Line = 0;
  int Column = 0;
  const char* At = nullptr;
  // Right too: no error, and the program reads the file as a standard parser does.
  bool OrReadAsAStandardParserReadsIt = false;
};

constexpr TError kNoError{};
constexpr TError kNotOneOfTheProgramsEncodings{"não é uma das que o programa lê", 1, 0, nullptr,
                                               true};

struct TNearMiss {
  const char* Name;
  // The batch of 4.01.00 that the row's file is made of, and how it is made of it (nullptr:
  // the batch itself); the batch as 4.00.00 writes it made so is the conversion's source.
  std::string (*Batch)();
  std::string (*Spell)(const std::string& batch);
  // The file as it means to be, which a standard parser reads as the program must read this
  // one; nullptr: the file itself. Never read for a file that the program refuses.
  std::string (*Meant)();
  TError Error;
  // No road takes it past its error: the program cannot read it, or cannot write it.
  bool Refused;
  // The fixture whose values "Sanitizar o XML e corrigir Hash" leaves; nullptr: the fix is not
  // the row's.
  const char* Sanitized;
  // The window opens it read-only, in an encoding the program reads but does not write; "Salvar
  // como" writes it in ISO-8859-1.
  bool OpenedReadOnly = false;
};

const TNearMiss kNearMisses[] = {
    {"UTF-8 with one stray Windows-1252 byte after accents",
     AccentsWithAStrayByte,
     nullptr,
     AccentsInUtf8,
     {"(byte 0xE3) não é UTF-8", 61, 131, "\xC3\xA3o prescrita"},
     false,
     "consulta-acentos.sanitizado.xml"},
    {"two byte-order marks",
     AccentsInUtf8,
     [](const std::string& batch) { return kByteOrderMark + (kByteOrderMark + batch); },
     nullptr,
     {"mal formado", 1, 1},
     true,
     nullptr},
    {"ISO646-ES over ASCII", [] { return SymbolsDeclaring("ISO646-ES"); }, nullptr, nullptr,
     kNotOneOfTheProgramsEncodings, false, nullptr},
    {"ISO646-DK over ASCII", [] { return SymbolsDeclaring("ISO646-DK"); }, nullptr, nullptr,
     kNotOneOfTheProgramsEncodings, false, nullptr},
    {"UTF-7 over ASCII", [] { return SymbolsDeclaring("UTF-7"); }, nullptr, nullptr,
     kNotOneOfTheProgramsEncodings, false, nullptr},
    {"GB18030 over ASCII", [] { return SymbolsDeclaring("GB18030"); }, nullptr, nullptr,
     kNotOneOfTheProgramsEncodings, false, nullptr},
    {"ISO-2022-KR over ASCII", [] { return SymbolsDeclaring("ISO-2022-KR"); }, nullptr, nullptr,
     kNotOneOfTheProgramsEncodings, false, nullptr},
    {"UTF-16 with its little-endian mark",
     AccentsInUtf8,
     [](const std::string& batch) { return Wide(batch, "utf-16", 2, false); },
     nullptr,
     {"UTF-16LE", 1},
     true,
     nullptr,
     true},
    {"UTF-16 with its big-endian mark",
     AccentsInUtf8,
     [](const std::string& batch) { return Wide(batch, "utf-16", 2, true); },
     nullptr,
     {"UTF-16BE", 1},
     true,
     nullptr,
     true},
    {"UTF-32 with its little-endian mark",
     AccentsInUtf8,
     [](const std::string& batch) { return Wide(batch, "utf-32", 4, false); },
     nullptr,
     {"UTF-32LE", 1},
     true,
     nullptr,
     true},
    {"windows-1252 over a byte it leaves unassigned",
     AccentsUnderWindows1252,
     [](const std::string& batch) { return Windows1252Unassigned(batch, "\x81"); },
     [] { return Windows1252Unassigned(AccentsUnderWindows1252(), "&#129;"); },
     {"mas o byte 0x81 (que o programa lê como o caractere de controle U+0081) não existe nessa "
      "codificação",
      42, 38,
      "\xC2\x81"
      "ANT"},
     false,
     nullptr},
    {"punctuation pasted from a word processor",
     [] { return Fixture("consulta-pontuacao-colada.xml"); }, nullptr, nullptr, kNoError, false,
     "consulta-pontuacao-colada.sanitizado.xml"},
    {"a reference to CR in a value", [] { return Fixture("consulta-referencia-cr.xml"); }, nullptr,
     nullptr, kNoError, false, nullptr},
    {"references to C1 controls in ISO-8859-1",
     [] { return Fixture("consulta-referencia-c1.xml"); }, nullptr, nullptr, kNoError, false,
     nullptr},
    {"C1 controls raw in UTF-8", [] { return Fixture("consulta-referencia-c1.xml"); },
     [](const std::string& batch) {
       return vexa::test::Replaced(vexa::test::Replaced(Utf8Spelled(batch), "&#150;", "\xC2\x96"),
                                   "&#133;", "\xC2\x85");
     },
     nullptr, kNoError, false, nullptr},
    {"CR-only line ends with a line break inside a value",
     [] { return Fixture("consulta-acentos-observacao-em-duas-linhas.xml"); },
     [](const std::string& batch) { return vexa::test::ReplacedAll(batch, "\n", "\r"); }, nullptr,
     kNoError, false, "consulta-acentos.sanitizado.xml"},
};

// The row's file made of the batch.
std::string Spelled(const TNearMiss& row, const std::string& batch) {
  return row.Spell ? row.Spell(batch) : batch;
}

// An error as a road shows it.
struct TShownError {
  int Line;
  int Column;
  QString Reason;
};

// Why the errors a road shows are not the row's; empty when they are. given: whether the row's
// error is among them.
QString ErrorsMismatch(const TNearMiss& row, const std::vector<TShownError>& errors, bool& given) {
  given = false;
  if (errors.empty() && (!row.Error.Says || row.Error.OrReadAsAStandardParserReadsIt)) return {};
  QStringList shown;
  for (const TShownError& error : errors) {
    shown << QStringLiteral("%1:%2 %3").arg(error.Line).arg(error.Column).arg(error.Reason);
  }
  if (!row.Error.Says) return QStringLiteral("errors of a valid file: ") + shown.join(u'|');
  if (errors.size() != 1) return QStringLiteral("not the one error: ") + shown.join(u'|');
  const TShownError& error = errors.front();
  given = error.Reason.contains(QString::fromUtf8(row.Error.Says)) &&
          (!row.Error.Line || error.Line == row.Error.Line) &&
          (!row.Error.Column || error.Column == row.Error.Column);
  return given ? QString() : QStringLiteral("another error: ") + shown.join(u'|');
}

// libxml2's own messages ("encoding error : input conversion failed ...") in a text written on
// standard error.
bool HoldsLibxml2Messages(const std::string& errors) {
  return errors.find(" error : ") != std::string::npos;
}

// Which line breaks the bytes hold: CR LF, a lone LF, a lone CR.
std::array<bool, 3> LineBreaksOf(std::string_view bytes) {
  std::array<bool, 3> held{};
  for (std::size_t at = bytes.find_first_of("\r\n"); at != std::string_view::npos;
       at = bytes.find_first_of("\r\n", at + 1)) {
    if (bytes[at] == '\n') {
      held[1] = true;
    } else if (at + 1 < bytes.size() && bytes[at + 1] == '\n') {
      held[0] = true;
      ++at;
    } else {
      held[2] = true;
    }
  }
  return held;
}

}  // namespace

class NearMissesTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    FEnvironment.emplace();
    FServices = std::make_shared<TValidationCountingServices>();
    FRow = &CurrentCase(kNearMisses);
    FBytes = Spelled(*FRow, FRow->Batch());
    FFile = FEnvironment->Folder() / "lote.xml";
    vexa::platform::WriteFileSafely(FFile, FBytes);
  }

  void cleanup() {
    FWindow.reset();
    FEnvironment.reset();
  }

  // tiss-check gives the row's one error where it stands, nothing on standard error, and a hash
  // that an MD5 of the text the file means confirms; a file it finds no error in reads to libxml2
  // as it does to the program, which hashed what libxml2 reads.
  void TissChecksErrors_data() { CaseRows(kNearMisses); }
  void TissChecksErrors() {
    const auto run =
        vexa::test::RunTool(ZEZ_TISS_CHECK, {"--format", "tsv", FFile.string()}, Tools());
    QVERIFY2(!HoldsLibxml2Messages(run.Errors), run.Errors.c_str());
    std::vector<TShownError> errors;
    for (const TFinding& finding : Findings(run.Output)) {
      if (finding.Type() == QStringLiteral("error") || finding.Type() == QStringLiteral("fatal")) {
        errors.push_back({finding.Line(), finding.Column(), finding.Reason});
      }
    }
    bool given = false;
    const QString mismatch = ErrorsMismatch(*FRow, errors, given);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    if (FRow->Refused || given) return;
    const QString hash = HashReason(run.Output);
    QVERIFY2(hash.startsWith(QStringLiteral("O hash informado no arquivo está válido")),
             qPrintable(hash));
    const auto meant = vexa::test::ReadAsStandardParser(Meant(), {});
    QVERIFY2(meant.WellFormed, meant.Error.c_str());
    QCOMPARE(vexa::test::StandardHash(Meant()), meant.Hash);
  }

  // The window gives the same one error, shows no NUL, and its editor holds the characters the
  // file means (their values as libxml2 reads them); nothing of libxml2 reaches standard error.
  void TheWindowsErrorsAndText_data() { CaseRows(kNearMisses); }
  void TheWindowsErrorsAndText() {
    vexa::test::TCapturedStandardError standardError(FEnvironment->Folder());
    TFXmlEditor& editor = Open();
    const std::string logged = standardError.Text();
    QVERIFY2(!HoldsLibxml2Messages(logged), logged.c_str());
    std::vector<TShownError> errors;
    for (const auto& row : editor.Messages().Rows()) {
      if (row.MsgType == vexa::xml::mtError || row.MsgType == vexa::xml::mtFatal) {
        errors.push_back({row.Line, row.LinePos, QString::fromStdString(row.Reason)});
      }
    }
    bool given = false;
    const QString mismatch = ErrorsMismatch(*FRow, errors, given);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    QVERIFY(!editor.Editor()->text().contains(QChar(0)));
    QVERIFY(editor.Text().find('\0') == std::string::npos);
    if (FRow->Refused || given) return;
    const auto meant = vexa::test::ReadAsStandardParser(Meant(), {});
    QVERIFY2(meant.WellFormed, meant.Error.c_str());
    QCOMPARE(vexa::test::ReadAsStandardParser(DeclaredUtf8(editor.Text()), {}).HashedText,
             meant.HashedText);
  }

  // The batch as 4.00.00 writes it, converted by tiss-convert to 4.01.00: libxml2 reads the
  // values the file means in the result, which is valid against the schema with a hash that an
  // MD5 of that reading confirms, and has the source's line ends; or the row's error, on
  // standard error with exit status 1.
  void AConversionTo4_01_00_data() { CaseRows(kNearMisses); }
  void AConversionTo4_01_00() {
    const fs::path source = FEnvironment->Folder() / "lote-4.00.00.xml";
    const fs::path converted = FEnvironment->Folder() / "lote-4.01.00.xml";
    const std::string sourceBytes = Spelled(*FRow, As4_00_00(FRow->Batch()));
    vexa::platform::WriteFileSafely(source, sourceBytes);
    const auto run = vexa::test::RunTool(
        ZEZ_TISS_CONVERT, {"-o", converted.string(), source.string(), "4.01.00"}, Tools());
    QVERIFY2(!HoldsLibxml2Messages(run.Errors), run.Errors.c_str());
    const bool refusedAsTheRowSays =
        run.Status == 1 && FRow->Error.Says &&
        QString::fromStdString(run.Errors).contains(QString::fromUtf8(FRow->Error.Says));
    if (FRow->Refused || (FRow->Error.OrReadAsAStandardParserReadsIt && run.Status != 0)) {
      QVERIFY2(refusedAsTheRowSays, run.Errors.c_str());
      return;
    }
    QVERIFY2(run.Status == 0, run.Errors.c_str());
    const std::string written = vexa::platform::ReadRegularFile(converted);
    const std::string meant = Meant();
    for (const char* element : {"nomeProfissional", "observacao"}) {
      const auto reading = vexa::test::ReadAsStandardParser(written, element);
      QVERIFY2(reading.WellFormed, reading.Error.c_str());
      QCOMPARE(reading.Values, vexa::test::ReadAsStandardParser(meant, element).Values);
    }
    QCOMPARE(vexa::test::ReadAsStandardParser(written, "hash").Hash,
             vexa::test::StandardHash(written));
    QVERIFY(LineBreaksOf(written) == LineBreaksOf(sourceBytes));
    QVERIFY(XmllintValidates(converted));
  }

  // --in-place on the batch as 4.00.00 writes it replaces the file with what -o writes where that
  // passes every check, and leaves it as it was, with exit status 1, where it does not.
  void AConversionInPlace_data() { CaseRows(kNearMisses); }
  void AConversionInPlace() {
    const fs::path source = FEnvironment->Folder() / "lote-4.00.00.xml";
    const fs::path converted = FEnvironment->Folder() / "lote-4.01.00.xml";
    const std::string bytes = Spelled(*FRow, As4_00_00(FRow->Batch()));
    vexa::platform::WriteFileSafely(source, bytes);
    const auto toOut = vexa::test::RunTool(
        ZEZ_TISS_CONVERT, {"-o", converted.string(), source.string(), "4.01.00"}, Tools());
    const auto inPlace =
        vexa::test::RunTool(ZEZ_TISS_CONVERT, {"--in-place", source.string(), "4.01.00"}, Tools());
    QVERIFY2(!HoldsLibxml2Messages(inPlace.Errors), inPlace.Errors.c_str());
    if (toOut.Status == 0) {
      QVERIFY2(inPlace.Status == 0, inPlace.Errors.c_str());
      QCOMPARE(vexa::platform::ReadRegularFile(source), vexa::platform::ReadRegularFile(converted));
      QVERIFY(
          vexa::test::ReadAsStandardParser(vexa::platform::ReadRegularFile(source), {}).WellFormed);
    } else {
      QCOMPARE(inPlace.Status, 1);
      QVERIFY(vexa::platform::ReadRegularFile(source) == bytes);
    }
  }

  // "Sanitizar o XML e corrigir Hash" then "Salvar": libxml2 reads in the file every letter of
  // the names, without accents, and each punctuation mark as its ASCII look-alike; the new hash
  // is valid to tiss-check and confirmed by an MD5 of libxml2's reading.
  void SanitizeThenSave_data() {
    CaseRows(kNearMisses, [](const TNearMiss& row) { return row.Sanitized != nullptr; });
  }
  void SanitizeThenSave() {
    TFXmlEditor& editor = Open();
    FEnvironment->Dialogs().SolverNamed = QStringLiteral("Sanitizar o XML e corrigir Hash");
    QVERIFY(HashRow(editor) >= 0);
    editor.SolverClicked(HashRow(editor));
    QVERIFY(QTest::qWaitFor([&] { return FServices->Validations == 2 && Idle(editor); }, 60000));
    QVERIFY(editor.Salvar());

    const std::string saved = vexa::platform::ReadRegularFile(FFile);
    const std::string expected = Fixture(FRow->Sanitized);
    for (const char* element : {"nomeProfissional", "observacao"}) {
      const auto reading = vexa::test::ReadAsStandardParser(saved, element);
      QVERIFY2(reading.WellFormed, reading.Error.c_str());
      QCOMPARE(reading.Values, vexa::test::ReadAsStandardParser(expected, element).Values);
    }
    QVERIFY(HashReason(test::TissCheck(FFile, Tools())).endsWith(QStringLiteral("está válido.")));
    QCOMPARE(vexa::test::ReadAsStandardParser(saved, "hash").Hash, vexa::test::StandardHash(saved));
    QVERIFY(XmllintValidates(FFile));
  }

  // "Formatar XML", "Salvar", then the hash's fix in ISO-8859-1 where it is not valid so, and
  // "Salvar": libxml2 reads in the file the values it means (a reference to CR still a CR), and
  // tiss-check finds no error in it; its hash, an MD5 of that reading, is the one it had, and its
  // line ends are the file's.
  void FormatSaveThenTheHashFix_data() { CaseRows(kNearMisses, ReadAsItMeans); }
  void FormatSaveThenTheHashFix() {
    TFXmlEditor& editor = Open();
    editor.FormatarXML();
    QVERIFY(QTest::qWaitFor([&] { return FServices->Validations == 2 && Idle(editor); }, 60000));
    QVERIFY(editor.Salvar());
    if (const int hashRow = HashRowToFix(editor); hashRow >= 0) {
      QVERIFY(FixedTheHash(editor, hashRow, FEnvironment->Dialogs(), *FServices));
      QVERIFY(editor.Salvar());
    }

    const std::string saved = vexa::platform::ReadRegularFile(FFile);
    const auto reading = vexa::test::ReadAsStandardParser(saved, {});
    QVERIFY2(reading.WellFormed, reading.Error.c_str());
    const std::string meant = Meant();
    QCOMPARE(reading.HashedText, vexa::test::ReadAsStandardParser(meant, {}).HashedText);
    QCOMPARE(reading.Hash, vexa::test::StandardHash(meant));
    QVERIFY(LineBreaksOf(saved) == LineBreaksOf(FBytes));
    const std::string check = test::TissCheck(FFile, Tools());
    for (const TFinding& finding : Findings(check)) {
      QVERIFY2(
          finding.Type() != QStringLiteral("error") && finding.Type() != QStringLiteral("fatal"),
          qPrintable(finding.Reason));
    }
    QVERIFY(
        HashReason(check).startsWith(QStringLiteral("O hash informado no arquivo está válido")));
  }

  // A file opened read-only for its encoding: the commands that would change it are off, the
  // notice says how to edit it, and typing, pasting, Ctrl+S, "Formatar XML", "Converter Versão",
  // the guide's edit and the hash's fix, asked for all the same, change nothing and validate
  // nothing; "Sair" asks nothing and leaves the file as it was.
  void AFileOpenedReadOnlyChangesNothing_data() { CaseRows(kNearMisses, OpenedReadOnly); }
  void AFileOpenedReadOnlyChangesNothing() {
    TFXmlEditor& editor = Open();
    TRecordingDialogs& dialogs = FEnvironment->Dialogs();
    QVERIFY2(dialogs.Shown.join(u'|').contains(
                 QStringLiteral("use \"Salvar como...\": o programa salva uma cópia em "
                                "ISO-8859-1")),
             qPrintable(dialogs.Shown.join(u'|')));
    for (const char* command : {"Salvar", "Salvar todos", "Formatar XML", "Converter Versão"}) {
      QVERIFY2(!WindowAction(*FWindow, command)->isEnabled(), command);
    }
    QVERIFY(WindowAction(*FWindow, "Salvar como...")->isEnabled());
    const int hashRow = HashRow(editor);
    QVERIFY(hashRow >= 0);
    QVERIFY(!(editor.Messages().flags(editor.Messages().index(hashRow, TMessageModel::colSolver)) &
              Qt::ItemIsEnabled));

    const std::string text = editor.Text();
    editor.Editor()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    QTest::keyClicks(editor.Editor(), QStringLiteral("x"));
    QTest::keyClick(editor.Editor(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(FWindow.get(), Qt::Key_S, Qt::ControlModifier);
    editor.FormatarXML();
    editor.ConverterVersao();
    editor.EditarGuia();
    FEnvironment->Dialogs().SolverNamed =
        QStringLiteral("Corrigir Hash com codificação ISO-8859-1");
    editor.SolverClicked(hashRow);
    editor.ExecuteSolver(editor.Messages().Rows()[static_cast<std::size_t>(hashRow)].MsgId);
    QVERIFY(QTest::qWaitFor([&] { return Idle(editor); }, 60000));
    QCOMPARE(editor.Text(), text);
    QVERIFY(!editor.ZelvanoController()->Modified());
    QVERIFY(!editor.Caption().endsWith(u'*'));
    QCOMPARE(FServices->Validations, 1);
    QVERIFY(dialogs.SolverChoices.isEmpty());
    QVERIFY(dialogs.Executed.isEmpty());

    WindowAction(*FWindow, "Sair")->trigger();
    QVERIFY(!FWindow->isVisible());
    QVERIFY2(dialogs.Asked.isEmpty(), qPrintable(dialogs.Asked.join(u'|')));
    QCOMPARE(vexa::platform::ReadRegularFile(FFile), FBytes);
  }

  // "Salvar como..." writes the file in ISO-8859-1, under a declaration that says so: the
  // program and libxml2 read in it the text the window showed, and the window then edits it as
  // any other file, under its name; once the hash is fixed and the file saved, tiss-check calls
  // the hash valid, as an MD5 of libxml2's reading confirms. The file opened stays as it was.
  void SalvarComoWritesItInIso88591_data() { CaseRows(kNearMisses, OpenedReadOnly); }
  void SalvarComoWritesItInIso88591() {
    TFXmlEditor& editor = Open();
    const std::string shown = editor.Text();
    const fs::path copy = FEnvironment->Folder() / "lote-latin1.xml";
    TRecordingDialogs& dialogs = FEnvironment->Dialogs();
    QVERIFY(SavedAsCopy(editor, copy));

    const std::string saved = vexa::platform::ReadRegularFile(copy);
    QVERIFY(saved.starts_with(R"(<?xml version="1.0" encoding="ISO-8859-1"?>)"));
    const auto standard = vexa::test::ReadAsStandardParser(saved, {});
    QVERIFY2(standard.WellFormed, standard.Error.c_str());
    QCOMPARE(standard.HashedText,
             vexa::test::ReadAsStandardParser(DeclaredUtf8(shown), {}).HashedText);
    QCOMPARE(standard.HashedText, vexa::test::ReadAsStandardParser(FRow->Batch(), {}).HashedText);
    QCOMPARE(vexa::xml::ReadText(std::string(saved)).Text, editor.Text());
    for (const TFinding& finding : Findings(test::TissCheck(copy, Tools()))) {
      QVERIFY2(
          finding.Type() != QStringLiteral("error") && finding.Type() != QStringLiteral("fatal"),
          qPrintable(finding.Reason));
    }

    QVERIFY(!editor.Editor()->isReadOnly());
    QCOMPARE(TabText(editor), QStringLiteral("lote-latin1.xml"));
    QCOMPARE(editor.ZelvanoController()->FileName(), copy.string());
    QVERIFY(WindowAction(*FWindow, "Formatar XML")->isEnabled());
    QVERIFY(editor.Messages().flags(
                editor.Messages().index(HashRow(editor), TMessageModel::colSolver)) &
            Qt::ItemIsEnabled);
    editor.Editor()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    QTest::keyClicks(editor.Editor(), QStringLiteral(" "));
    QVERIFY(editor.ZelvanoController()->Modified());
    if (const int hashRow = HashRowToFix(editor); hashRow >= 0) {
      QVERIFY(FixedTheHash(editor, hashRow, FEnvironment->Dialogs(), *FServices));
    }
    WindowAction(*FWindow, "Salvar")->trigger();
    QVERIFY(!editor.ZelvanoController()->Modified());
    QVERIFY2(dialogs.Asked.isEmpty(), qPrintable(dialogs.Asked.join(u'|')));

    const std::string fixed = vexa::platform::ReadRegularFile(copy);
    const QString hash = HashReason(test::TissCheck(copy, Tools()));
    QVERIFY2(hash.startsWith(QStringLiteral("O hash informado no arquivo está válido")),
             qPrintable(hash));
    QCOMPARE(vexa::test::ReadAsStandardParser(fixed, "hash").Hash, vexa::test::StandardHash(fixed));
    QCOMPARE(vexa::platform::ReadRegularFile(FFile), FBytes);
  }

  // The copy that "Salvar como..." made begins its own undo history: a character typed into it
  // and undone, then Ctrl+Z again and Ctrl+S, ask nothing and leave the copy as it was written,
  // under its ISO-8859-1 declaration, which the program and libxml2 read as the editor's text.
  void NoUndoAfterSalvarComoBringsTheWideDeclarationBack_data() {
    CaseRows(kNearMisses, OpenedReadOnly);
  }
  void NoUndoAfterSalvarComoBringsTheWideDeclarationBack() {
    TFXmlEditor& editor = Open();
    const std::string shown = editor.Text();
    const fs::path copy = FEnvironment->Folder() / "copia.xml";
    TRecordingDialogs& dialogs = FEnvironment->Dialogs();
    QVERIFY(SavedAsCopy(editor, copy));
    const std::string copied = vexa::platform::ReadRegularFile(copy);
    const std::string copiedText = editor.Text();

    editor.Editor()->setFocus();
    editor.Editor()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    QTest::keyClicks(editor.Editor(), QStringLiteral("x"));
    QTest::keyClick(editor.Editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor.Text(), copiedText);
    QTest::keyClick(editor.Editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor.Text(), copiedText);
    QTest::keyClick(FWindow.get(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(QTest::qWaitFor([&] { return Idle(editor); }, 60000));
    QVERIFY2(dialogs.Asked.isEmpty(), qPrintable(dialogs.Asked.join(u'|')));

    const std::string saved = vexa::platform::ReadRegularFile(copy);
    QCOMPARE(saved, copied);
    QCOMPARE(vexa::xml::DeclaredEncoding(saved).Name, std::string_view("ISO-8859-1"));
    QCOMPARE(vexa::xml::ReadText(std::string(saved)).Text, editor.Text());
    const auto standard = vexa::test::ReadAsStandardParser(saved, {});
    QVERIFY2(standard.WellFormed, standard.Error.c_str());
    QCOMPARE(standard.HashedText,
             vexa::test::ReadAsStandardParser(DeclaredUtf8(shown), {}).HashedText);
  }

  // A double click on the hash's finding and on the row's error puts the caret on the text they
  // name, after the accents of their line.
  void ADoubleClickOnAFinding_data() { CaseRows(kNearMisses, ReadAsItMeans); }
  void ADoubleClickOnAFinding() {
    TFXmlEditor& editor = Open();
    const auto& rows = editor.Messages().Rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const bool hash = rows[i].Reason.starts_with("O hash");
      const bool error = rows[i].MsgType == vexa::xml::mtError && FRow->Error.At;
      if (!hash && !error) continue;
      editor.Editor()->setCursorPosition(0, 0);
      emit editor.MessageView()->doubleClicked(
          editor.Messages().index(static_cast<int>(i), TMessageModel::colMensagem));
      const auto caret = static_cast<qsizetype>(
          editor.Editor()->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
      const QByteArray there = editor.Editor()->text().toUtf8().mid(caret);
      QVERIFY2(there.startsWith(hash ? QByteArray("<ans:hash>") : QByteArray(FRow->Error.At)),
               (there.left(40).toStdString() + " <- " + rows[i].Reason.substr(0, 60)).c_str());
    }
  }

 private:
  // The rows of a file the program reads as it means: no file refused, none whose name may
  // leave it so.
  static bool ReadAsItMeans(const TNearMiss& row) {
    return !row.Refused && !row.Error.OrReadAsAStandardParserReadsIt;
  }

  static bool OpenedReadOnly(const TNearMiss& row) { return row.OpenedReadOnly; }

  std::string Meant() const { return FRow->Meant ? FRow->Meant() : FBytes; }

  // "Salvar como..." of the file opened, to copy: false when the copy's validation did not end.
  bool SavedAsCopy(TFXmlEditor& editor, const fs::path& copy) {
    FEnvironment->Dialogs().SaveAs = QString::fromStdString(copy.string());
    WindowAction(*FWindow, "Salvar como...")->trigger();
    return QTest::qWaitFor([&] { return FServices->Validations == 2 && Idle(editor); }, 60000);
  }

  // The text of the window's tab of a document.
  QString TabText(TFXmlEditor& editor) const {
    for (QTabWidget* tabs : FWindow->findChildren<QTabWidget*>()) {
      if (const int index = tabs->indexOf(&editor); index >= 0) return tabs->tabText(index);
    }
    return {};
  }

  vexa::test::TToolEnvironment Tools() const { return {FEnvironment->Folder() / "data", {}}; }

  TFXmlEditor& Open() {
    FWindow = ShownWindow(FServices);
    return OpenValidated(*FWindow, FFile, FBytes);
  }

  std::optional<TWindowEnvironment> FEnvironment;
  std::shared_ptr<TValidationCountingServices> FServices;
  std::unique_ptr<TFPrincipal> FWindow;
  const TNearMiss* FRow = nullptr;
  std::string FBytes;
  fs::path FFile;
};

}  // namespace zelvano::ui::test

ZEZ_WINDOW_TEST_CLASS(zelvano::ui::test::NearMissesTest);

#include "NearMissesTest.moc"
