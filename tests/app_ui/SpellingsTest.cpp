#include <QtTest>
#include <algorithm>
#include <memory>
#include <optional>

#include "app/ui/Principal.h"
#include "app/ui/Services.h"
#include "app/ui/XmlEditor.h"
#include "platform/Files.h"
#include "support/CaseRows.h"
#include "support/CountingServices.h"
#include "support/OpenedFile.h"
#include "support/StandardParser.h"
#include "support/TextEdits.h"
#include "support/ToolRoads.h"
#include "support/ToolRun.h"
#include "support/WindowEnvironment.h"
#include "support/WindowTestClasses.h"

// One consultation batch with accented names and a long accented observation (498 characters,
// six "ção"), spelled the four ways other systems write it, through every road a clerk takes:
// the tools as run from a shell and the window driven as a clerk drives it. Each test is one
// column of the table, its rows the four spellings; every row gives the column's one result,
// which for the ISO-8859-1 spelling (the file as ANS asks for it) is what the program gave
// before it read UTF-8 files as UTF-8, kept under tests/fixtures/tiss/encoding/.
namespace zelvano::ui::test {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFixture = "tiss/encoding/consulta-acentos.xml";
// The digests of the batch's text as parsed: in ISO-8859-1 (the file's hash) and in UTF-8.
constexpr const char* kDigestIso88591 = "bb66f088da229a43b889fac30b278aa8";
constexpr const char* kDigestUtf8 = "1b38608d64cacaa2926d5192594a7830";

// Every character above ASCII as a decimal character reference.
std::string AsReferences(const std::string& latin1) {
  std::string text;
  for (const unsigned char c : latin1) {
    text += c < 0x80 ? std::string(1, static_cast<char>(c)) : "&#" + std::to_string(c) + ";";
  }
  return text;
}

struct TSpelling {
  const char* Name;
  // The file's bytes, from the ISO-8859-1 fixture's.
  std::string (*Spell)(const std::string& latin1);
  // Whether the bytes are UTF-8 (after the mark, if any), else ISO-8859-1.
  bool Utf8;
};

const TSpelling kSpellings[] = {
    {"ISO-8859-1 raw", [](const std::string& latin1) { return latin1; }, false},
    {"UTF-8 raw", Utf8Spelled, true},
    {"UTF-8 raw with a byte-order mark",
     [](const std::string& latin1) { return kByteOrderMark + Utf8Spelled(latin1); }, true},
    {"UTF-8 with character references",
     [](const std::string& latin1) {
       return vexa::test::Replaced(AsReferences(latin1), kLatin1Declaration, kUtf8Declaration);
     },
     true},
};

// The characters of a spelling's bytes, as UTF-8, without the mark.
std::string Characters(const TSpelling& spelling, const std::string& bytes) {
  if (!spelling.Utf8) return Utf8OfLatin1(bytes);
  return bytes.starts_with(kByteOrderMark) ? bytes.substr(3) : bytes;
}

}  // namespace

class SpellingsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    FEnvironment.emplace();
    FServices = std::make_shared<TValidationCountingServices>();
    FSpelling = &CurrentCase(kSpellings);
    FBytes = FSpelling->Spell(FixtureText(kFixture));
    FFile = FEnvironment->Folder() / "lote.xml";
    vexa::platform::WriteFileSafely(FFile, FBytes);
  }

  void cleanup() {
    FWindow.reset();
    FEnvironment.reset();
  }

  // Every finding as before, at the line and column libxml2 gives: the column counts characters
  // as the file's text has them (a reference is its own characters).
  void EveryFindingAtItsLineAndColumn_data() { CaseRows(kSpellings); }
  void EveryFindingAtItsLineAndColumn() {
    const auto expected = Findings(FixtureText("tiss/encoding/consulta-acentos.tiss-check.tsv"));
    const auto found = Findings(TissCheck(FFile));
    QCOMPARE(found.size(), expected.size());
    // The hash's element, the one finding placed after the accents of its line.
    const std::string text = Characters(*FSpelling, FBytes);
    const std::size_t hash = text.find("<ans:hash>");
    const std::size_t lineStart = text.rfind('\n', hash) + 1;
    const QString hashColumn = QString::number(
        QString::fromStdString(text.substr(lineStart, hash - lineStart)).size() + 1);
    for (std::size_t i = 0; i < found.size(); ++i) {
      QString place = expected[i].Place;
      if (expected[i].Reason.startsWith(QStringLiteral("O hash"))) {
        QStringList fields = place.split(QLatin1Char('\t'));
        fields[2] = hashColumn;
        place = fields.join(QLatin1Char('\t'));
      } else {
        QCOMPARE(found[i].Reason, expected[i].Reason);
      }
      QCOMPARE(found[i].Place, place);
    }
  }

  // The hash is the one ANS asks for (the text as parsed, in ISO-8859-1), the UTF-8 digest the
  // one of the same text.
  void TheHashsDigests_data() { CaseRows(kSpellings); }
  void TheHashsDigests() {
    QCOMPARE(HashReason(TissCheck(FFile)),
             QStringLiteral("O hash informado no arquivo está válido e de acordo com a "
                            "codificação padronizada pelo TISS/ANS (ISO-8859-1). Entretanto, "
                            "algumas operadoras podem calculá-lo utilizando uma outra "
                            "codificação (UTF-8) e recusar o seu arquivo. Caso isso ocorra, "
                            "altere o hash do arquivo para \"%1\" ou então faça a sanitização "
                            "do XML para diminuir as possibilidades de divergência.")
                 .arg(QLatin1String(kDigestUtf8)));
    QVERIFY(FBytes.find(kDigestIso88591) != std::string::npos);
  }

  // The schema's lengths count characters as xmllint does: the observation of 498 characters
  // and of 500 (the most the schema allows) passes, one of 501 does not, for both.
  void TheSchemasLengthsAsXmllintCountsThem_data() { CaseRows(kSpellings); }
  void TheSchemasLengthsAsXmllintCountsThem() {
    const QString valid = QStringLiteral(
        "O XML está de acordo com o schema XSD da versão 4.01.00 do componente de comunicação.");
    const struct {
      const char* Added;
      bool Valid;
    } lengths[] = {{"", true}, {"..", true}, {"...", false}};
    for (const auto& length : lengths) {
      const fs::path file = FEnvironment->Folder() / "observacao.xml";
      vexa::platform::WriteFileSafely(
          file, vexa::test::Replaced(FBytes, "</ans:observacao>",
                                     std::string(length.Added) + "</ans:observacao>"));
      const auto findings = Findings(TissCheck(file));
      const bool schemaValid = std::any_of(findings.begin(), findings.end(),
                                           [&](const TFinding& f) { return f.Reason == valid; });
      QVERIFY2(schemaValid == length.Valid, length.Added);
      QVERIFY2(XmllintValidates(file) == length.Valid, length.Added);
    }
  }

  // "Sanitizar o XML e corrigir Hash" then "Salvar": the file, its byte-order mark kept, read by
  // libxml2 obeying its declaration holds the names without their accents, and its new hash is
  // valid, as is the file against the schema.
  void SanitizeThenSave_data() { CaseRows(kSpellings); }
  void SanitizeThenSave() {
    TFXmlEditor& editor = Open();
    FEnvironment->Dialogs().SolverNamed = QStringLiteral("Sanitizar o XML e corrigir Hash");
    QVERIFY(HashRow(editor) >= 0);
    editor.SolverClicked(HashRow(editor));
    QVERIFY(QTest::qWaitFor([&] { return FServices->Validations == 2 && Idle(editor); }, 60000));
    QVERIFY(editor.Salvar());

    const std::string saved = vexa::platform::ReadRegularFile(FFile);
    const std::string before = FixtureText("tiss/encoding/consulta-acentos.sanitizado.xml");
    if (!FSpelling->Utf8) QCOMPARE(saved, before);
    QCOMPARE(saved.starts_with(kByteOrderMark), FBytes.starts_with(kByteOrderMark));
    for (const char* element : {"nomeProfissional", "observacao"}) {
      const auto reading = vexa::test::ReadAsStandardParser(saved, element);
      QVERIFY2(reading.WellFormed, reading.Error.c_str());
      QCOMPARE(reading.Values, vexa::test::ReadAsStandardParser(before, element).Values);
    }
    QVERIFY(HashReason(TissCheck(FFile)).endsWith(QStringLiteral("está válido.")));
    QVERIFY(XmllintValidates(FFile));
  }

  // The guide form of tiss-report's PDF, as pdftotext reads it: its words in their order (the
  // blanks between them follow the fonts' widths).
  void TheGuideFormAsPdftotextReadsIt_data() { CaseRows(kSpellings); }
  void TheGuideFormAsPdftotextReadsIt() {
    const fs::path pdf = FEnvironment->Folder() / "guia.pdf";
    const auto run =
        vexa::test::RunTool(ZEZ_TISS_REPORT, {FFile.string(), "guia", "-o", pdf.string()}, Tools());
    QVERIFY2(run.Status == 0, run.Output.c_str());
    const auto words = [](const std::string& text) {
      return QString::fromStdString(text).simplified();
    };
    QCOMPARE(words(vexa::test::RunTool("pdftotext", {"-layout", pdf.string(), "-"}, {}).Output),
             words(FixtureText("tiss/encoding/consulta-acentos.guia.txt")));
  }

  // The editor shows the file's characters.
  void TheEditorsText_data() { CaseRows(kSpellings); }
  void TheEditorsText() {
    QCOMPARE(QString::fromStdString(Open().Text()),
             QString::fromStdString(Characters(*FSpelling, FBytes)));
  }

  // The batch as 4.00.00 writes it, converted by tiss-convert to 4.01.00: libxml2 reads the same
  // values in the result, which is valid against the schema.
  void AConversionTo4_01_00_data() { CaseRows(kSpellings); }
  void AConversionTo4_01_00() {
    const fs::path source = FEnvironment->Folder() / "lote-4.00.00.xml";
    const fs::path converted = FEnvironment->Folder() / "lote-4.01.00.xml";
    vexa::platform::WriteFileSafely(source, As4_00_00(FBytes));
    const auto run = vexa::test::RunTool(
        ZEZ_TISS_CONVERT, {"-o", converted.string(), source.string(), "4.01.00"}, Tools());
    QVERIFY2(run.Status == 0, run.Errors.c_str());

    const std::string written = vexa::platform::ReadRegularFile(converted);
    const std::string before = FixtureText("tiss/encoding/consulta-acentos.convertido.xml");
    if (!FSpelling->Utf8) QCOMPARE(written, before);
    for (const char* element : {"nomeProfissional", "observacao", "hash"}) {
      const auto reading = vexa::test::ReadAsStandardParser(written, element);
      QVERIFY2(reading.WellFormed, reading.Error.c_str());
      QCOMPARE(reading.Values, vexa::test::ReadAsStandardParser(before, element).Values);
    }
    QVERIFY(XmllintValidates(converted));
  }

 private:
  vexa::test::TToolEnvironment Tools() const { return {FEnvironment->Folder() / "data", {}}; }

  std::string TissCheck(const fs::path& file) const { return test::TissCheck(file, Tools()); }

  TFXmlEditor& Open() {
    FWindow = ShownWindow(FServices);
    return OpenValidated(*FWindow, FFile, FBytes);
  }

  std::optional<TWindowEnvironment> FEnvironment;
  std::shared_ptr<TValidationCountingServices> FServices;
  std::unique_ptr<TFPrincipal> FWindow;
  const TSpelling* FSpelling = nullptr;
  std::string FBytes;
  fs::path FFile;
};

}  // namespace zelvano::ui::test

ZEZ_WINDOW_TEST_CLASS(zelvano::ui::test::SpellingsTest);

#include "SpellingsTest.moc"
