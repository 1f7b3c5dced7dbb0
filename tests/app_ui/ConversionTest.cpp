/*
 * Drives the main window through conversions of TISS files between versions and checks the
 * resulting text, the dialogs, the logged events and the number of validations. Opening a file
 * validates it once, and a successful conversion validates it again, so a count of 2 marks success
 * and 1 means that nothing was converted. Answer plays the user in the modal dialogs and must be
 * called after init and before the conversion starts. The recording services and dialogs are
 * shared with the window, and the tests read them afterwards.
 */
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>

#include "app/ui/Principal.h"
#include "app/ui/Services.h"
#include "app/ui/VersionConverterRegimeAtendimento.h"
#include "app/ui/VersionConverterSelect.h"
#include "app/ui/XmlEditor.h"
#include "platform/Files.h"
#include "platform/qt/QtExecutor.h"
#include "support/OpenedFile.h"
#include "support/Patterns.h"
#include "support/WindowEnvironment.h"
#include "support/WindowTestClasses.h"
#include "tiss/document/DocumentConversion.h"
#include "tiss/validation/Hash.h"
#include "xml/Xml.h"

namespace zelvano::ui::test {

namespace fs = std::filesystem;

// Remembers the validations and the conversion events.
class TConversionServices : public IProgramServices {
 public:
  void RecordValidation(const vexa::tiss::binding::IArquivoTissPtr&, const std::string&,
                        unsigned) override {
    // The arguments are ignored; the count is what tests wait on to know that the validation after
    // a conversion has finished.
    ++Validations;
  }
  void LogConverterVersao(vexa::tiss::TEnumTipoTransacaoTiss tipo, const std::string& from,
                          const std::string& to) override {
    // Gives lines such as "tmEnvioLoteGuias 3.05.00 -> 4.01.00", which the tests compare as whole
    // texts.
    Events << QString::fromStdString(Name(tipo) + " " + from + " -> " + to);
  }
  void LogConversaoNaoSuportada(vexa::tiss::TEnumTipoTransacaoTiss tipo,
                                const std::string& from) override {
    Events << QString::fromStdString(Name(tipo) + " " + from + " não suportada");
  }
  int Validations = 0;
  QStringList Events;

 private:
  static std::string Name(vexa::tiss::TEnumTipoTransacaoTiss tipo) {
    return std::string(vexa::tiss::TipoTransacaoIdentifier(tipo));
  }
};

// Changes the first occurrence only. Text that does not contain the searched part comes back
// unchanged, without an error.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// A batch of two SP/SADT guides of TISS 3.05.00, each naming its requester as 4.00.00 requires.
std::string SpSadt305() {
  // The match spans the line break and the indentation, so it depends on the fixture's exact
  // layout. Including the closing tag ties it to the requester's block and not to some other
  // cpfContratado.
  return Replaced(FixtureText("conversion/3.05.00-spsadt-solicitantes.xml"),
                  "<ans:cpfContratado>12345678909</ans:cpfContratado>\n            "
                  "</ans:contratadoSolicitante>",
                  "<ans:cpfContratado>12345678909</ans:cpfContratado>\n            "
                  "<ans:nomeContratado>Clinica Norte</ans:nomeContratado>\n            "
                  "</ans:contratadoSolicitante>");
}

std::string SpSadt400() {
  return FixtureText("tiss/4.00.00/spsadt.xml");
}

// Finds elements with the ans prefix, no attributes and plain text inside. The list is empty if
// there are none, so comparing it checks the number of elements as well as their values.
std::vector<std::string> ElementValues(const std::string& text, const std::string& name) {
  return vexa::test::TPattern("<ans:" + name + ">([^<]*)</ans:" + name + ">").Captures(text);
}

class ConversionTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before each test slot. The tests that loop over cases also call it
  // themselves, so that each case gets a new environment and counters at zero; FDialogs points
  // into the environment and has to be fetched again each time.
  void init() {
    FEnvironment.emplace();
    FDialogs = &FEnvironment->Dialogs();
    FServices = std::make_shared<TConversionServices>();
  }

  // The window goes first because it works with the environment's dialogs and files. A second
  // call, as happens after a loop that cleans up by itself, finds both empty and does nothing.
  void cleanup() {
    FWindow.reset();
    FEnvironment.reset();
  }

  void VersionsOfferedHighestNextFirstThenNearestPrevious() {
    const auto targets = vexa::tiss::document::ConversionTargets(SpSadt305());
    const auto list = [](const std::vector<std::string>& versions) {
      QStringList texts;
      for (const auto& version : versions) texts << QString::fromStdString(version);
      return texts;
    };
    TFVersionConverterSelect dialog(QString::fromStdString(targets.Versao), list(targets.Next),
                                    list(targets.Previous), nullptr);
    // From 3.05.00 the later versions come first, from the highest down, followed by the earlier
    // ones from the nearest down: 3.04.01 before 3.04.00.
    QCOMPARE(dialog.Versoes(),
             (QStringList{"4.01.00", "4.00.01", "4.00.00", "3.04.01", "3.04.00"}));
    QCOMPARE(dialog.SelectedTargetVersion(), QStringLiteral("4.01.00"));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lbVersaoAtual"))->text(),
             QStringLiteral("3.05.00"));
  }

  void RegimeDialogAcceptsOnlyAChosenRegimeForTheAutomaticFilling() {
    struct TCase {
      const char* name;
      int item;  // -1: none chosen
      bool automatic;
      bool accepted;
      // The code that the dialog should report; none means that the field is left to be filled by
      // hand.
      std::optional<std::string> code;
    };
    // List items count from 0 and codes from 01, so item 2 gives "03". The last case keeps a
    // chosen item, yet must report no code because the filling is by hand.
    const TCase cases[] = {
        {"untouched", -1, false, true, std::nullopt},
        {"automatic without a regime", -1, true, false, std::nullopt},
        {"a regime chosen", 2, true, true, "03"},
        {"a regime chosen, then by hand", 4, false, true, std::nullopt},
    };
    for (const TCase& c : cases) {
      // The recorder outlives each pass, so a warning from the previous case would otherwise be
      // counted again.
      FDialogs->Shown.clear();
      TFVersionConverterRegimeAtendimento dialog(nullptr);
      dialog.show();
      auto* list = dialog.findChild<QComboBox*>(QStringLiteral("cbRegimeAtendimento"));
      // The item is set before the option because choosing from the list switches to automatic
      // filling; in the other order the "then by hand" case would be overturned.
      if (c.item >= 0) list->setCurrentIndex(c.item);
      const char* option = c.automatic ? "rbPreencherAutomaticamente" : "rbNaoPreencher";
      dialog.findChild<QRadioButton*>(QString::fromLatin1(option))->setChecked(true);
      dialog.accept();
      // A refused accept leaves the dialog open, so being visible is the opposite of being
      // accepted.
      QVERIFY2(dialog.isVisible() != c.accepted, c.name);
      QVERIFY2(dialog.RegimeAtendimento() == c.code, c.name);
      const QStringList warning{
          QStringLiteral("Atenção: Informe o valor do Regime de Atendimento")};
      QVERIFY2(FDialogs->Shown == (c.accepted ? QStringList() : warning), c.name);
    }
    // Choosing from the list chooses the automatic filling.
    TFVersionConverterRegimeAtendimento dialog(nullptr);
    dialog.findChild<QComboBox*>(QStringLiteral("cbRegimeAtendimento"))->setCurrentIndex(0);
    QVERIFY(
        dialog.findChild<QRadioButton*>(QStringLiteral("rbPreencherAutomaticamente"))->isChecked());
    QCOMPARE(dialog.RegimeAtendimento(), std::optional<std::string>("01"));
  }

  void SpSadt305To401FillsTheRegimeWithANewHashAndValidatesAgain() {
    // The starting text must be valid itself; otherwise schema errors after the conversion would
    // say nothing about the conversion.
    QVERIFY(vexa::tiss::document::SchemaErrors(SpSadt305(), ZEZ_SCHEMA_DIR).empty());
    TFXmlEditor& editor = Open("lote.xml", SpSadt305());
    Answer(QStringLiteral("4.01.00"), 2);
    // Uses the toolbar action, so the wiring from button to conversion is covered here; the other
    // tests call ConverterVersao directly.
    FWindow->findChild<QAction*>(QStringLiteral("tbtConverterVersao"))->trigger();
    // Keeps processing events until the second validation arrives, so the test does not depend on
    // its having finished when trigger returns.
    QTRY_COMPARE(FServices->Validations, 2);

    QCOMPARE(FOffers,
             QStringList{QStringLiteral("3.05.00: 4.01.00 4.00.01 4.00.00 3.04.01 3.04.00")});
    // Asked once, although the batch has two guides; the single answer fills both, hence "03"
    // twice below.
    QCOMPARE(FRegimeQuestions, 1);
    const std::string text = editor.Text();
    QCOMPARE(ElementValues(text, "Padrao"), std::vector<std::string>{"4.01.00"});
    QCOMPARE(ElementValues(text, "regimeAtendimento"), (std::vector<std::string>{"03", "03"}));
    QVERIFY(vexa::tiss::document::SchemaErrors(text, ZEZ_SCHEMA_DIR).empty());
    // The hash is recalculated from the converted text, because a value carried over from the
    // 3.05.00 file would no longer match the content.
    const std::string digest = vexa::tiss::validation::THashCalculator::Calculate(
        vexa::xml::TXml::Create(text)->DocumentNode(), vexa::cryptography::TEncoding::Ansi);
    QCOMPARE(ElementValues(text, "hash"), std::vector<std::string>{digest});
    QCOMPARE(FServices->Events, QStringList{QStringLiteral("tmEnvioLoteGuias 3.05.00 -> 4.01.00")});
    QCOMPARE(editor.Caption(), QStringLiteral("lote.xml*"));
  }

  // A close asked while the conversion runs on a worker is refused, as during a validation,
  // by the document's own road and by "Fechar todos": the converted text comes into the editor.
  void ACloseDuringAConversionIsRefused() {
    // Open uses an inline executor, with which the conversion would be over before a close could
    // be tried. This executor leaves the document busy when ConverterVersao returns.
    FWindow = std::make_unique<TFPrincipal>(FServices,
                                            std::make_shared<vexa::platform::qt::TQtExecutor>());
    FWindow->show();
    TFXmlEditor& editor = OpenValidated(*FWindow, FEnvironment->Folder() / "lote.xml", SpSadt305());
    Answer(QStringLiteral("4.01.00"), 2);
    editor.ConverterVersao();
    QVERIFY(editor.Session().Busy());
    // Both closes are tried before events are processed again, while the document is still busy.
    QVERIFY(!editor.FecharJanela());
    QVERIFY(!FWindow->FecharTodos());
    // Allows up to 60 s, since conversion and validation now run in the background; Qt's default
    // wait is 5 s.
    QVERIFY(QTest::qWaitFor([&] { return FServices->Validations == 2; }, 60000));
    QCOMPARE(FWindow->Editores(), QList<TFXmlEditor*>{&editor});
    QCOMPARE(ElementValues(editor.Text(), "Padrao"), std::vector<std::string>{"4.01.00"});
    // Refusing a close shows no message. The version and regime dialogs are answered through
    // OnExecute and do not appear in this list.
    QVERIFY(FDialogs->Shown.isEmpty());
  }

  // The text in the editor decides, not the last validation: a batch pasted over the validated
  // one is converted as what it is.
  void TheRegimeQuestionFollowsTheTextBeingConverted() {
    struct TCase {
      const char* name;
      std::string validated;
      std::string pasted;
      int questions;
      QString offer;
    };
    // Going from 3.05.00 to 4.01.00 raises the regime question; going from 4.00.00 does not. Each
    // case pastes one over the other, so a decision based on the validated text would give the
    // wrong count and the wrong offer.
    const TCase cases[] = {
        {"a 4.00.00 batch over a 3.05.00 one", SpSadt305(), SpSadt400(), 0,
         QStringLiteral("4.00.00: 4.01.00 4.00.01")},
        {"a 3.05.00 batch over a 4.00.00 one", SpSadt400(), SpSadt305(), 1,
         QStringLiteral("3.05.00: 4.01.00 4.00.01 4.00.00 3.04.01 3.04.00")},
    };
    for (const TCase& c : cases) {
      init();
      TFXmlEditor& editor = Open("colado.xml", c.validated);
      // Replaces the text without a new validation, which leaves the last validation describing
      // the old content.
      editor.Editor()->setText(QString::fromStdString(c.pasted));
      Answer(QStringLiteral("4.01.00"), 0);
      editor.ConverterVersao();
      QTRY_COMPARE(FServices->Validations, 2);
      QVERIFY2(FRegimeQuestions == c.questions, c.name);
      QVERIFY2(FOffers == QStringList{c.offer}, c.name);
      QVERIFY2(ElementValues(editor.Text(), "Padrao") == std::vector<std::string>{"4.01.00"},
               c.name);
      cleanup();
    }
  }

  // A step that refuses a value: the council code of a 3.03.03 consultation must be a number
  // for 3.02.02.
  void AFailedConversionLeavesTextAndMessagesAsTheyWere() {
    const std::string text =
        Replaced(FixtureText("tiss/3.03.03/consulta.xml"), "<ans:conselhoProfissional>06<",
                 "<ans:conselhoProfissional>XY<");
    TFXmlEditor& editor = Open("conselho.xml", text);
    // Taken from the editor and not from the bytes written to disk, so any change made on loading
    // does not count as a difference.
    const std::string before = editor.Text();
    std::vector<std::string> rowsBefore;
    for (const auto& row : editor.Messages().Rows()) rowsBefore.push_back(row.Msg);
    Answer(QStringLiteral("3.02.02"), kByHand);
    editor.ConverterVersao();

    QCOMPARE(editor.Text(), before);
    std::vector<std::string> rowsAfter;
    for (const auto& row : editor.Messages().Rows()) rowsAfter.push_back(row.Msg);
    QCOMPARE(rowsAfter, rowsBefore);
    QCOMPARE(FDialogs->Shown.size(), 1);
    QVERIFY(FDialogs->Shown.front().startsWith(QStringLiteral("Erro: Conversão não realizada.")));
    QVERIFY(FDialogs->Shown.front().contains(QStringLiteral("\"XY\"")));
    // Lets queued work run first; a validation that had only been posted would otherwise be missed
    // by the count below.
    QCoreApplication::processEvents();
    QCOMPARE(FServices->Validations, 1);
    // No trailing asterisk: a failed conversion must not mark the document as changed.
    QCOMPARE(editor.Caption(), QStringLiteral("conselho.xml"));
    QVERIFY(FServices->Events.isEmpty());
  }

  void WhatEndsAConversionBeforeItStarts() {
    struct TCase {
      const char* name;
      std::string text;
      QString target;
      int regime;
      QStringList shown;
      QStringList events;
    };
    // The three endings differ in what they leave behind. A file without conversions gives a
    // message and an event, a cancelled version choice leaves no trace, and a cancelled regime
    // question reports that the conversion was not done.
    const TCase cases[] = {
        {"no conversion for a monitoring file",
         FixtureText("tiss/3.03.03/monitoramento.xml"),
         QStringLiteral("3.03.02"),
         kByHand,
         {QStringLiteral("Informação: Não há conversões disponíveis na versão 3.03.03 para esse "
                         "tipo de transação.")},
         {QStringLiteral("tmMonitoramento 3.03.03 não suportada")}},
        {"version choice cancelled", SpSadt305(), QString(), kByHand, {}, {}},
        {"regime question cancelled",
         SpSadt305(),
         QStringLiteral("4.00.00"),
         kCancelar,
         {QStringLiteral("Erro: Conversão não realizada.")},
         {}},
    };
    for (const TCase& c : cases) {
      init();
      TFXmlEditor& editor = Open("fim.xml", c.text);
      const std::string before = editor.Text();
      Answer(c.target, c.regime);
      editor.ConverterVersao();
      QCoreApplication::processEvents();
      QVERIFY2(editor.Text() == before, c.name);
      QVERIFY2(FDialogs->Shown == c.shown, c.name);
      QVERIFY2(FServices->Events == c.events, c.name);
      // The one validation is that of opening the file.
      QVERIFY2(FServices->Validations == 1, c.name);
      cleanup();
    }
  }

 private:
  // Both special values are negative, so neither can be mistaken for a list index. By hand needs
  // no click: the regime dialog, when accepted untouched, already means that.
  static constexpr int kByHand = -1;
  static constexpr int kCancelar = -2;

  // Answers the conversion dialogs as a user would: the version to choose (none: Cancelar), and
  // the regime's list item, kByHand or kCancelar. Remembers what was offered.
  void Answer(const QString& target, int regime) {
    FOffers.clear();
    FRegimeQuestions = 0;
    // The handler runs later, when a dialog opens, so target and regime are captured by value;
    // references to the parameters would dangle by then.
    FDialogs->OnExecute = [this, target, regime](QDialog& dialog) {
      if (auto* select = qobject_cast<TFVersionConverterSelect*>(&dialog)) {
        // Records one line per version dialog, such as "4.00.00: 4.01.00 4.00.01", before any
        // choice is made.
        FOffers << select->findChild<QLabel*>(QStringLiteral("lbVersaoAtual"))->text() +
                       QStringLiteral(": ") + select->Versoes().join(QLatin1Char(' '));
        for (auto* choice : select->findChildren<QRadioButton*>()) {
          if (choice->text() == target) choice->setChecked(true);
        }
        return !target.isEmpty();
      }
      auto* question = qobject_cast<TFVersionConverterRegimeAtendimento*>(&dialog);
      // Counted before the type is checked, so an unexpected dialog of another kind also raises
      // the count, and is then cancelled.
      ++FRegimeQuestions;
      if (question == nullptr || regime == kCancelar) return false;
      if (regime >= 0) {
        question->findChild<QComboBox*>(QStringLiteral("cbRegimeAtendimento"))
            ->setCurrentIndex(regime);
      }
      // The dialog may refuse to be accepted, for instance when automatic filling has no regime.
      // The result is therefore read back and not assumed.
      question->accept();
      return question->result() == QDialog::Accepted;
    };
  }

  // The file opened in a new window and validated once.
  TFXmlEditor& Open(const std::string& name, const std::string& bytes) {
    // The inline executor does the work within the call, so tests can check most effects as soon
    // as ConverterVersao returns.
    FWindow = std::make_unique<TFPrincipal>(FServices,
                                            std::make_shared<vexa::platform::TInlineExecutor>());
    FWindow->show();
    return OpenValidated(*FWindow, FEnvironment->Folder() / name, bytes);
  }

  // Declared before FWindow, so even without cleanup the window is destroyed first.
  std::optional<TWindowEnvironment> FEnvironment;
  // Owned by FEnvironment and valid only as long as that is; init renews it.
  TRecordingDialogs* FDialogs = nullptr;
  std::shared_ptr<TConversionServices> FServices;
  std::unique_ptr<TFPrincipal> FWindow;
  // Filled by the handler that Answer installs and cleared on each call of Answer, as is the
  // counter below, so both describe the latest conversion.
  QStringList FOffers;
  int FRegimeQuestions = 0;
};

}  // namespace zelvano::ui::test

ZEZ_WINDOW_TEST_CLASS(zelvano::ui::test::ConversionTest);

#include "ConversionTest.moc"
