#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <deque>
#include <filesystem>
#include <set>

#include "ReportTestSupport.h"
#include "app/ui/Principal.h"
#include "app/ui/Services.h"
#include "app/ui/XmlEditor.h"
#include "app/ui/grids/GuiasTissPage.h"
#include "platform/Files.h"
#include "platform/qt/QtExecutor.h"
#include "reports/forms/FormReport.h"
#include "reports/forms/FormularioPorTipo.h"
#include "reports/render/ExportFormats.h"
#include "reports/ui/CustomPreview.h"
#include "reports/ui/OutputStrip.h"
#include "support/OpenedFile.h"
#include "support/WindowEnvironment.h"
#include "support/WindowTestClasses.h"

namespace zelvano::ui::test {

namespace fs = std::filesystem;
using vexa::reports::render::TExportKind;
using vexa::reports::ui::TOutputStrip;

// Remembers the validations and the report events.
class TReportServices : public IProgramServices {
 public:
  void RecordValidation(const vexa::tiss::binding::IArquivoTissPtr&, const std::string&,
                        unsigned) override {
    ++Validations;
  }
  void LogReportVisualizar(const std::string& name) override { Add("visualizar", name); }
  void LogReportExportarParaPDF(const std::string& name) override { Add("pdf", name); }
  void LogReportExportarParaExcel(const std::string& name) override { Add("excel", name); }

  int Validations = 0;
  QStringList Events;

 private:
  void Add(const char* what, const std::string& name) {
    Events << QString::fromLatin1(what) + QLatin1Char(' ') + QString::fromStdString(name);
  }
};

// Runs everything at once; while Holding, it keeps the work and the calls posted meanwhile until
// the test runs them one at a time, as a worker and the window's event loop would.
class TSteppedExecutor final : public vexa::platform::IExecutor {
 public:
  void Run(std::function<void()> work, std::function<void()> done) override {
    if (!Holding) {
      work();
      FInline.Post(std::move(done));
      return;
    }
    FWork.push_back([this, work = std::move(work), done = std::move(done)]() mutable {
      work();
      FPosted.push_back(std::move(done));
    });
  }
  void Post(std::function<void()> call) override {
    if (Holding) {
      FPosted.push_back(std::move(call));
    } else {
      FInline.Post(std::move(call));
    }
  }
  // The oldest work held, on this thread; what it posts waits.
  void RunWork() {
    std::function<void()> work = std::move(FWork.front());
    FWork.pop_front();
    work();
  }
  // The oldest call posted; false when there is none.
  bool Deliver() {
    if (FPosted.empty()) return false;
    std::function<void()> call = std::move(FPosted.front());
    FPosted.pop_front();
    FInline.Post(std::move(call));
    return true;
  }
  void Release() {
    while (!FWork.empty()) RunWork();
    Holding = false;
    while (Deliver()) {
    }
  }
  bool Holding = false;

 private:
  std::deque<std::function<void()>> FWork;
  std::deque<std::function<void()>> FPosted;
  vexa::platform::TInlineExecutor FInline;
};

class PrintMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    FEnvironment.emplace();
    FDialogs = &FEnvironment->Dialogs();
    FServices = std::make_shared<TReportServices>();
  }

  void cleanup() {
    FWindow.reset();
    FEnvironment.reset();
  }

  // The items of the forms menu by the batch's kind; a form the reports do not have yet is not
  // offered.
  void FormsMenuFollowsTheBatchKind() {
    using vexa::tiss::TEnumTipoGuia;
    struct TCase {
      const char* fixture;
      std::optional<TEnumTipoGuia> tipo;  // none: no guide batch
      std::set<QString> items;            // the Part's table
    };
    const TCase cases[] = {
        {"tiss/4.01.00/consulta.xml",
         vexa::tiss::tgConsulta,
         {"MenuGuiaConsulta", "MenuLoteGuias"}},
        {"tiss/4.01.00/spsadt.xml",
         vexa::tiss::tgSPSADT,
         {"MenuGuiaSpSadt", "MenuAnexoOutrasDespesas", "MenuLoteGuias", "MenuLoteOutrasDespesas"}},
        {"tiss/4.01.00/internacao.xml",
         vexa::tiss::tgResumoInternacao,
         {"MenuGuiaInternacao", "MenuAnexoOutrasDespesas", "MenuLoteGuias",
          "MenuLoteOutrasDespesas"}},
        {"tiss/4.01.00/honorarios.xml",
         vexa::tiss::tgHonorarios,
         {"MenuGuiaHonorarios", "MenuLoteGuias"}},
        {"tiss/4.01.00/odonto.xml", vexa::tiss::tgOdonto, {"MenuGuiaOdonto", "MenuLoteGuias"}},
        {"tiss/3.03.03/monitoramento.xml", std::nullopt, {}},
    };
    for (const TCase& c : cases) {
      init();
      TFXmlEditor& editor = Open("lote.xml", FixtureText(c.fixture));
      std::set<QString> shown;
      for (QAction* action : editor.FormulariosButton()->menu()->actions()) {
        if (FormulariosShown(editor) && action->isVisible() && !action->isSeparator()) {
          shown.insert(action->objectName());
        }
      }
      std::set<QString> expected;
      if (c.tipo) {
        const auto bound = vexa::test::BindText(FixtureText(c.fixture));
        const bool formulario = vexa::reports::forms::CriarFormularioGuia(
                                    *c.tipo, "lote.xml", bound.Arquivo,
                                    vexa::reports::forms::kTodasAsGuias, {}) != nullptr;
        const bool anexo = vexa::reports::forms::CriarAnexoOutrasDespesas(
                               *c.tipo, "lote.xml", bound.Arquivo,
                               vexa::reports::forms::kTodasAsGuias, {}) != nullptr;
        for (const QString& item : c.items) {
          if (item.contains(QStringLiteral("OutrasDespesas")) ? anexo : formulario) {
            expected.insert(item);
          }
        }
      }
      QVERIFY2(shown == expected, c.fixture);
      QVERIFY2(FormulariosShown(editor) == !expected.empty(), c.fixture);
      cleanup();
    }
  }

  // "Lote de Guias" prints every guide; a guide item the current row's guide.
  void TheWholeBatchOrTheCurrentGuide() {
    TFXmlEditor& editor = Open("tres.xml", FixtureText("reports/consulta-tres-guias.xml"));
    const std::pair<const char*, int> cases[] = {{"MenuLoteGuias", 3}, {"MenuGuiaConsulta", 1}};
    for (const auto& [item, pages] : cases) {
      Item(editor, item)->trigger();
      QCoreApplication::processEvents();
      auto* preview = editor.findChild<vexa::reports::ui::TFCustomPreview*>();
      QVERIFY2(preview != nullptr && preview->isVisible(), item);
      QVERIFY2(preview->PageCount() == pages, item);
    }
    QCOMPARE(FServices->Events, (QStringList{"visualizar report.formulario.consulta",
                                             "visualizar report.formulario.consulta"}));
  }

  // A report shows the text in the editor: an edited text is validated first.
  void AnEditedTextIsValidatedBeforeTheReport() {
    TFXmlEditor& editor = Open("editado.xml", FixtureText("reports/consulta-tres-guias.xml"));
    std::string text = editor.Text();
    text.replace(text.find("C-1002"), 6, "C-9002");
    editor.Editor()->setText(QString::fromStdString(text));
    FDialogs->SaveAs = Target("editado.xlsx");
    editor.ExportarListagemGuiasExcel();
    QTRY_COMPARE(FServices->Events, QStringList{QStringLiteral("excel report.guiastiss")});
    QCOMPARE(FServices->Validations, 2);
    const auto cells = vexa::test::SheetCells(FDialogs->SaveAs.toStdString());
    std::vector<std::string> numbers;
    for (const auto& [reference, value] : cells) {
      if (reference.starts_with('C') && value.starts_with("C-")) numbers.push_back(value);
    }
    QCOMPARE(numbers, (std::vector<std::string>{"C-1001", "C-9002", "C-1003"}));
  }

  // Save dialog, usage event, the file, then the question whether to open it.
  void TheExportRoad() {
    struct TCase {
      const char* name;
      bool pdf;
      const char* file;  // the save dialog's answer; none: Cancelar
      bool open;
      QStringList events;
      bool written;
    };
    const TCase cases[] = {
        {"pdf, opened", true, "lista.pdf", true, {"pdf report.guiastiss"}, true},
        {"excel, not opened", false, "lista.xlsx", false, {"excel report.guiastiss"}, true},
        {"save dialog cancelled", false, nullptr, true, {}, false},
        {"a folder that is not there",
         true,
         "nada/lista.pdf",
         true,
         {"pdf report.guiastiss"},
         false},
    };
    for (const TCase& c : cases) {
      init();
      TFXmlEditor& editor = Open("lista.xml", FixtureText("reports/consulta-tres-guias.xml"));
      const QString target = c.file != nullptr ? Target(c.file) : QString();
      FDialogs->SaveAs = target;
      FDialogs->YesNoAnswer = c.open;
      (c.pdf ? Action(editor, "ExportarparaPDF1") : Action(editor, "ExportarparaExcel1"))
          ->trigger();
      QVERIFY2(FServices->Events == c.events, c.name);
      QVERIFY2(fs::exists(target.toStdString()) == c.written, c.name);
      const QStringList asked =
          c.written ? QStringList{QStringLiteral("Confirmação")} : QStringList();
      QVERIFY2(FDialogs->Asked == asked, c.name);
      QVERIFY2(FDialogs->Opened == (c.written && c.open
                                        ? QStringList{QUrl::fromLocalFile(target).toString()}
                                        : QStringList()),
               c.name);
      // A failed export says why.
      QVERIFY2(FDialogs->Shown.isEmpty() == (c.written || c.file == nullptr), c.name);
      cleanup();
    }
  }

  // "Sim" to open an exported report where no program opens it: the window says that the file
  // was written, with its whole path, and that it could not be opened; the file is there. The
  // desktop here has no opener at all, or one whose tool says no program opens the file.
  void AReportThatNoProgramOpensIsSaidToBeWritten() {
    enum class TDesktop { NoOpener, NoProgramForTheType };
    enum class TRoad { Menu, Preview };
    const struct {
      const char* Name;
      TRoad Road;
      TExportKind Kind;
      const char* File;
      TDesktop Desktop;
      const char* Reason;
    } cases[] = {
        {"pdf, no opener", TRoad::Menu, TExportKind::Pdf, "listagem.pdf", TDesktop::NoOpener, "."},
        {"pdf, no program", TRoad::Menu, TExportKind::Pdf, "listagem.pdf",
         TDesktop::NoProgramForTheType, ": nenhum programa instalado abre arquivos deste tipo."},
        {"excel, no opener", TRoad::Menu, TExportKind::Xlsx, "listagem.xlsx", TDesktop::NoOpener,
         "."},
        {"excel from the preview, no program", TRoad::Preview, TExportKind::Xlsx, "previa.xlsx",
         TDesktop::NoProgramForTheType, ": nenhum programa instalado abre arquivos deste tipo."},
    };
    // The recorded dialogs, a written file handed to the real desktop road.
    class TRealOpening final : public TRecordingDialogs {
     public:
      void OpenWrittenFile(const QString& fileName) override {
        TQtDialogs().OpenWrittenFile(fileName);
      }
    };
    for (const auto& c : cases) {
      init();
      const fs::path bin = FEnvironment->Folder() / "bin";
      fs::create_directories(bin);
      if (c.Desktop == TDesktop::NoProgramForTheType) {
        vexa::platform::WriteFileSafely(bin / "xdg-open", "#!/bin/sh\nexit 0\n");
        vexa::platform::WriteFileSafely(
            bin / "xdg-mime",
            "#!/bin/sh\n[ \"$2\" = filetype ] && echo application/octet-stream\nexit 0\n");
        fs::permissions(bin / "xdg-open", fs::perms::owner_all);
        fs::permissions(bin / "xdg-mime", fs::perms::owner_all);
      }
      const vexa::test::ScopedEnv path("PATH", bin.string());
      auto* dialogs = new TRealOpening;
      std::unique_ptr<IDialogs> recording =
          TDialogUtils::SetDialogs(std::unique_ptr<IDialogs>(dialogs));
      const QString target = Target(c.File);
      dialogs->SaveAs = target;
      dialogs->YesNoAnswer = true;
      TFXmlEditor& editor = c.Road == TRoad::Menu
                                ? Open("lista.xml", FixtureText("reports/consulta-tres-guias.xml"))
                                : OpenOnWorkers();
      if (c.Road == TRoad::Menu) {
        Action(editor, c.Kind == TExportKind::Pdf ? "ExportarparaPDF1" : "ExportarparaExcel1")
            ->trigger();
      } else {
        Action(editor, "Prvisualizar1")->trigger();
        vexa::reports::ui::TFCustomPreview* preview = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
          preview = editor.findChild<vexa::reports::ui::TFCustomPreview*>();
          return preview != nullptr && preview->isVisible() && preview->PageCount() > 0;
        }));
        preview->ExportToExcel();
      }
      QTRY_VERIFY2_WITH_TIMEOUT(!dialogs->Shown.isEmpty(), c.Name, 30000);
      QVERIFY2(dialogs->Shown ==
                   QStringList{QStringLiteral("Atenção: O arquivo \"%1\" foi gravado, mas não foi "
                                              "possível abri-lo%2")
                                   .arg(target, QString::fromUtf8(c.Reason))},
               qPrintable(dialogs->Shown.join('|')));
      QVERIFY2(fs::is_regular_file(target.toStdString()) && fs::file_size(target.toStdString()) > 0,
               c.Name);
      TDialogUtils::SetDialogs(std::move(recording));
      cleanup();
    }
  }

  // Both exports show their strip while they run: the steps done, a progress bar and a cancel,
  // the document's commands waiting; the strip goes when the file is written.
  void AnExportShowsItsProgress() {
    const std::pair<TExportKind, QString> cases[] = {{TExportKind::Pdf, "^Page 1 of \\d+$"},
                                                     {TExportKind::Xlsx, "^Células \\d+ de \\d+$"}};
    for (const auto& [kind, steps] : cases) {
      init();
      TFXmlEditor& editor = OpenStepped();
      const std::string target = StartHeldExport(editor, kind);
      TOutputStrip* strip = editor.ExportStrip(kind);
      QVERIFY(strip->isVisible());
      QCOMPARE(strip->StepLabel()->text(), QStringLiteral("Inicializando"));
      QVERIFY(strip->CancelButton()->isEnabled());
      QVERIFY(editor.Session().Busy());
      FExecutor->RunWork();
      QVERIFY(FExecutor->Deliver());
      QVERIFY2(QRegularExpression(steps).match(strip->StepLabel()->text()).hasMatch(),
               qPrintable(strip->StepLabel()->text()));
      QVERIFY(strip->ProgressBar()->value() > 0);
      QVERIFY(strip->isVisible());
      FExecutor->Release();
      QVERIFY(!strip->isVisible());
      QVERIFY(!editor.Session().Busy());
      QVERIFY(vexa::platform::ReadRegularFile(target) != kOldContent);
      QCOMPARE(FDialogs->Asked, QStringList{QStringLiteral("Confirmação")});
      cleanup();
    }
  }

  // "Cancelar" stops the export before its next step: the old file stays whole, nothing is said,
  // and the commands are free again.
  void ACancelledExportKeepsTheOldFile() {
    for (const TExportKind kind : {TExportKind::Pdf, TExportKind::Xlsx}) {
      init();
      TFXmlEditor& editor = OpenStepped();
      const std::string target = StartHeldExport(editor, kind);
      TOutputStrip* strip = editor.ExportStrip(kind);
      strip->CancelButton()->click();
      QVERIFY(!strip->CancelButton()->isEnabled());
      QCOMPARE(strip->CancelButton()->text(), QStringLiteral("Cancelando..."));
      FExecutor->Release();
      QVERIFY(!strip->isVisible());
      QCOMPARE(vexa::platform::ReadRegularFile(target), kOldContent);
      QVERIFY(FDialogs->Asked.isEmpty());
      QVERIFY2(FDialogs->Shown.isEmpty(), qPrintable(FDialogs->Shown.join('|')));
      QVERIFY(editor.Session().Ready());
      // The file opened and the old target: no temporary file is left beside them.
      QCOMPARE(
          std::count_if(fs::directory_iterator(FEnvironment->Folder()), {},
                        [](const fs::directory_entry& entry) { return entry.is_regular_file(); }),
          2);
      cleanup();
    }
  }

  // A window closed while its export runs on a worker cancels the export and waits for it:
  // nothing of the export reaches the window once it has gone.
  void AWindowClosedDuringAnExportWaitsForIt() {
    for (const TExportKind kind : {TExportKind::Pdf, TExportKind::Xlsx}) {
      init();
      TFXmlEditor& editor = OpenOnWorkers();
      FDialogs->SaveAs = Target(kind == TExportKind::Pdf ? "lista.pdf" : "lista.xlsx");
      FDialogs->YesNoAnswer = true;
      Action(editor, kind == TExportKind::Pdf ? "ExportarparaPDF1" : "ExportarparaExcel1")
          ->trigger();
      QVERIFY(editor.ExportStrip(kind)->isVisible());
      FWindow.reset();
      QTest::qWait(100);
      QVERIFY(FDialogs->Asked.isEmpty());
      QVERIFY(FDialogs->Shown.isEmpty());
      cleanup();
    }
  }

  // Closing the document or the program while its export runs is refused with the reason, in
  // the strip's words; the export goes on and writes the file asked for.
  void ACloseDuringAnExportIsRefusedAndTheFileIsWritten() {
    const std::pair<TExportKind, QString> cases[] = {{TExportKind::Pdf, "Exportando para PDF"},
                                                     {TExportKind::Xlsx, "Exportando para Excel"}};
    for (const auto& [kind, caption] : cases) {
      init();
      TFXmlEditor& editor = OpenStepped();
      const std::string target = StartHeldExport(editor, kind);
      const QString refusal = CloseRefusal(caption);
      QVERIFY(!editor.FecharJanela());
      QVERIFY(!FWindow->close());
      QCOMPARE(FDialogs->Shown, (QStringList{refusal, refusal}));
      QCOMPARE(FWindow->EditorAtivo(), &editor);
      FExecutor->Release();
      QVERIFY(vexa::platform::ReadRegularFile(target) != kOldContent);
      QCOMPARE(FDialogs->Asked, QStringList{QStringLiteral("Confirmação")});
      QVERIFY(editor.FecharJanela());
      cleanup();
    }
  }

  // The preview shown in the document window exports on a worker of its own: closing the
  // document, every document or the program meanwhile is refused as during the listing's
  // export, and the file asked for is written whole.
  void ACloseDuringThePreviewsExportIsRefusedAndTheFileIsWritten() {
    struct TCase {
      TExportKind Kind;
      const char* File;
      QString Caption;
      // The bytes that open and close the format's file.
      std::string Start;
      std::string End;
      // The questions asked once it is written: the spreadsheet's whether to open it.
      QStringList Asked;
    };
    const TCase cases[] = {
        {TExportKind::Pdf, "previa.pdf", "Exportando para PDF", "%PDF-", "%%EOF\n", {}},
        {TExportKind::Xlsx,
         "previa.xlsx",
         "Exportando para Excel",
         "PK\x03\x04",
         "",
         {"Confirmação"}},
    };
    for (const TCase& c : cases) {
      init();
      TFXmlEditor& editor = OpenOnWorkers();
      Action(editor, "Prvisualizar1")->trigger();
      vexa::reports::ui::TFCustomPreview* preview = nullptr;
      QVERIFY(QTest::qWaitFor([&] {
        preview = editor.findChild<vexa::reports::ui::TFCustomPreview*>();
        return preview != nullptr && preview->isVisible() && preview->PageCount() > 0;
      }));
      const QString target = Target(c.File);
      FDialogs->SaveAs = target;
      if (c.Kind == TExportKind::Pdf) {
        preview->PdfAction()->trigger();
      } else {
        preview->ExportToExcel();
      }
      QVERIFY(preview->JobsRunning());
      const QString refusal = CloseRefusal(c.Caption);
      QVERIFY(!editor.FecharJanela());
      QVERIFY(!FWindow->FecharTodos());
      QVERIFY(!FWindow->close());
      QCOMPARE(FDialogs->Shown, (QStringList{refusal, refusal, refusal}));
      QVERIFY(QTest::qWaitFor([&] { return !preview->JobsRunning(); }, 60000));
      QTRY_COMPARE(FDialogs->Asked, c.Asked);
      const std::string written = vexa::platform::ReadRegularFile(target.toStdString());
      QVERIFY(written.starts_with(c.Start));
      QVERIFY(written.ends_with(c.End));
      if (c.Kind == TExportKind::Xlsx) {
        // The end of the archive's central directory, written last.
        QVERIFY(written.find("PK\x05\x06") != std::string::npos);
      }
      QVERIFY(editor.FecharJanela());
      cleanup();
    }
  }

  // A validation that starts while the listing export's save dialog is open (the controller
  // asked by another part of the window): the export waits for it and writes the listing of its
  // result to the file chosen, or says why it cannot; it never ends without a word.
  void AnExportWhoseSaveDialogOutlivedTheStartOfAValidation() {
    struct TCase {
      const char* Name;
      // The text typed while the dialog is open; nothing: the file's own.
      const char* Typed;
      // What is said after the validation, of the file chosen.
      const char* Shown;
    };
    const TCase cases[] = {
        {"same text", nullptr, nullptr},
        {"no guides left", "<a/>",
         "Erro: Não foi possível exportar o arquivo %1: o texto validado não tem mais as guias da "
         "listagem."},
    };
    for (const TCase& c : cases) {
      init();
      TFXmlEditor& editor = OpenStepped();
      const QString target = Target("lista.pdf");
      const bool written = c.Shown == nullptr;
      FDialogs->SaveAs = target;
      FDialogs->WhileSaveDialog = [&] {
        if (c.Typed != nullptr) editor.Editor()->setText(QString::fromLatin1(c.Typed));
        FExecutor->Holding = true;
        editor.ZelvanoController()->Validate(std::make_shared<const std::string>(editor.Text()),
                                             nullptr);
      };
      Action(editor, "ExportarparaPDF1")->trigger();
      QVERIFY2(!fs::exists(target.toStdString()), c.Name);
      QCOMPARE(FWindow->statusBar()->currentMessage(),
               QStringLiteral("Será executado ao fim da validação: Exportar para PDF."));
      FExecutor->Release();
      QVERIFY2(fs::exists(target.toStdString()) == written, c.Name);
      QCOMPARE(FDialogs->Shown,
               written ? QStringList() : QStringList{QString::fromUtf8(c.Shown).arg(target)});
      QCOMPARE(FDialogs->Asked.size(), written ? 1 : 0);
      QCOMPARE(FWindow->statusBar()->currentMessage(), QString());
      cleanup();
    }
  }

  // "Converter Versão" pressed twice while the file validates asks for the version once, when
  // the validation ends; meanwhile the status bar says that it waits.
  void ACommandPressedTwiceDuringAValidationRunsOnce() {
    TFXmlEditor& editor = OpenStepped();
    FExecutor->Holding = true;
    editor.ExecutarNovoTeste();
    QVERIFY(editor.ZelvanoController()->FileStateFlags().Contains(sfValidando));
    QAction* converter = FWindow->findChild<QAction*>(QStringLiteral("tbtConverterVersao"));
    converter->trigger();
    converter->trigger();
    QCOMPARE(FWindow->statusBar()->currentMessage(),
             QStringLiteral("Será executado ao fim da validação: Converter Versão."));
    QVERIFY(FDialogs->Executed.isEmpty());
    FExecutor->Release();
    QCOMPARE(FDialogs->Executed.size(), 1);
    QCOMPARE(FWindow->statusBar()->currentMessage(), QString());
  }

  // The message panel's print button; nothing for a text that is not well formed.
  void MessagesReportOfABoundFileOnly() {
    const std::pair<std::string, QStringList> cases[] = {
        {FixtureText("reports/consulta-tres-guias.xml"), {"visualizar report.mensagens"}},
        {"<ans:mensagemTISS>\n\n\n\n", {}},
    };
    for (const auto& [text, events] : cases) {
      init();
      TFXmlEditor& editor = Open("mensagens.xml", text);
      QToolButton* print = nullptr;
      for (auto* button : editor.findChildren<QToolButton*>()) {
        if (button->toolTip() == QStringLiteral("Imprimir Mensagens")) print = button;
      }
      QVERIFY(print != nullptr && print->isEnabled());
      print->click();
      QCoreApplication::processEvents();
      QCOMPARE(FServices->Events, events);
      QCOMPARE(editor.findChild<vexa::reports::ui::TFCustomPreview*>() != nullptr,
               !events.isEmpty());
      cleanup();
    }
  }

  // Each guide tab's listing button and the messages' printer button stand on screen once the
  // tab shows; every item of the listing menu previews or exports the listing of that tab.
  void EveryListingIsReachableFromItsTab() {
    struct TCase {
      const char* fixture;
      const char* button;  // object name, or the tooltip of a caption button
      const char* report;
      bool menu;
    };
    const TCase cases[] = {
        {"reports/consulta-tres-guias.xml", "tbtListagemGuiasTiss", "report.guiastiss", true},
        {"tiss/monitoramento-1.04.01/guias.xml", "tbtListagemGuiasMonitoramento",
         "report.guiasmonitoramento", true},
        {"reports/consulta-tres-guias.xml", "Imprimir Mensagens", "report.mensagens", false},
    };
    for (const TCase& c : cases) {
      init();
      TFXmlEditor& editor = Open("lista.xml", FixtureText(c.fixture));
      QToolButton* button = nullptr;
      for (auto* candidate : editor.findChildren<QToolButton*>()) {
        if (candidate->objectName() == QLatin1String(c.button) ||
            candidate->toolTip() == QString::fromUtf8(c.button)) {
          button = candidate;
        }
      }
      QVERIFY2(button != nullptr, c.button);
      ShowTabOf(editor, button);
      QVERIFY2(button->isVisible() && !button->visibleRegion().isEmpty(), c.button);
      const QString report = QString::fromLatin1(c.report);
      if (!c.menu) {
        button->click();
        QCoreApplication::processEvents();
        QVERIFY2(editor.findChild<vexa::reports::ui::TFCustomPreview*>() != nullptr, c.button);
        QCOMPARE(FServices->Events, QStringList{"visualizar " + report});
        cleanup();
        continue;
      }
      QCOMPARE(button->text(), QStringLiteral("Listagem"));
      FDialogs->YesNoAnswer = false;
      for (const char* item : {"Prvisualizar1", "ExportarparaPDF1", "ExportarparaExcel1"}) {
        QAction* action = button->menu()->findChild<QAction*>(QString::fromLatin1(item));
        QVERIFY2(action != nullptr && action->isVisible() && action->isEnabled(), item);
      }
      button->menu()->findChild<QAction*>(QStringLiteral("Prvisualizar1"))->trigger();
      QCoreApplication::processEvents();
      auto* preview = editor.findChild<vexa::reports::ui::TFCustomPreview*>();
      QVERIFY2(preview != nullptr && preview->isVisible() && preview->PageCount() > 0, c.button);
      for (const auto& [item, file] : {std::pair{"ExportarparaPDF1", "lista.pdf"},
                                       std::pair{"ExportarparaExcel1", "lista.xlsx"}}) {
        FDialogs->SaveAs = Target(file);
        button->menu()->findChild<QAction*>(QString::fromLatin1(item))->trigger();
        QVERIFY2(fs::exists(Target(file).toStdString()), qPrintable(FDialogs->Shown.join('|')));
      }
      QCOMPARE(FServices->Events,
               (QStringList{"visualizar " + report, "pdf " + report, "excel " + report}));
      cleanup();
    }
  }

 private:
  static constexpr const char* kOldContent = "o arquivo de antes";

  // The listing's file opened in a window whose work the test steps through.
  TFXmlEditor& OpenStepped() {
    FExecutor = std::make_shared<TSteppedExecutor>();
    FWindow = std::make_unique<TFPrincipal>(FServices, FExecutor);
    FWindow->show();
    return OpenValidated(*FWindow, FEnvironment->Folder() / "lista.xml",
                         FixtureText("reports/consulta-tres-guias.xml"));
  }

  // The listing's file opened in a window that works on Qt's workers.
  TFXmlEditor& OpenOnWorkers() {
    FWindow = std::make_unique<TFPrincipal>(FServices,
                                            std::make_shared<vexa::platform::qt::TQtExecutor>());
    FWindow->show();
    return OpenValidated(*FWindow, FEnvironment->Folder() / "lista.xml",
                         FixtureText("reports/consulta-tres-guias.xml"));
  }

  // The listing's export over an old file, its work held; the target's name.
  std::string StartHeldExport(TFXmlEditor& editor, TExportKind kind) {
    const std::string target =
        (FEnvironment->Folder() / (kind == TExportKind::Pdf ? "lista.pdf" : "lista.xlsx")).string();
    vexa::platform::WriteFileSafely(target, kOldContent);
    FDialogs->SaveAs = QString::fromStdString(target);
    FExecutor->Holding = true;
    Action(editor, kind == TExportKind::Pdf ? "ExportarparaPDF1" : "ExportarparaExcel1")->trigger();
    return target;
  }

  // What a close of "lista.xml" says while its export of that caption runs.
  static QString CloseRefusal(const QString& caption) {
    return QStringLiteral(
               "Informação: %1: aguarde o fim da exportação, ou clique em "
               "\"Cancelar\" na barra da exportação, para fechar o arquivo "
               "\"lista.xml\".")
        .arg(caption);
  }

  // Makes current the tab of the guide pages that holds the widget.
  static void ShowTabOf(TFXmlEditor& editor, QWidget* widget) {
    for (auto* tabs : editor.findChildren<QTabWidget*>()) {
      for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->widget(i)->isAncestorOf(widget)) tabs->setCurrentIndex(i);
      }
    }
    QCoreApplication::processEvents();
  }

  // The file opened in a new window and validated once.
  TFXmlEditor& Open(const std::string& name, const std::string& bytes) {
    FWindow = std::make_unique<TFPrincipal>(FServices,
                                            std::make_shared<vexa::platform::TInlineExecutor>());
    FWindow->show();
    return OpenValidated(*FWindow, FEnvironment->Folder() / name, bytes);
  }

  QString Target(const std::string& name) const {
    return QString::fromStdString((FEnvironment->Folder() / name).string());
  }

  // The forms button's place on the guides tool bar is shown.
  static bool FormulariosShown(TFXmlEditor& editor) {
    QToolBar* bar = editor.GuiasTissPage()->ToolBar();
    for (QAction* action : bar->actions()) {
      if (bar->widgetForAction(action) == editor.FormulariosButton()) return action->isVisible();
    }
    return false;
  }

  static QAction* Item(TFXmlEditor& editor, const char* name) {
    return editor.FormulariosButton()->menu()->findChild<QAction*>(QString::fromLatin1(name));
  }

  static QAction* Action(TFXmlEditor& editor, const char* name) {
    return editor.findChild<QAction*>(QString::fromLatin1(name));
  }

  std::optional<TWindowEnvironment> FEnvironment;
  TRecordingDialogs* FDialogs = nullptr;
  std::shared_ptr<TReportServices> FServices;
  std::shared_ptr<TSteppedExecutor> FExecutor;
  std::unique_ptr<TFPrincipal> FWindow;
};

}  // namespace zelvano::ui::test

ZEZ_WINDOW_TEST_CLASS(zelvano::ui::test::PrintMenuTest);

#include "PrintMenuTest.moc"
