#include <Qsci/qsciscintilla.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <functional>

#include "app/ui/Principal.h"
#include "app/ui/Services.h"
#include "app/ui/VersionConverterSelect.h"
#include "app/ui/XmlEditor.h"
#include "app/ui/grids/GuiasTissPage.h"
#include "platform/Files.h"
#include "platform/Windows1252.h"
#include "support/CountingServices.h"
#include "support/OpenedFile.h"
#include "support/RepeatedStrays.h"
#include "support/StandardParser.h"
#include "support/TextEdits.h"
#include "support/ToolRun.h"
#include "support/WindowEnvironment.h"
#include "xml/XmlEncodingCheck.h"
#include "xml/XmlTextReading.h"

namespace zelvano::ui::test {

namespace fs = std::filesystem;

// What a file saved by the window reads as to another system (libxml2 obeying the file's
// declaration): every rewrite and the editor's own text.
class EncodingTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    FEnvironment.emplace();
    FDialogs = &FEnvironment->Dialogs();
    FServices = std::make_shared<TValidationCountingServices>();
  }

  void cleanup() {
    FWindow.reset();
    FEnvironment.reset();
  }

  // A batch that declares UTF-8, or nothing, and spells its accents as references
  // ("&#201;xerese", "cobran&#195;&#167;a"), or whose values comments, processing instructions
  // and CDATA sections split ("R-<!--x-->3403"), rewritten by each command of the window and
  // saved: the file is well formed for libxml2 and holds the same values, and what the clerk
  // typed reads as typed.
  void EveryRewriteSavesWhatAStandardParserReadsAsTheProgramDoes() {
    struct TRoad {
      const char* Name;
      std::function<void(TFXmlEditor&)> Run;
      // The guide number as the road leaves it, and the second procedure's description.
      const char* Numero;
      const char* Descricao;
      // The version and the hash after it; the validations it takes.
      const char* Padrao;
      bool NewHash;
      int Validations;
    };
    const TRoad roads[] = {
        {"Converter Versão",
         [this](TFXmlEditor& editor) {
           FDialogs->OnExecute = [](QDialog& dialog) {
             for (auto* choice : dialog.findChildren<QRadioButton*>()) {
               if (choice->text() == QStringLiteral("4.00.00")) choice->setChecked(true);
             }
             return true;
           };
           editor.ConverterVersao();
         },
         "R-3403", "Diaria de enfermaria", "4.00.00", true, 2},
        {"Corrigir",
         [this](TFXmlEditor& editor) {
           FDialogs->SolverAnswer = 0;
           editor.SolverClicked(HashRow(editor));
         },
         "R-3403", "Diaria de enfermaria", "4.01.00", true, 2},
        {"Formatar XML", [](TFXmlEditor& editor) { editor.FormatarXML(); }, "R-3403",
         "Diaria de enfermaria", "4.01.00", false, 2},
        {"Edição de Guia",
         [this](TFXmlEditor& editor) {
           FDialogs->OnExecute = [](QDialog& dialog) {
             auto* numero = dialog.findChild<QLineEdit*>(QStringLiteral("edNumeroGuiaPrestador"));
             numero->setText(numero->text() + QStringLiteral("É"));
             dialog.findChild<QPushButton*>(QStringLiteral("btSalvar"))->click();
             return dialog.result() == QDialog::Accepted;
           };
           editor.GuiasTissPage()->SetCurrentOrdem(1);
           editor.EditarGuia();
         },
         "R-3403\xC3\x89", "Diaria de enfermaria", "4.01.00", false, 2},
        {"digitado",
         [](TFXmlEditor& editor) {
           editor.Editor()->setText(QString::fromStdString(
               vexa::test::Replaced(editor.Text(), "Diaria de", "Di\xC3\xA1ria de")));
         },
         "R-3403", "Di\xC3\xA1ria de enfermaria", "4.01.00", false, 1},
    };
    for (const char* fixture : {"internacao-utf8-referencias.xml", "internacao-sem-declaracao.xml",
                                "internacao-valores-partidos.xml"}) {
      const std::string original = FixtureText(std::string("tiss/encoding/") + fixture);
      for (const TRoad& road : roads) {
        const QByteArray label = QByteArray(fixture) + ", " + road.Name;
        TFXmlEditor& editor = Open(original);
        road.Run(editor);
        QVERIFY2(
            QTest::qWaitFor(
                [&] { return FServices->Validations == road.Validations && Idle(editor); }, 60000),
            label);
        QVERIFY2(editor.Salvar(), label);
        const std::string saved = vexa::platform::ReadRegularFile(FFile);
        const auto descricoes = vexa::test::ReadAsStandardParser(saved, "descricaoProcedimento");
        QVERIFY2(descricoes.WellFormed, label + ": " + QByteArray::fromStdString(descricoes.Error));
        QVERIFY2(descricoes.Values.size() == 3 &&
                     descricoes.Values[0] == "\xC3\x89xerese de les\xC3\xA3o" &&
                     descricoes.Values[1] == road.Descricao,
                 label);
        QVERIFY2(vexa::test::ReadAsStandardParser(saved, "observacao").Values ==
                     vexa::test::ReadAsStandardParser(original, "observacao").Values,
                 label);
        QVERIFY2(vexa::test::ReadAsStandardParser(saved, "numeroGuiaPrestador").Values ==
                     std::vector<std::string>{road.Numero},
                 label);
        QVERIFY2(vexa::test::ReadAsStandardParser(saved, "Padrao").Values ==
                     std::vector<std::string>{road.Padrao},
                 label);
        QVERIFY2((vexa::test::ReadAsStandardParser(saved, "hash").Values ==
                  std::vector<std::string>{"fedcba9876543210fedcba9876543210"}) != road.NewHash,
                 label);
        cleanup();
        init();
      }
    }
  }

  // A wrong hash fixed by "Corrigir" (each of its three fixes) and saved, in a batch whose
  // observation is on two lines: the file keeps its line ends (one whose lines end in LF, the
  // value's LF too; one in CR LF as before, the value's break a LF that the program reads as
  // CR LF), and its hash is that of the text as saved, to tiss-check and to the MD5 of the texts
  // libxml2 reads.
  void AFixedHashIsThatOfTheTextAsSaved() {
    using vexa::test::TDigestEncoding;
    const std::string lf =
        FixtureText("tiss/quebras-de-linha/consulta-lf-observacao-em-duas-linhas.xml");
    const std::string observacao =
        "<ans:observacao>Retorno em 30 dias.\nTrazer os exames e a prescri\xC3\xA7\xC3\xA3o."
        "</ans:observacao>";
    const struct {
      const char* Solver;
      TDigestEncoding Encoding;
      const char* Verdict;
      bool KeepsTheValue;
    } fixes[] = {
        {"Corrigir Hash com codificação ISO-8859-1", TDigestEncoding::Iso88591,
         "O hash informado no arquivo está válido e de acordo com a codificação padronizada", true},
        {"Corrigir Hash com codificação UTF-8", TDigestEncoding::Utf8,
         "O hash informado no arquivo está válido, porém utilizando a codificação UTF-8", true},
        {"Sanitizar o XML e corrigir Hash", TDigestEncoding::Iso88591,
         "informado no arquivo está válido.", false},
    };
    for (const std::string lineBreak : {"\n", "\r\n"}) {
      const std::string original = vexa::test::ReplacedAll(lf, "\n", lineBreak);
      for (const auto& fix : fixes) {
        const QByteArray label = QByteArray(fix.Solver) + (lineBreak == "\n" ? ", LF" : ", CR LF");
        TFXmlEditor& editor = Open(original);
        FDialogs->SolverNamed = QString::fromUtf8(fix.Solver);
        QVERIFY2(HashRow(editor) >= 0, label);
        editor.SolverClicked(HashRow(editor));
        QVERIFY2(
            QTest::qWaitFor([&] { return FServices->Validations == 2 && Idle(editor); }, 60000),
            label);
        QVERIFY2(editor.Salvar(), label);

        const std::string saved = vexa::platform::ReadRegularFile(FFile);
        const std::string text = vexa::xml::ReadText(std::string(saved)).Text;
        const std::string lines =
            vexa::test::Replaced(text, vexa::test::ElementText(text, "observacao"), "");
        QVERIFY2(vexa::test::ReplacedAll(lines, lineBreak, "").find_first_of("\r\n") ==
                     std::string::npos,
                 label);
        if (fix.KeepsTheValue) {
          QVERIFY2(text.find(observacao) != std::string::npos, label);
          QVERIFY2(vexa::test::ReadAsStandardParser(saved, "observacao").Values ==
                       vexa::test::ReadAsStandardParser(original, "observacao").Values,
                   label);
        }
        const auto hash = vexa::test::ReadAsStandardParser(saved, "hash");
        QVERIFY2(hash.WellFormed, label + ": " + QByteArray::fromStdString(hash.Error));
        QVERIFY2(
            hash.Values == std::vector<std::string>{vexa::test::StandardHash(saved, fix.Encoding)},
            label);
        const std::string check =
            vexa::test::RunTool(ZEZ_TISS_CHECK, {"--format", "tsv", FFile.string()},
                                {FEnvironment->Folder() / "data", {}})
                .Output;
        QVERIFY2(check.find("\ttiss.mensagem.hash\t") != std::string::npos &&
                     check.find(fix.Verdict) != std::string::npos,
                 label + ": " + QByteArray::fromStdString(check));
        cleanup();
        init();
      }
    }
  }

  // A file read as UTF-8 is saved in UTF-8: its own bytes stay byte for byte, and what is typed,
  // in a value or in a comment, is written as it stands, with nothing asked.
  void TheFilesOwnBytesStayAndWhatIsTypedIsUtf8() {
    const std::string original =
        vexa::test::Replaced(FixtureText("tiss/encoding/internacao-utf8-referencias.xml"),
                             "&#201;xerese de les&#227;o", "\xC3\x89xerese de les\xC3\xA3o");
    TFXmlEditor& editor = Open(original);
    const std::string typed =
        vexa::test::Replaced(vexa::test::Replaced(editor.Text(), "Diaria de", "Di\xC3\xA1ria de"),
                             "<ans:cabecalho>", "<!-- Revis\xC3\xA3o --><ans:cabecalho>");
    editor.Editor()->setText(QString::fromStdString(typed));
    QVERIFY(editor.Salvar());
    QCOMPARE(vexa::platform::ReadRegularFile(FFile),
             vexa::test::Replaced(vexa::test::Replaced(original, "Diaria de", "Di\xC3\xA1ria de"),
                                  "<ans:cabecalho>", "<!-- Revis\xC3\xA3o --><ans:cabecalho>"));
    QVERIFY(FDialogs->Questions.isEmpty());
  }

  // A file that declares US-ASCII (and holds a byte that is not ASCII) is read in
  // Windows-1252: an accent typed where no reference may stand (a comment) is asked about before
  // anything is written.
  void AnAccentInACommentOfAFileReadInWindows1252IsAskedAbout() {
    const std::string original =
        vexa::test::Replaced(Ascii(FixtureText("tiss/encoding/internacao-utf8-referencias.xml")),
                             "Alta melhorado", "Alta melhorada \xC9");
    TFXmlEditor& editor = Open(original);
    editor.Editor()->setText(QString::fromStdString(vexa::test::Replaced(
        editor.Text(), "<ans:cabecalho>", "<!-- Revis\xC3\xA3o --><ans:cabecalho>")));
    FDialogs->YesNoAnswer = false;
    QVERIFY(!editor.Salvar());
    QCOMPARE(FDialogs->Questions, QStringList{CommentQuestion("lote.xml")});
    QCOMPARE(vexa::platform::ReadRegularFile(FFile), original);
    QVERIFY(editor.Caption().endsWith(QLatin1Char('*')));
  }

  // "Salvar todos" writes only the documents that changed. Two untouched files stay byte for
  // byte: a UTF-8 file with a raw Windows-1252 byte in a value and one with such a byte in a
  // comment (which a save writes in UTF-8). The one question is about the changed file, a
  // US-ASCII one read in Windows-1252, and names it; once mended, that file alone is written.
  void SaveAllWritesOnlyTheChangedFileAndNamesItInItsQuestion() {
    const std::string references = FixtureText("tiss/encoding/internacao-utf8-referencias.xml");
    const std::string inValue = vexa::test::Replaced(references, "&#201;xerese", "\xC9xerese");
    const std::string inComment = vexa::test::Replaced(references, "<ans:cabecalho>",
                                                       "<!-- Revis\xE3o -->\n  <ans:cabecalho>");
    const std::string original =
        vexa::test::Replaced(Ascii(references), "Alta melhorado", "Alta melhorada \xC9");
    TFXmlEditor& editor = Open(original);
    const fs::path valueFile = FEnvironment->Folder() / "byte-num-valor.xml";
    const fs::path commentFile = FEnvironment->Folder() / "byte-num-comentario.xml";
    OpenValidated(*FWindow, valueFile, inValue);
    OpenValidated(*FWindow, commentFile, inComment);
    editor.Editor()->setText(QString::fromStdString(vexa::test::Replaced(
        editor.Text(), "<ans:cabecalho>", "<!-- Revis\xC3\xA3o --><ans:cabecalho>")));
    FDialogs->YesNoAnswer = false;
    FWindow->SalvarTodos();
    QCOMPARE(FDialogs->Questions, QStringList{CommentQuestion("lote.xml")});
    QCOMPARE(vexa::platform::ReadRegularFile(FFile), original);

    editor.Editor()->setText(QString::fromStdString(
        vexa::test::Replaced(editor.Text(), "<!-- Revis\xC3\xA3o -->", "<!-- Revisao -->")));
    FWindow->SalvarTodos();
    QCOMPARE(FDialogs->Questions, QStringList{CommentQuestion("lote.xml")});
    QCOMPARE(vexa::platform::ReadRegularFile(FFile),
             vexa::test::Replaced(vexa::test::Replaced(original, "<ans:cabecalho>",
                                                       "<!-- Revisao --><ans:cabecalho>"),
                                  "\xC9", "&#201;"));
    QVERIFY(!editor.Caption().endsWith(QLatin1Char('*')));
    QCOMPARE(vexa::platform::ReadRegularFile(valueFile), inValue);
    QCOMPARE(vexa::platform::ReadRegularFile(commentFile), inComment);
  }

  // The finding of a UTF-8 file with UTF-8 accents and one Windows-1252 byte tells what mends it,
  // and not the ISO-8859-1 declaration that would garble its accents; followed ("Formatar XML",
  // then "Salvar"), it gives a file that libxml2 reads with every accent right.
  void FollowingTheEncodingFindingMendsTheFile() {
    TFXmlEditor& editor =
        Open(FixtureText("tiss/encoding/internacao-utf8-acentos-e-um-byte-windows-1252.xml"));
    QString finding;
    for (const auto& row : editor.Messages().Rows()) {
      if (row.Msg.find("byte 0xEA") != std::string::npos) finding = QString::fromStdString(row.Msg);
    }
    QVERIFY2(finding.contains(QStringLiteral("use \"Formatar XML\" e depois \"Salvar\"")),
             qPrintable(finding));
    QVERIFY2(!finding.contains(QStringLiteral("ISO-8859-1")), qPrintable(finding));

    editor.FormatarXML();
    QVERIFY(QTest::qWaitFor([&] { return FServices->Validations == 2 && Idle(editor); }, 60000));
    QVERIFY(editor.Salvar());
    QVERIFY(FDialogs->Questions.isEmpty());
    const std::string saved = vexa::platform::ReadRegularFile(FFile);
    const auto descricoes = vexa::test::ReadAsStandardParser(saved, "descricaoProcedimento");
    QVERIFY2(descricoes.WellFormed, descricoes.Error.c_str());
    QVERIFY(descricoes.Values ==
            (std::vector<std::string>{"\xC3\x89xerese de les\xC3\xA3o",
                                      "Di\xC3\xA1ria de enfermaria", "Clipe"}));
    QVERIFY(vexa::test::ReadAsStandardParser(saved, "observacao").Values ==
            std::vector<std::string>{"Alta melhorado, sem intercorr\xC3\xAAncias"});
  }

  // A UTF-8 batch with one stray byte after accents is shown as its writer meant it: the
  // encoding finding at its column in characters, its hash valid. The file on disk holds the byte
  // until a save: "Formatar XML" keeps the finding, at the character's new place; "Salvar" writes
  // the text in UTF-8, which reads back to the program and to libxml2 as the editor holds it, and
  // the finding is gone.
  void AStrayByteIsShownAsItsCharacterAndSavedInUtf8() {
    TFXmlEditor& editor =
        Open(FixtureText("tiss/encoding/internacao-utf8-um-byte-e3-apos-acentos.xml"));
    const std::string procedure = "\xC3\x89xerese de les\xC3\xA3o da regi\xC3\xA3o";
    QVERIFY(editor.Text().find(procedure) != std::string::npos);
    // The encoding finding and the hash's, beside what the batch's codes get anyway.
    std::vector<std::string> findings;
    for (const auto& row : editor.Messages().Rows()) {
      if (row.Reason.starts_with(kEncodingFinding) || row.Reason.starts_with("O hash")) {
        findings.push_back(std::to_string(row.MsgType) + " " + std::to_string(row.Line) + ":" +
                           std::to_string(row.LinePos) + " " + row.Reason);
      }
    }
    QCOMPARE(findings.size(), std::size_t{2});
    QVERIFY2(findings[0].starts_with(std::to_string(vexa::xml::mtError) + " 75:68 " +
                                     kEncodingFinding + " \"UTF-8\", mas o caractere \"\xC3\xA3\""),
             findings[0].c_str());
    QVERIFY2(findings[1].find("O hash informado no arquivo est\xC3\xA1 v\xC3\xA1lido") !=
                 std::string::npos,
             findings[1].c_str());

    QVERIFY(Validated(editor, [&] { editor.FormatarXML(); }));
    QCOMPARE(EncodingFindings(editor),
             StrayFinding(editor.Text(), findings[0].substr(findings[0].find(kEncodingFinding))));
    QVERIFY(Validated(editor, [&] { QVERIFY(editor.Salvar()); }));
    QVERIFY(EncodingFindings(editor).empty());
    const std::string saved = vexa::platform::ReadRegularFile(FFile);
    QCOMPARE(vexa::xml::ReadText(std::string(saved)).Text, editor.Text());
    QVERIFY(vexa::test::ReadAsStandardParser(saved, "descricaoProcedimento").Values.front() ==
            procedure);
  }

  // A UTF-8 batch on one line, as other systems write them, with one stray byte after accents,
  // which the window lays out as it opens it: the encoding finding tiss-check gives the file is
  // shown at the character's column in the text laid out, and stays, at its new place, through
  // "Formatar XML" and an ASCII character typed, while the file on disk holds the byte. An accent
  // typed makes the text one that "Salvar" writes whole in UTF-8: the finding goes, and the file
  // saved reads back as the text the window held, with no encoding finding.
  void AStrayByteOfAOneLineFileIsFoundUntilTheTextIsSaved() {
    const std::string bytes =
        FixtureText("tiss/encoding/internacao-utf8-uma-linha-byte-e3-apos-acentos.xml");
    const vexa::xml::TReadText file = vexa::xml::ReadText(std::string(bytes));
    const auto checked = vexa::xml::EncodingContradiction(file.Text, file.Reading);
    QVERIFY(checked && checked->Line == 1);
    TFXmlEditor& editor = Open(bytes);
    QVERIFY(editor.Text().find('\n') != std::string::npos);
    QCOMPARE(EncodingFindings(editor), StrayFinding(editor.Text(), checked->Reason));

    QVERIFY(Validated(editor, [&] { editor.FormatarXML(); }));
    QCOMPARE(EncodingFindings(editor), StrayFinding(editor.Text(), checked->Reason));

    const std::string value = "<ans:descricaoProcedimento>";
    QVERIFY(Validated(editor, [&] { Type(editor, value, value + "X"); }));
    QCOMPARE(EncodingFindings(editor), StrayFinding(editor.Text(), checked->Reason));

    QVERIFY(Validated(editor, [&] { Type(editor, value + "X", value + "\xC3\x81"); }));
    QVERIFY(EncodingFindings(editor).empty());

    QVERIFY(Validated(editor, [&] { QVERIFY(editor.Salvar()); }));
    QVERIFY(EncodingFindings(editor).empty());
    const std::string saved = vexa::platform::ReadRegularFile(FFile);
    const vexa::xml::TReadText back = vexa::xml::ReadText(std::string(saved));
    QCOMPARE(back.Text, editor.Text());
    QVERIFY(vexa::xml::EncodingContradictions(back.Text, back.Reading).empty());
    for (const char* element : {"descricaoProcedimento", "nomeProf", "observacao"}) {
      const auto standard = vexa::test::ReadAsStandardParser(saved, element);
      QVERIFY2(standard.WellFormed, standard.Error.c_str());
      QVERIFY2(standard.Values == vexa::test::ReadAsStandardParser(editor.Text(), element).Values,
               element);
    }
  }

  // A fees batch and a monitoring file declaring UTF-8 over a comment of stray bytes in their
  // first guide show the first 100 strays' findings, each at its place, and one more that counts
  // the rest, as the tools give them; three "Validar XML" show the same rows.
  void TheFirstStraysAreListedAndTheRestCounted() {
    for (const auto& fixture : vexa::test::kStrayFixtures) {
      for (const auto& c : vexa::test::kRepeatedStrayCases) {
        const std::string name =
            std::string(fixture.Name) + ", " + std::to_string(c.Strays) + " strays";
        const vexa::test::TStrayFile file = vexa::test::StrayFile(fixture, c.Strays);
        TFXmlEditor& editor = Open(file.Bytes);
        for (int validation = 0; validation <= 3; ++validation) {
          if (validation > 0) QVERIFY(Validated(editor, [&] { FWindow->ValidarArquivoAtual(); }));
          std::vector<std::pair<int, int>> places;
          std::vector<std::string> reasons;
          for (const auto& row : editor.Messages().Rows()) {
            if (row.Reason.starts_with(kEncodingFinding) ||
                (!c.Rest.empty() && row.Reason.starts_with(c.Rest))) {
              QVERIFY2(row.MsgType == vexa::xml::mtError, name.c_str());
              places.emplace_back(static_cast<int>(row.Line), static_cast<int>(row.LinePos));
              reasons.push_back(row.Reason);
            }
          }
          QVERIFY2(places == file.Places, name.c_str());
          QVERIFY2(c.Rest.empty() || reasons.back().starts_with(c.Rest), name.c_str());
        }
      }
    }
  }

  // A UTF-16 or UTF-32 file (by its mark) is shown as its text, without NULs, and only shown:
  // its finding names its encoding and what to save it as, and no save writes it otherwise.
  void AWideFileIsShownAsItsTextAndNeverSaved() {
    const struct {
      const char* Fixture;
      QString Encoding;
    } files[] = {{"consulta-acentos-utf16le.xml", QStringLiteral("UTF-16LE")},
                 {"consulta-acentos-utf32be.xml", QStringLiteral("UTF-32BE")}};
    for (const auto& file : files) {
      const std::string bytes = FixtureText(std::string("tiss/encoding/") + file.Fixture);
      TFXmlEditor& editor = Open(bytes);
      QVERIFY(editor.Text().find('\0') == std::string::npos);
      QVERIFY(editor.Text().find("<ans:mensagemTISS") != std::string::npos);
      QVERIFY(editor.Editor()->isReadOnly());
      QVERIFY2(
          FDialogs->Shown.last().contains(file.Encoding + QStringLiteral(", que o programa "
                                                                         "l\u00ea mas n\u00e3o "
                                                                         "grava")),
          qPrintable(FDialogs->Shown.last()));
      QStringList errors;
      for (const auto& row : editor.Messages().Rows()) {
        if (row.MsgType == vexa::xml::mtError || row.MsgType == vexa::xml::mtFatal) {
          errors << QString::fromStdString(row.Reason);
        }
      }
      QCOMPARE(errors.size(), 1);
      QVERIFY2(errors[0].startsWith(
                   QStringLiteral("O arquivo est\u00e1 na codifica\u00e7\u00e3o ") + file.Encoding),
               qPrintable(errors[0]));
      QVERIFY(!editor.Salvar());
      QVERIFY(FDialogs->Shown.last().contains(QStringLiteral("somente para leitura")));
      QCOMPARE(vexa::platform::ReadRegularFile(FFile), bytes);
    }
  }

 private:
  // A batch of the fixtures that declares UTF-8, declaring US-ASCII.
  static std::string Ascii(const std::string& bytes) {
    return vexa::test::Replaced(bytes, "encoding=\"UTF-8\"", "encoding=\"US-ASCII\"");
  }

  // The question of a save of the US-ASCII file with "ã" typed into a comment on line 3.
  static QString CommentQuestion(const QString& file) {
    return QStringLiteral(
               "O caractere \"ã\" do arquivo \"%1\" está no comentário da linha 3, onde o "
               "programa não consegue gravá-lo em US-ASCII, a codificação em que outros sistemas, "
               "como os das operadoras, leem o arquivo: eles leriam ali outro caractere ou "
               "recusariam o arquivo.\n\nPara evitar isso, responda \"Não\", apague ou troque "
               "esse caractere no editor (por exemplo, por uma letra sem acento) e salve de "
               "novo.\n\nSalvar mesmo assim?")
        .arg(file);
  }

  inline static const std::string kEncodingFinding = "O XML declara a codifica\xC3\xA7\xC3\xA3o";

  // The encoding findings shown, each as "line:column reason".
  static std::vector<std::string> EncodingFindings(TFXmlEditor& editor) {
    std::vector<std::string> findings;
    for (const auto& row : editor.Messages().Rows()) {
      if (row.Reason.starts_with(kEncodingFinding)) {
        findings.push_back(std::to_string(row.Line) + ":" + std::to_string(row.LinePos) + " " +
                           row.Reason);
      }
    }
    return findings;
  }

  // The finding of the stray "ã" of the fixtures' "região", at its place in text, in those words.
  static std::vector<std::string> StrayFinding(const std::string& text, const std::string& reason) {
    const auto [line, column] = vexa::test::PlaceOf(text, text.find("regi\xC3\xA3o") + 4);
    return {std::to_string(line) + ":" + std::to_string(column) + " " + reason};
  }

  // The clerk's edit of the editor's text, validated as "Executar Novo Teste" does.
  static void Type(TFXmlEditor& editor, const std::string& from, const std::string& to) {
    editor.Editor()->setText(QString::fromStdString(vexa::test::Replaced(editor.Text(), from, to)));
    editor.ExecutarNovoTeste();
  }

  // Runs a command and waits for the one validation that follows it.
  bool Validated(TFXmlEditor& editor, const std::function<void()>& command) {
    const int before = FServices->Validations;
    command();
    return QTest::qWaitFor([&] { return FServices->Validations == before + 1 && Idle(editor); },
                           60000);
  }

  TFXmlEditor& Open(const std::string& bytes) {
    FWindow = ShownWindow(FServices);
    FFile = FEnvironment->Folder() / "lote.xml";
    return OpenValidated(*FWindow, FFile, bytes);
  }

  std::optional<TWindowEnvironment> FEnvironment;
  TRecordingDialogs* FDialogs = nullptr;
  std::shared_ptr<TValidationCountingServices> FServices;
  std::unique_ptr<TFPrincipal> FWindow;
  fs::path FFile;
};

}  // namespace zelvano::ui::test

int RunEncodingTests(int argc, char** argv) {
  zelvano::ui::test::EncodingTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "EncodingTest.moc"
