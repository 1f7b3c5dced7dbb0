/*
 * Drives the guide grids of the XML editor through a whole main window and checks what the user
 * would see: rows, bands, dialogs, the text and the saved file. Tests open a copy of a fixture,
 * act on the grid page or the editor, and then read the grid back together with the recorded
 * validations, usage events and dialogs. An inline executor lets a validation end before the call
 * returns, a held one stops it halfway, and Qt's workers make it overlap the event loop.
 * Environment, dialogs, services and window are shared through fields that are rebuilt for every
 * test, and the window must go before the environment.
 */
#include <Qsci/qsciscintilla.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>
#include <functional>
#include <utility>

#include "app/ui/Principal.h"
#include "app/ui/Services.h"
#include "app/ui/XmlEditor.h"
#include "app/ui/grids/BandHeader.h"
#include "app/ui/grids/ColumnChooser.h"
#include "app/ui/grids/GuiasMonitoramentoPage.h"
#include "app/ui/grids/GuiasTissPage.h"
#include "app/ui/grids/GuideGrid.h"
#include "app/ui/guide/GuiaTiss.h"
#include "app/zelvano/Events.h"
#include "platform/Files.h"
#include "platform/qt/QtExecutor.h"
#include "reports/rows/ArquivoRows.h"
#include "support/OpenedFile.h"
#include "support/WindowEnvironment.h"
#include "support/WindowTestClasses.h"
#include "tiss/bindings/VersionRegistry.h"
#include "xml/Xml.h"

namespace zelvano::ui::test {

namespace fs = std::filesystem;
using grids::TGuiasTissPage;

// Remembers the validations and the usage events of the guide commands.
class TGuideServices : public IProgramServices {
 public:
  // Overrides the service's record of a validation with a bare count. Tests compare the count with
  // a base of 1 set by the opening helpers, so a rewrite that validates once makes it 2.
  void RecordValidation(const vexa::tiss::binding::IArquivoTissPtr&, const std::string&,
                        unsigned) override {
    ++Validations;
  }
  // Notes the number and the version it is given, so an edit that renames SADT-21 to SADT-99 in a
  // 3.03.03 file must leave "EDITAR SADT-99 3.03.03".
  void LogEditarGuiaTiss(vexa::tiss::TEnumTipoGuia, const std::string& numero,
                         const std::string& versao) override {
    Events << QStringLiteral("EDITAR %1 %2")
                  .arg(QString::fromStdString(numero), QString::fromStdString(versao));
  }
  // One entry per deleted guide, in the order of the calls; the total for the same deletion comes
  // from the next method as an entry of its own. Deleting guides 3 and 1 gives two entries here
  // and then "EXCLUIR GUIAS 2".
  void LogExcluirGuiaTiss(vexa::tiss::TEnumTipoGuia, const std::string& numero,
                          const std::string&) override {
    Events << QStringLiteral("EXCLUIR %1").arg(QString::fromStdString(numero));
  }
  void LogExcluirGuiasTiss(int count, const std::string&) override {
    Events << QStringLiteral("EXCLUIR GUIAS %1").arg(count);
  }
  // Public and writable because the opening helpers set it to 1, whatever number of validations
  // the opening itself took.
  int Validations = 0;
  QStringList Events;
};

// Keeps a validation until the test lets it end, as a worker thread would.
class THeldExecutor : public vexa::platform::IExecutor {
 public:
  // The work is done at once on the calling thread; what can be held back is its completion. There
  // is room for one held completion, so a test starts a single validation between setting Holding
  // and calling Release.
  void Run(std::function<void()> work, std::function<void()> done) override {
    work();
    if (Holding) {
      FDone = std::move(done);
    } else {
      FInline.Post(std::move(done));
    }
  }
  // Plain posts are not held, even while Holding is set: they go straight to the inline executor.
  void Post(std::function<void()> call) override { FInline.Post(std::move(call)); }
  void Release() {
    // Cleared before the completion is handed on, so that a validation started by that completion,
    // such as the one after a waiting edit, runs through instead of being held again.
    Holding = false;
    // The slot is emptied before the completion runs. With nothing held, the empty function tests
    // false and Release does no more than end the holding.
    if (auto done = std::exchange(FDone, nullptr)) FInline.Post(std::move(done));
  }
  bool Holding = false;

 private:
  std::function<void()> FDone;
  vexa::platform::TInlineExecutor FInline;
};

// Calls delivered before those already posted, as the user's clicks may be: a click handled
// just as a validation ends comes before the command that its end posted.
class TUrgentCalls final : public QObject {
 public:
  void Post(std::function<void()> call) {
    // Qt sorts the queue by priority, so this event passes those of normal priority already
    // waiting in the same thread. The queue owns the event and deletes it after delivery; events
    // still queued when the receiver is destroyed are dropped with it.
    QCoreApplication::postEvent(this, new TCall(std::move(call)), Qt::HighEventPriority);
  }

 protected:
  // Runs the call inside the delivery of its event, so a call that opens a question with its own
  // event loop lets the commands queued behind it run before it returns.
  bool event(QEvent* event) override {
    if (event->type() != TCall::kType) return QObject::event(event);
    static_cast<TCall*>(event)->Call();
    return true;
  }

 private:
  struct TCall final : QEvent {
    // The first type number Qt leaves to applications. The cast in event() relies on it: an event
    // of this type sent to a TUrgentCalls must be a TCall.
    static constexpr QEvent::Type kType = QEvent::User;
    explicit TCall(std::function<void()> call) : QEvent(kType), Call(std::move(call)) {}
    std::function<void()> Call;
  };
};

// QtTest runs the private slots one by one as tests, with init before and cleanup after each of
// them. The private helpers further down are not slots and are not run by themselves.
class GuideGridsTest : public QObject {
  Q_OBJECT

 private slots:
  // Also called by hand in the tests that loop over several roads, where each pass needs a new
  // environment and new records. Calling it right after QtTest's own call is fine: emplace
  // replaces the environment, and no window exists yet.
  void init() {
    FEnvironment.emplace();
    // Points into the environment, so it must be fetched again whenever the environment is
    // rebuilt.
    FDialogs = &FEnvironment->Dialogs();
    FServices = std::make_shared<TGuideServices>();
  }

  void cleanup() {
    // The window is destroyed while the environment it was opened in still stands. Both resets do
    // nothing on an empty holder, so QtTest's call after a manual one is harmless.
    FWindow.reset();
    FEnvironment.reset();
  }

  // In the two 4.00.00-style cases the name cell holds a notice and the authorisation band is
  // absent; in the 3.03.03 case both the name and the band are there. The counter must start at
  // the first guide, as in "Guia 1 de 3".
  void GuidesGridShowsTheBatchWithItsBands() {
    struct TCase {
      const char* File;
      int Guias;
      bool Autorizacao;
      const char* Nome;
      const char* Senha;
    };
    const TCase cases[] = {
        {"reports/consulta-tres-guias.xml", 3, false, "(indisponível a partir do TISS 4.00.00)",
         ""},
        {"tiss/4.00.00/consulta.xml", 1, false, "(indisponível a partir do TISS 4.00.00)", ""},
        {"conversion/3.03.03-spsadt-tres-guias.xml", 3, true, "Marta Silva", "PW-77"},
    };
    for (const TCase& c : cases) {
      // Opening replaces the window, so the editor and page of the previous pass are gone from
      // here on.
      TFXmlEditor& editor = Open(c.File);
      QVERIFY(editor.GuiasTissVisible());
      QVERIFY(!editor.GuiasMonitoramentoVisible());
      TGuiasTissPage& page = *editor.GuiasTissPage();
      QCOMPARE(page.Model().rowCount(), c.Guias);
      QCOMPARE(Cell(page.View(), 0, "Nome"), QString::fromUtf8(c.Nome));
      QCOMPARE(Cell(page.View(), 0, "Senha"), QString::fromUtf8(c.Senha));
      QCOMPARE(BandShown(*page.Grid(), grids::kBandaAutorizacao), c.Autorizacao);
      QCOMPARE(page.Grid()->Counter()->text(), QStringLiteral("Guia 1 de %1").arg(c.Guias));
    }
  }

  // Every guide shows once, in the file's order, also after the file is validated again, with the
  // first guide current.
  void MonitoringGridShowsEveryGuideOnceAfterEachValidation() {
    TFXmlEditor& editor = Open("tiss/3.02.00/monitoramento.xml");
    // The expected rows are read straight from the session's tree and not through the grid, which
    // gives the grid something independent to be compared with.
    const auto expected =
        vexa::reports::rows::GuiasMonitoramentoRowsOf(*editor.Session().ArquivoTiss());
    QVERIFY(expected && expected->size() == 2);
    // The first pass checks the rows after opening. The validation at its end refills the grid,
    // and the second pass checks that nothing was doubled, reordered or left on another current
    // row.
    for (int validation = 0; validation < 2; ++validation) {
      const grids::TGuiasMonitoramentoPage& page = *editor.GuiasMonitoramentoPage();
      const auto rows = page.Model().Rows();
      QCOMPARE(rows.size(), expected->size());
      for (std::size_t i = 0; i < rows.size(); ++i) {
        // Ordem counts from 1 while the rows count from 0: row 0 must hold 1 and row 1 must hold
        // 2.
        QCOMPARE(rows[i].Ordem, static_cast<int>(i) + 1);
        QCOMPARE(rows[i].NodeId, (*expected)[i].NodeId);
        QCOMPARE(rows[i].Procedimentos.size(), (*expected)[i].Procedimentos.size());
      }
      QCOMPARE(page.Grid()->Counter()->text(), QStringLiteral("Guia 1 de 2"));
      QCOMPARE(page.View()->currentIndex().row(), 0);
      editor.ExecutarNovoTeste();
    }
  }

  // Files opened in one call validate on workers and finish in any order: each document shows
  // the guide tab of its own kind, whichever window is in front.
  void EveryFileOpenedTogetherShowsItsGuideTab() {
    FWindow = std::make_unique<TFPrincipal>(FServices,
                                            std::make_shared<vexa::platform::qt::TQtExecutor>());
    FWindow->show();
    const char* fixtures[] = {"tiss/3.02.00/monitoramento.xml",
                              "tiss/monitoramento-1.04.01/guias.xml", "tiss/4.01.00/spsadt.xml"};
    QStringList files;
    for (const char* fixture : fixtures) {
      // The index in front keeps the copies apart in one folder even when fixtures share a file
      // name: 0monitoramento.xml, 1guias.xml, 2spsadt.xml.
      const fs::path path = FEnvironment->Folder() /
                            (std::to_string(files.size()) + fs::path(fixture).filename().string());
      vexa::platform::WriteFileSafely(
          path, vexa::platform::ReadRegularFile(fs::path(ZEZ_FIXTURES_DIR) / fixture));
      files << QString::fromStdString(path.string());
    }
    FWindow->AbrirArquivos(files);
    const QList<TFXmlEditor*> editors = FWindow->Editores();
    QCOMPARE(editors.size(), 3);
    // Both flags are asked for: a file counts as finished when it has been validated and no
    // validation is running on it. The wait runs the event loop, which the workers need to deliver
    // their results, and gives up after 30 seconds.
    QVERIFY(QTest::qWaitFor(
        [&] {
          return std::all_of(editors.begin(), editors.end(), [](TFXmlEditor* editor) {
            const TFileStateFlags flags = editor->ZelvanoController()->FileStateFlags();
            return flags.Contains(sfValidado) && !flags.Contains(sfValidando);
          });
        },
        30000));
    const bool monitoramento[] = {true, true, false};
    for (int i = 0; i < 3; ++i) {
      // Brought to the front as the clerk does, by opening it again.
      FWindow->AbrirArquivos({files[i]});
      // Opening a path that is already open must bring back the same editor, and the editors must
      // stand in the order the files were given.
      QCOMPARE(FWindow->EditorAtivo(), editors[i]);
      // Lets the pending show and layout events through before the geometry of the tab bar is
      // read.
      QCoreApplication::processEvents();
      QCOMPARE(editors[i]->GuiasMonitoramentoVisible(), monitoramento[i]);
      QCOMPARE(editors[i]->GuiasTissVisible(), !monitoramento[i]);
      // The tab is on the tab bar, not only marked visible.
      QTabBar* bar = editors[i]->findChild<QTabWidget*>()->tabBar();
      const QString caption = monitoramento[i] ? QStringLiteral("Guias de Monitoramento")
                                               : QStringLiteral("Guias TISS");
      // Stays -1 when no tab has the caption. The check below asks for more than 0, so the tab
      // must exist and must not be the first one.
      int shown = -1;
      for (int tab = 0; tab < bar->count(); ++tab) {
        if (bar->tabText(tab) == caption) shown = tab;
      }
      QVERIFY(shown > 0);
      // A tab scrolled out of a narrow bar has a rectangle outside the bar's own, and fails here
      // although it exists.
      QVERIFY2(bar->rect().contains(bar->tabRect(shown)), qPrintable(caption));
    }
    QVERIFY(editors[0]->GuiasMonitoramentoPage()->Model().rowCount() > 0);
  }

  // The model reads a guide's row from the file's tree when it is first asked for: until then it
  // keeps the guide alive and counts its procedures without making the row; the rows read later
  // are those read at once, and emptying the model lets every guide go.
  void MonitoringModelReadsRowsWhenAskedAndLetsTheGuidesGo() {
    grids::TGuiasMonitoramentoModel model;
    // Weak pointers watch the nodes without keeping them alive, so whether they have expired tells
    // whether the model still holds the guides.
    std::vector<std::weak_ptr<vexa::xml::TXmlNode>> guides;
    std::vector<vexa::reports::rows::TGuiaMonitoramentoRow> atOnce;
    {
      // The file, its text and the guide list live in this inner block. Once it closes, nothing in
      // the test holds the nodes any more, and what keeps them alive is the model.
      const std::string text = vexa::platform::ReadRegularFile(fs::path(ZEZ_FIXTURES_DIR) /
                                                               "tiss/3.02.00/monitoramento.xml");
      const auto arquivo = vexa::tiss::binding::ArquivoTissFactory().GetNewArquivoTiss(
          vexa::xml::TXml::Create(text));
      auto guias = vexa::reports::rows::GuiasMonitoramentoOf(*arquivo);
      QVERIFY(guias && guias->size() == 2);
      // Made while the whole file is still in memory, as the measure for the rows that the model
      // makes later from the guides alone.
      atOnce = vexa::reports::rows::GuiasMonitoramentoRows(*guias);
      for (const auto& guia : *guias) guides.push_back(guia->Node());
      model.SetGuides(std::move(*guias));
    }
    QCOMPARE(model.rowCount(), 2);
    for (const auto& guide : guides) QVERIFY(!guide.expired());
    const int procedures[] = {2, 1};
    for (int row = 0; row < 2; ++row) {
      // Asked before the row is made and again after it: the count taken from the guide and the
      // count taken from the finished row must agree, or the view would see children appear or
      // vanish.
      QCOMPARE(model.rowCount(model.index(row, 0)), procedures[row]);
      const vexa::reports::rows::TGuiaMonitoramentoRow* made = model.RowAt(row);
      QVERIFY(made != nullptr);
      QCOMPARE(made->Ordem, row + 1);
      QCOMPARE(made->NodeId, atOnce[static_cast<std::size_t>(row)].NodeId);
      QCOMPARE(made->GuiaNumeroPrestador,
               atOnce[static_cast<std::size_t>(row)].GuiaNumeroPrestador);
      QCOMPARE(static_cast<int>(made->Procedimentos.size()), procedures[row]);
      QCOMPARE(model.rowCount(model.index(row, 0)), procedures[row]);
    }
    // An empty list must release the guides. A row cached with a hold on its node would show below
    // as a pointer that has not expired.
    model.SetGuides({});
    QCOMPARE(model.rowCount(), 0);
    // Position 0 no longer exists, and the model answers null rather than a row kept from before.
    QVERIFY(model.RowAt(0) == nullptr);
    for (const auto& guide : guides) QVERIFY(guide.expired());
  }

  // Guide 2 has the code and shows its meaning, while guide 1 lacks it and shows nothing. A date
  // that is absent must give an empty cell and not some default day.
  void MonitoringGridReadsCodesAndLeavesAbsentDatesEmpty() {
    TFXmlEditor& editor = Open("tiss/3.02.00/monitoramento.xml");
    QVERIFY(editor.GuiasMonitoramentoVisible());
    QVERIFY(!editor.GuiasTissVisible());
    QTreeView* view = editor.GuiasMonitoramentoPage()->View();
    const auto rows = editor.GuiasMonitoramentoPage()->Model().Rows();
    // The braces give the number the type of size(), since QCOMPARE wants both sides of the same
    // type.
    QCOMPARE(rows.size(), std::size_t{2});
    QCOMPARE(rows[1].FormaEnvio, std::string("4"));
    // The row keeps the code "4" as the file has it; the translation to PAPEL belongs to what the
    // cell displays.
    QCOMPARE(Cell(view, 1, "Forma de Envio"), QStringLiteral("PAPEL"));
    QCOMPARE(Cell(view, 0, "Forma de Envio"), QString());
    QCOMPARE(Cell(view, 0, "Sexo"), QStringLiteral("FEMININO"));
    QCOMPARE(Cell(view, 0, "Pagamento"), QStringLiteral("31/05/2015"));
    QCOMPARE(Cell(view, 1, "Pagamento"), QString());
    QCOMPARE(Cell(view, 1, "Data Nascimento"), QString());
    QCOMPARE(Cell(view, 0, "CNPJ/CPF"), QStringLiteral("11.222.333/0001-81"));
    // Shown as the file's own number, unlike the coded columns above that are turned into words.
    QCOMPARE(Cell(view, 0, "Nascido Vivo"), QStringLiteral("2"));
    // The procedures stand under their guide.
    const QModelIndex guide = view->model()->index(0, 0);
    QCOMPARE(view->model()->rowCount(guide), 2);
    const QString procedure = view->model()->index(1, 0, guide).data().toString();
    QVERIFY2(procedure.startsWith(QStringLiteral("Procedimento 2   Tabela: 90   Grupo: 045")),
             qPrintable(procedure));
    // Expanding the guide brings its procedures into the view. Each is one long text, so the first
    // one must stretch across all columns instead of being cut at the width of the first.
    view->expand(guide);
    QVERIFY(view->isFirstColumnSpanned(0, guide));
  }

  // The view fits a width to the rows on screen and some after them; the last row, which holds
  // the longest row number of a long file, must fit too.
  void FittedWidthsTakeInTheLastRow() {
    // Enough rows that the last one lies far beyond those on screen and the few after them. The
    // model is declared before the grid and so outlives it.
    QStandardItemModel model(1500, 1);
    for (int row = 0; row < model.rowCount(); ++row) {
      model.setItem(row, 0, new QStandardItem(QString::number(row + 1)));
    }
    // Twelve digits, wider than any other row's number of at most four, so a width fitted to the
    // other rows would be too small for this one.
    model.item(model.rowCount() - 1, 0)->setText(QStringLiteral("100000000000"));
    auto* view = new QTreeView;
    view->setModel(&model);
    grids::TGuideGrid grid(view, view->header(), {QStringLiteral("IDENTIFICAÇÃO")},
                           {grids::TColumnLook("Ordem", "", 0, grids::TAlign::Right)},
                           QStringLiteral("Guia %1 de %2"));
    // At this height a small part of the 1500 rows is on screen, which keeps the last row out of
    // the visible sample.
    grid.resize(400, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.Filled();
    const QModelIndex last = model.index(model.rowCount() - 1, 0);
    // A tree view draws the first column shifted by its indentation, so the column needs that much
    // more than the text's own size hint.
    QVERIFY(view->header()->sectionSize(0) >=
            view->sizeHintForIndex(last).width() + view->indentation());
  }

  void IncrementalSearchFindsTheRowByItsLeadingText() {
    TFXmlEditor& editor = Open("tiss/3.02.00/monitoramento.xml");
    QTreeView* view = editor.GuiasMonitoramentoPage()->View();
    // The search looks in the column of the current item, so the current cell is put in the
    // number's column first. Starting at row 0, a hit on row 1 shows that the search moved it.
    view->setCurrentIndex(view->model()->index(0, Column(view, "Número Prestador")));
    view->keyboardSearch(QStringLiteral("pr-2015-0002"));
    QCOMPARE(view->currentIndex().row(), 1);
    QCOMPARE(editor.GuiasMonitoramentoPage()->Grid()->Counter()->text(),
             QStringLiteral("Guia 2 de 2"));
  }

  // The same selection step is used twice: ticking all three guides ends in a message with no
  // change, and ticking two goes through the question and leaves the middle guide.
  void DeletingEveryGuideIsRefusedAndTwoOfThreeLeaveOne() {
    TFXmlEditor& editor = Open("reports/consulta-tres-guias.xml");
    TGuiasTissPage& page = *editor.GuiasTissPage();
    const std::string before = editor.Text();
    FDialogs->YesNoAnswer = true;

    Tick(page, {1, 2, 3});
    editor.ExcluirGuiasSelecionadas();
    QCOMPARE(FDialogs->Shown,
             QStringList{QStringLiteral(
                 "Informação: O arquivo XML deve conter o mínimo de 1 (uma) guia.")});
    QCOMPARE(editor.Text(), before);
    // Still the base value from opening: a refused deletion must not rewrite or validate the file.
    QCOMPARE(FServices->Validations, 1);
    QVERIFY(!page.EmModoSelecaoExclusao());

    // Ticked against the file's order on purpose of the check below: the events must come as
    // C-1003 and then C-1001.
    Tick(page, {3, 1});
    editor.ExcluirGuiasSelecionadas();
    QCOMPARE(FDialogs->Asked.back(), QStringLiteral("Confirmação"));
    // One more than before, although two guides went: both are removed in a single rewrite with a
    // single validation.
    QCOMPARE(FServices->Validations, 2);
    QCOMPARE(page.Model().rowCount(), 1);
    QCOMPARE(Cell(page.View(), 0, "Número da Guia"), QStringLiteral("C-1002"));
    QVERIFY(editor.ZelvanoController()->Modified());
    QCOMPARE(FServices->Events,
             (QStringList{"EXCLUIR C-1003", "EXCLUIR C-1001", "EXCLUIR GUIAS 2"}));
  }

  // An empty selection is not treated as a cancel: the question comes, the text is written out and
  // validated again, and the file counts as modified with its three guides still there.
  void ConfirmingNoRowAsksAboutNoneAndRewritesTheText() {
    TFXmlEditor& editor = Open("reports/consulta-tres-guias.xml");
    FDialogs->YesNoAnswer = true;
    Tick(*editor.GuiasTissPage(), {});
    editor.ExcluirGuiasSelecionadas();
    QCOMPARE(FDialogs->Asked, QStringList{QStringLiteral("Confirmação")});
    QCOMPARE(FServices->Validations, 2);
    QCOMPARE(editor.GuiasTissPage()->Model().rowCount(), 3);
    QVERIFY(editor.ZelvanoController()->Modified());
  }

  // The answer is set before the command because the question is answered as soon as it is asked.
  // Text, validation count and events must all be as they were.
  void DeletionAnsweredNoChangesNothing() {
    TFXmlEditor& editor = Open("reports/consulta-tres-guias.xml");
    const std::string before = editor.Text();
    FDialogs->YesNoAnswer = false;
    Tick(*editor.GuiasTissPage(), {2});
    editor.ExcluirGuiasSelecionadas();
    QCOMPARE(editor.Text(), before);
    QCOMPARE(FServices->Validations, 1);
    QVERIFY(FServices->Events.isEmpty());
  }

  void EditWritesTheBoxesAndKeepsEmptyAuthorisationValues() {
    TFXmlEditor& editor = Open("conversion/3.03.03-spsadt-tres-guias.xml");
    editor.GuiasTissPage()->SetCurrentOrdem(2);
    // Takes the user's place in the dialog: it fills the boxes, presses save and returns whether
    // the dialog accepted.
    FDialogs->OnExecute = [](QDialog& dialog) {
      Box(dialog, "edAutorizacaoSenha")->clear();
      Box(dialog, "edNumeroGuiaPrestador")->setText(QStringLiteral("SADT-99"));
      Box(dialog, "edBeneficiarioNome")->setText(QStringLiteral("Marta Souza"));
      return Save(dialog);
    };
    editor.EditarGuia();
    QCOMPARE(FDialogs->Executed, QStringList{QStringLiteral("Edição de Guia")});
    const std::string text = editor.Text();
    // The file has the password once per guide, three in all. The count stays at 3 because a box
    // left empty keeps the element's old value instead of erasing it.
    QCOMPARE(Occurrences(text, "<ans:senha>PW-77</ans:senha>"), 3);
    QCOMPARE(Occurrences(text, "SADT-99"), 1);
    // The old number must be gone, which shows that the element was changed in place and no second
    // guide was added.
    QCOMPARE(Occurrences(text, "SADT-21"), 0);
    QCOMPARE(Occurrences(text, "Marta Souza"), 1);
    QCOMPARE(FServices->Validations, 2);
    QCOMPARE(FServices->Events, QStringList{QStringLiteral("EDITAR SADT-99 3.03.03")});
    // The row at the same position is current again.
    QCOMPARE(editor.GuiasTissPage()->CurrentOrdem(), 2);
    QCOMPARE(Cell(editor.GuiasTissPage()->View(), 1, "Número da Guia"), QStringLiteral("SADT-99"));
  }

  // The command is checked from two sides: its button goes grey while the validation is held, and
  // a direct call to the editor, which does not pass through the button, is kept and run
  // afterwards.
  void GuideCommandsWaitWhileTheFileValidates() {
    auto executor = std::make_shared<THeldExecutor>();
    TFXmlEditor& editor = Open("reports/consulta-tres-guias.xml", executor);
    auto* editar = editor.GuiasTissPage()->findChild<QAction*>(QStringLiteral("tbtEditarGuiaTiss"));
    QVERIFY(editar->isEnabled());
    // Set after opening, because the opening needs its own validation to finish.
    executor->Holding = true;
    editor.ExecutarNovoTeste();
    QVERIFY(!editar->isEnabled());
    FDialogs->OnExecute = [](QDialog&) { return false; };
    // No dialog may appear yet; the request has to wait for the release below.
    editor.EditarGuia();
    QVERIFY(FDialogs->Executed.isEmpty());
    executor->Release();
    QVERIFY(editar->isEnabled());
    // The edit asked for meanwhile ran once the validation ended.
    QCOMPARE(FDialogs->Executed.size(), 1);
    // With no validation running, the same call opens its dialog before it returns.
    editor.EditarGuia();
    QCOMPARE(FDialogs->Executed.size(), 2);
  }

  // Keys typed while a validation runs go into the text; the result of that validation, found
  // for the text before them, says it is out of date until the next one.
  void TypingWhileTheFileValidatesIsKeptAndTheResultShownOutOfDate() {
    auto executor = std::make_shared<THeldExecutor>();
    TFXmlEditor& editor = Open("reports/consulta-tres-guias.xml", executor);
    QVERIFY(!editor.MessagesStale());
    // Holds the validation open so that the keys land between its reading of the text and the
    // arrival of its result.
    executor->Holding = true;
    editor.ExecutarNovoTeste();
    QVERIFY(!editor.Editor()->isReadOnly());
    editor.Editor()->setFocus();
    editor.Editor()->setCursorPosition(0, 0);
    QTest::keyClicks(editor.Editor(), "<!-- x -->");
    executor->Release();
    // Searching backwards from position 0 can match at the very start alone, so this reads as "the
    // text begins with".
    QVERIFY(editor.Text().rfind("<!-- x -->", 0) == 0);
    QVERIFY(editor.MessagesStale());
    // The caret stayed where the keys went.
    int line = -1;
    int index = -1;
    editor.Editor()->getCursorPosition(&line, &index);
    QCOMPARE(line, 0);
    QCOMPARE(index, 10);
    QVERIFY(editor.ZelvanoController()->Modified());
    // The hold ended with the release, so this validation finishes here and covers the typed text,
    // and the messages are current again.
    editor.ExecutarNovoTeste();
    QVERIFY(!editor.MessagesStale());
  }

  // "Converter Versão" pressed while the file validates runs when the validation ends.
  void ConversionAskedForWhileTheFileValidatesRunsAfterIt() {
    auto executor = std::make_shared<THeldExecutor>();
    TFXmlEditor& editor = Open("conversion/3.03.03-spsadt-tres-guias.xml", executor);
    executor->Holding = true;
    editor.ExecutarNovoTeste();
    editor.ConverterVersao();
    QVERIFY(FDialogs->Executed.isEmpty());
    executor->Release();
    QCOMPARE(FDialogs->Executed, QStringList{QStringLiteral("Converter Versão")});
  }

  // Two guides edited during a validation, each "Salvar" given in a dialog that runs the event
  // loop: the edits come one after the other, in the order asked, and the file saved holds both.
  void TwoEditsAskedForDuringAValidationAreBothSaved() {
    const fs::path file = OpenOnWorkers("conversion/3.03.03-spsadt-tres-guias.xml");
    TFXmlEditor& editor = *FWindow->EditorAtivo();
    // From here on a dialog runs the event loop while it is open, so queued commands and finished
    // validations can arrive in the middle of an edit.
    FDialogs->Modal = true;
    QStringList editadas;
    // Records the number each dialog opens with before changing it, which tells afterwards which
    // guide each edit reached and in what order.
    FDialogs->OnExecute = [&](QDialog& dialog) {
      QLineEdit* numero = Box(dialog, "edNumeroGuiaPrestador");
      editadas << numero->text();
      numero->setText(numero->text() + QStringLiteral("-E"));
      return Save(dialog);
    };
    editor.ExecutarNovoTeste();
    // Without a validation under way the requests below would not have to wait, and the test would
    // prove nothing.
    QVERIFY(Validating(editor));
    // By the time the first edit runs, guide 2 is the current one. The dialogs must still show
    // SADT-20 and then SADT-21, so a waiting edit has to remember its own guide.
    for (const int ordem : {1, 2}) {
      editor.GuiasTissPage()->SetCurrentOrdem(ordem);
      editor.EditarGuia();
    }
    QVERIFY(QTest::qWaitFor([&] { return editadas.size() == 2 && Idle(editor); }, 60000));
    QCOMPARE(editadas, (QStringList{"SADT-20", "SADT-21"}));
    // One from opening, one from the new test and one after each of the two edits.
    QCOMPARE(FServices->Validations, 4);
    QVERIFY(editor.Salvar());
    const std::string saved = vexa::platform::ReadRegularFile(file);
    for (const char* numero : {"SADT-20-E", "SADT-21-E", "SADT-22"}) {
      // Exactly one of each: a second edit that started from a tree older than the first would
      // lose SADT-20-E, and the untouched third guide must survive.
      QVERIFY2(Occurrences(saved, numero) == 1, numero);
    }
  }

  // Two deletions asked for during a validation, each confirmed in a question that runs the event
  // loop: both guides go, the second found where the first deletion moved it.
  void TwoDeletionsAskedForDuringAValidationAreBothMade() {
    const fs::path file = OpenOnWorkers("reports/consulta-tres-guias.xml");
    TFXmlEditor& editor = *FWindow->EditorAtivo();
    FDialogs->Modal = true;
    FDialogs->YesNoAnswer = true;
    editor.ExecutarNovoTeste();
    QVERIFY(Validating(editor));
    // After guide 1 is deleted, the third guide stands at position 2. A second deletion that went
    // by its old position would find no guide there, so C-1003 in the events shows that it was
    // followed.
    for (const int ordem : {1, 3}) {
      // Ticks the rows without pressing the toolbar button, because triggering a disabled action
      // does nothing and the button is disabled while the file validates.
      Select(*editor.GuiasTissPage(), {ordem});
      editor.ExcluirGuiasSelecionadas();
    }
    QVERIFY(QTest::qWaitFor([&] { return FDialogs->Asked.size() == 2 && Idle(editor); }, 60000));
    // The two requests stay separate: each logs its guide and then its own total of 1, instead of
    // one total of 2.
    QCOMPARE(FServices->Events, (QStringList{"EXCLUIR C-1001", "EXCLUIR GUIAS 1", "EXCLUIR C-1003",
                                             "EXCLUIR GUIAS 1"}));
    QVERIFY(editor.Salvar());
    const std::string saved = vexa::platform::ReadRegularFile(file);
    QCOMPARE(Occurrences(saved, "C-1001"), 0);
    QCOMPARE(Occurrences(saved, "C-1002"), 1);
    QCOMPARE(Occurrences(saved, "C-1003"), 0);
  }

  // A close asked just as a validation ends, with a guide edit waiting for it: the close's
  // question runs the edit inside its event loop, whose rewrite then validates. Whichever road
  // asked for it, the close then does not happen: the file stays open with the edit, which a
  // save writes.
  void ACloseWhoseQuestionRanAWaitingEditKeepsTheFileOpen() {
    // Four ways to close, each run in its own environment. The same checks apply to all, so each
    // road has to notice that the file changed while its question was open.
    const std::pair<const char*, std::function<void(TFPrincipal&)>> roads[] = {
        {"the tab's button", [](TFPrincipal& window) { CloseButton(window)->click(); }},
        {"Fechar", [](TFPrincipal& window) { WindowAction(window, "Fechar")->trigger(); }},
        {"Fechar todos", [](TFPrincipal& window) { window.FecharTodos(); }},
        {"the program", [](TFPrincipal& window) { window.close(); }},
    };
    for (const auto& [road, closeRoad] : roads) {
      // Before C++20 a lambda cannot capture a structured binding, so a plain reference carries
      // the function into the lambda below.
      const std::function<void(TFPrincipal&)>& close = closeRoad;
      init();
      const fs::path file = OpenOnWorkers("conversion/3.03.03-spsadt-tres-guias.xml");
      // Turns null if the close destroys the editor after all, so the check below can fail cleanly
      // instead of reading a dead object.
      const QPointer<TFXmlEditor> editor = FWindow->EditorAtivo();
      // Held on its own so that the file's state can be read even if the editor is gone.
      const IZelvanoControllerPtr controller = editor->ZelvanoController();
      // Changed, so that the close asks whether to save it.
      editor->Editor()->append(QStringLiteral("\n"));
      // The user declines to save, the answer that would let the close throw the text away. The
      // edit made during the question must survive it.
      FDialogs->SaveAnswer = TSaveAnswer::Nao;
      EditWaitingAsAValidationEnds(editor, [&] { close(*FWindow); });
      // A failed check inside the helper returns from the helper alone. This stops the test too,
      // and QtTest's cleanup then clears the window.
      if (QTest::currentTestFailed()) return;
      // Comparing the whole list shows that the question came once and that the close did not ask
      // again after the edit.
      QVERIFY2(FDialogs->Asked == QStringList{Question(file)}, road);
      QVERIFY2(editor && FWindow->Editores().contains(editor), road);
      QVERIFY2(controller->FileStateFlags().Contains(sfAberto), road);
      QVERIFY(editor->Salvar());
      QVERIFY2(Occurrences(vexa::platform::ReadRegularFile(file), "SADT-20-E") == 1, road);
      cleanup();
    }
  }

  // A save's question asked just as a validation ends, with a guide edit waiting for it: the
  // edit runs inside the question and changes the text. The text asked about is then no longer
  // the editor's: nothing is written, the user is told, the file stays marked changed, and the
  // next save writes the edit.
  void ASaveWhoseQuestionRanAWaitingEditWritesNothing() {
    struct TCase {
      const char* Name;
      // Makes the save ask its question.
      std::function<void(TFXmlEditor&, const fs::path&)> Prepare;
      std::function<void(TFPrincipal&)> Save;
    };
    // The arrow has no place in Windows-1252, so saving has to ask before losing it.
    const auto lossy = [](TFXmlEditor& editor, const fs::path&) {
      editor.Editor()->append(QStringLiteral("<!-- \u2192 -->\n"));
    };
    // Changes both sides: the editor gets a new line and the file on disk gets other content, so
    // the save finds a file that is not the one it opened.
    const auto changedOnDisk = [](TFXmlEditor& editor, const fs::path& file) {
      editor.Editor()->append(QStringLiteral("\n"));
      vexa::platform::WriteFileSafely(file, "<outro/>");
    };
    const TCase cases[] = {
        {"Salvar, a character Windows-1252 lacks", lossy,
         [](TFPrincipal& window) { window.SalvarAtual(); }},
        {"Salvar todos, a character Windows-1252 lacks", lossy,
         [](TFPrincipal& window) { window.SalvarTodos(); }},
        {"Salvar, the file changed on disk", changedOnDisk,
         [](TFPrincipal& window) { window.SalvarAtual(); }},
    };
    for (const TCase& c : cases) {
      init();
      const fs::path file = OpenOnWorkers("conversion/3.03.03-spsadt-tres-guias.xml");
      const QPointer<TFXmlEditor> editor = FWindow->EditorAtivo();
      c.Prepare(*editor, file);
      // Read after the preparation. In the case changed on disk this is "<outro/>", which must
      // still be there after the abandoned save.
      const std::string before = vexa::platform::ReadRegularFile(file);
      // The user agrees to the save, so if the file stays as it was, the reason is the changed
      // text and not a refusal.
      FDialogs->YesNoAnswer = true;
      EditWaitingAsAValidationEnds(editor, [&] { c.Save(*FWindow); });
      if (QTest::currentTestFailed()) return;
      QVERIFY2(vexa::platform::ReadRegularFile(file) == before, c.Name);
      // Compared by its ending because a recorded message begins with its kind, as "Informação: "
      // does in the deletion test.
      QVERIFY2(FDialogs->Shown.size() == 1 &&
                   FDialogs->Shown.front().endsWith(
                       QStringLiteral("O texto do arquivo \"3.03.03-spsadt-tres-guias.xml\" mudou "
                                      "enquanto a gravação era confirmada: o arquivo não foi "
                                      "salvo.")),
               c.Name);
      // The star in the caption is the mark of unsaved changes, and the abandoned save must not
      // clear it.
      QVERIFY2(editor->Caption().endsWith(QLatin1Char('*')), c.Name);
      // The save that follows may ask its question again; it is then answered without running the
      // event loop.
      FDialogs->Modal = false;
      QVERIFY(editor->Salvar());
      QVERIFY2(Occurrences(vexa::platform::ReadRegularFile(file), "SADT-20-E") == 1, c.Name);
      cleanup();
    }
  }

  void EditAfterTypingActsOnTheTypedText() {
    TFXmlEditor& editor = Open("reports/consulta-tres-guias.xml");
    std::string typed = editor.Text();
    // The replaced lengths are those of the old texts, 6 for "C-1001" and 18 for "Retorno em 30
    // dias". The new texts are as long, so nothing else moves.
    typed.replace(typed.find("C-1001"), 6, "C-9001");
    typed.replace(typed.find("Retorno em 30 dias"), 18, "Retorno em 60 dias");
    // Puts the text in without validating it, so the guides read earlier still have the old number
    // when the edit is asked for.
    editor.Editor()->setText(QString::fromStdString(typed));
    QString shown;
    FDialogs->OnExecute = [&](QDialog& dialog) {
      shown = Box(dialog, "edNumeroGuiaPrestador")->text();
      Box(dialog, "edBeneficiarioCarteira")->setText(QStringLiteral("999888777"));
      return Save(dialog);
    };
    editor.EditarGuia();
    // Counts from 1 at opening: one more for the typed text and one more for the text that the
    // edit wrote. The macro keeps the event loop going until the number is reached or its time
    // runs out.
    QTRY_COMPARE(FServices->Validations, 3);
    // The dialog has to open on the typed number. The remark typed elsewhere in the text must
    // survive too, as the later checks show.
    QCOMPARE(shown, QStringLiteral("C-9001"));
    const std::string text = editor.Text();
    QVERIFY(text.find("C-9001") != std::string::npos);
    QVERIFY(text.find("Retorno em 60 dias") != std::string::npos);
    QVERIFY(text.find("999888777") != std::string::npos);
  }

  // A box may be missing here by design, so the dialog is searched with findChild, which gives
  // null, and not with Box, which ends the program.
  void EditDialogFollowsTheVersion() {
    struct TCase {
      const char* File;
      bool Nome;
      bool Autorizacao;
      QString Regime;  // empty: no care group
    };
    const TCase cases[] = {
        {"tiss/4.00.00/consulta.xml", false, false, QStringLiteral("01 - Ambulatorial")},
        {"conversion/3.03.03-spsadt-tres-guias.xml", true, true, {}},
    };
    for (const TCase& c : cases) {
      TFXmlEditor& editor = Open(c.File);
      bool nome = false;
      bool autorizacao = false;
      QString regime;
      FDialogs->OnExecute = [&](QDialog& dialog) {
        nome = dialog.findChild<QLineEdit*>(QStringLiteral("edBeneficiarioNome")) != nullptr;
        autorizacao = dialog.findChild<QGroupBox*>(QStringLiteral("grpAutorizacao")) != nullptr;
        if (auto* box = dialog.findChild<QComboBox*>(QStringLiteral("cbRegimeAtendimento"))) {
          regime = box->currentText();
        }
        // Leaves the dialog as a cancel would, which is why the count of validations must still be
        // 1 afterwards.
        return false;
      };
      editor.EditarGuia();
      QCOMPARE(nome, c.Nome);
      QCOMPARE(autorizacao, c.Autorizacao);
      QCOMPARE(regime, c.Regime);
      QCOMPARE(FServices->Validations, 1);
    }
  }

  // 2.01.03 writes its dates dd/mm/yyyy: the boxes show them, and a changed date is written
  // back in that form.
  void EditDialogShowsAndWritesTheDatesOf2_01_03() {
    // Both dates are read before one is overwritten. The changed one must come back as 30/04/2008
    // and the other must stay 09/03/2008, with no turn to another date form in either.
    TFXmlEditor& editor = Open("tiss/2.01.03/spsadt.xml");
    QString data;
    QString validade;
    FDialogs->OnExecute = [&](QDialog& dialog) {
      data = Box(dialog, "edAutorizacaoData")->text();
      validade = Box(dialog, "edAutorizacaoValidadeSenha")->text();
      Box(dialog, "edAutorizacaoValidadeSenha")->setText(QStringLiteral("30/04/2008"));
      return Save(dialog);
    };
    editor.EditarGuia();
    QCOMPARE(data, QStringLiteral("09/03/2008"));
    QCOMPARE(validade, QStringLiteral("09/04/2008"));
    QCOMPARE(Occurrences(editor.Text(), "<ans:validadeSenha>30/04/2008</ans:validadeSenha>"), 1);
    QCOMPARE(Occurrences(editor.Text(), "<ans:dataAutorizacao>09/03/2008</ans:dataAutorizacao>"),
             1);
  }

  void ChosenRegimeIsWrittenAsItsCode() {
    TFXmlEditor& editor = Open("tiss/4.00.00/consulta.xml");
    FDialogs->OnExecute = [](QDialog& dialog) {
      // Positions count from 0, so the third entry is chosen and the code 03 must be written
      // without the description that the list shows.
      dialog.findChild<QComboBox*>(QStringLiteral("cbRegimeAtendimento"))->setCurrentIndex(2);
      return Save(dialog);
    };
    editor.EditarGuia();
    QCOMPARE(Occurrences(editor.Text(), "<ans:regimeAtendimento>03</ans:regimeAtendimento>"), 1);
    QCOMPARE(FServices->Validations, 2);
  }

  void FieldOfAnElementTheVersionLacksIsDisabled() {
    TFXmlEditor& editor = Open("tiss/3.00.01/honorarios.xml");
    QStringList enabled;
    QString senha;
    FDialogs->OnExecute = [&](QDialog& dialog) {
      // Walks the four authorisation boxes and keeps the names of those open for input; in this
      // version the two dates are closed and the two numbers stay open.
      for (const char* name : {"edAutorizacaoNumeroGuiaOperadora", "edAutorizacaoData",
                               "edAutorizacaoSenha", "edAutorizacaoValidadeSenha"}) {
        if (Box(dialog, name)->isEnabled()) enabled << QString::fromLatin1(name);
      }
      senha = Box(dialog, "edAutorizacaoSenha")->text();
      return false;
    };
    editor.EditarGuia();
    QCOMPARE(FDialogs->Executed.size(), 1);
    QCOMPARE(enabled, (QStringList{"edAutorizacaoNumeroGuiaOperadora", "edAutorizacaoSenha"}));
    QCOMPARE(senha, QStringLiteral("PW-99"));
  }

  void RefusedBoxWritesNothing() {
    TFXmlEditor& editor = Open("conversion/3.03.03-spsadt-tres-guias.xml");
    const std::string before = editor.Text();
    // Starts as true so that the final check fails if the dialog was never opened.
    bool saved = true;
    FDialogs->OnExecute = [&](QDialog& dialog) {
      Box(dialog, "edNumeroGuiaPrestador")->setText(QStringLiteral("SADT-99"));
      // February has no day 31, so the save is refused. The box before it holds a good value,
      // which must not slip into the tree on its own.
      Box(dialog, "edAutorizacaoValidadeSenha")->setText(QStringLiteral("31/02/2016"));
      saved = Save(dialog);
      // Cancelar after the refusal: the tree must hold nothing of the refused save.
      return false;
    };
    editor.EditarGuia();
    QVERIFY(!saved);
    QCOMPARE(FDialogs->Shown.size(), 1);
    QVERIFY(FDialogs->Shown.front().contains(QStringLiteral("Validade Senha:")));
    QCOMPARE(editor.Text(), before);
    // Deleting a guide now writes the tree out: the refused number is not in it.
    FDialogs->YesNoAnswer = true;
    // Uses the deletion as a probe: it writes the tree out as text, and a number left behind by
    // the refused edit would appear there.
    Tick(*editor.GuiasTissPage(), {3});
    editor.ExcluirGuiasSelecionadas();
    QCOMPARE(Occurrences(editor.Text(), "SADT-99"), 0);
    QCOMPARE(Occurrences(editor.Text(), "SADT-21"), 1);
  }

  void DateBoxesTakeOnlyCalendarDays() {
    // Covers a leap day in a leap year and in a common one, a day 31 in April, day 0, month 13, a
    // day with one digit, a letter and an empty box.
    const std::pair<const char*, bool> cases[] = {
        {"29/02/2016", true}, {"29/02/2015", false}, {"31/04/2016", false}, {"00/01/2016", false},
        {"1/02/2016", false}, {"01/13/2016", false}, {"01/01/20a6", false}, {"", false},
    };
    for (const auto& [text, valid] : cases) {
      QVERIFY2(guide::LerData(text).has_value() == valid, text);
    }
    // Day before month: 05/03/2016 is the fifth of March, and a reader that took the month first
    // would give 5.
    QCOMPARE(guide::LerData("05/03/2016")->Month, 3);
  }

  void BandRowFollowsHiddenMovedAndResizedColumns() {
    TFXmlEditor& editor = Open("conversion/3.03.03-spsadt-tres-guias.xml");
    grids::TGuideGrid& grid = *editor.GuiasTissPage()->Grid();
    QHeaderView* header = grid.Header();
    grids::TBandHeader* bands = grid.BandRow();
    // Works out from the columns themselves where a band should lie: the left edge of its leftmost
    // visible column and the span to the right edge of its rightmost. The band must have a visible
    // column, for the starting limits mean nothing by themselves.
    const auto sectionsOf = [&](int band) {
      int left = INT_MAX;
      int right = INT_MIN;
      for (int logical = 0; logical < header->count(); ++logical) {
        if (bands->BandOf(logical) != band || header->isSectionHidden(logical)) continue;
        left = std::min(left, header->sectionViewportPosition(logical));
        right = std::max(right,
                         header->sectionViewportPosition(logical) + header->sectionSize(logical));
      }
      return std::pair{left, right - left};
    };
    const auto check = [&] {
      const auto rects = bands->BandRects();
      QCOMPARE(rects.size(), std::size_t{3});
      // Header positions count from the header's viewport and band rectangles from the band row.
      // Mapping both origins to the editor gives the shift between them.
      const int offset =
          header->viewport()->mapTo(&editor, QPoint()).x() - bands->mapTo(&editor, QPoint()).x();
      for (const auto& band : rects) {
        const auto [left, width] = sectionsOf(band.Band);
        QCOMPARE(band.Rect.left(), left + offset);
        QCOMPARE(band.Rect.width(), width);
      }
    };
    check();
    const int senha = Column(editor.GuiasTissPage()->View(), "Senha");
    header->hideSection(senha);
    check();
    header->showSection(senha);
    // Widening one column by 40 must widen its band and push the bands after it, both of which the
    // comparison sees.
    header->resizeSection(senha, header->sectionSize(senha) + 40);
    check();
    // Inside its band a column moves; out of it the move is undone.
    const int valor = Column(editor.GuiasTissPage()->View(), "Valor Total");
    // The total may go to the first place because that place lies in its own band.
    header->moveSection(header->visualIndex(valor), 0);
    QCOMPARE(header->visualIndex(valor), 0);
    check();
    header->moveSection(header->visualIndex(senha), 0);
    // The password column belongs to another band, so after the refused move the first place must
    // still be held by a column of band 0.
    QCOMPARE(bands->BandOf(header->logicalIndex(0)), 0);
    check();
  }

  // A column hidden in the chooser stays hidden whatever refills the grid, while the band it
  // belongs to comes and goes with the guides.
  void AColumnHiddenInTheChooserStaysHiddenWhenTheRowsAreRefilled() {
    TFXmlEditor& editor = Open("conversion/3.03.03-spsadt-tres-guias.xml");
    QTableView* view = editor.GuiasTissPage()->View();
    QHeaderView* header = view->horizontalHeader();
    const int senha = Column(view, "Senha");
    FDialogs->OnExecute = [&](QDialog& dialog) {
      // The cast is not checked at run time, so this handler may serve only while the column
      // chooser is the dialog that opens. It is replaced below before any guide is edited.
      auto& chooser = static_cast<grids::TColumnChooser&>(dialog);
      QTreeWidget* tree = chooser.Tree();
      for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        // Items without a parent are the bands. The items under them carry the model's column
        // number, which stays the same however the columns are moved.
        if ((*it)->parent() && (*it)->data(0, Qt::UserRole).toInt() == senha) {
          (*it)->setCheckState(0, Qt::Unchecked);
        }
      }
      chooser.Apply();
      return true;
    };
    editor.GuiasTissPage()->Grid()->ChooseColumns();
    QVERIFY(header->isSectionHidden(senha));
    FDialogs->OnExecute = [](QDialog& dialog) { return Save(dialog); };
    FDialogs->YesNoAnswer = true;
    // These run one after another on the same editor, so each starts from what the one before
    // left: the deletion takes one of three guides, and the correction works on the remaining two.
    const std::pair<const char*, std::function<void()>> roads[] = {
        {"novo teste", [&] { editor.ExecutarNovoTeste(); }},
        {"formatar", [&] { editor.FormatarXML(); }},
        {"editar", [&] { editor.EditarGuia(); }},
        {"excluir",
         [&] {
           Tick(*editor.GuiasTissPage(), {3});
           editor.ExcluirGuiasSelecionadas();
         }},
        {"corrigir",
         [&] {
           const auto& rows = editor.Messages().Rows();
           // Takes the first message that mentions the hash and offers a correction, since not
           // every message has one.
           const auto hash = std::find_if(rows.begin(), rows.end(), [](const auto& row) {
             return row.HasSolvers && row.Msg.find("hash") != std::string::npos;
           });
           QVERIFY(hash != rows.end());
           editor.ExecuteSolver(hash->MsgId);
         }},
    };
    for (const auto& [road, run] : roads) {
      const int before = FServices->Validations;
      run();
      // Exactly one validation per road proves that the grid was refilled before the hidden column
      // is looked at again.
      QVERIFY2(FServices->Validations == before + 1, road);
      QVERIFY2(header->isSectionHidden(senha), road);
      // Another column must still show, so a refill may not hide more than the one the user chose.
      QVERIFY2(!header->isSectionHidden(Column(view, "Data Validade")), road);
    }
  }

  // Refilled rows fit the columns to the new texts; a width that the user set stays.
  void ColumnsFitTheRefilledRowsAndKeepTheUsersWidths() {
    TFXmlEditor& editor = Open("conversion/3.03.03-spsadt-tres-guias.xml");
    QTableView* view = editor.GuiasTissPage()->View();
    QHeaderView* header = view->horizontalHeader();
    const int nome = Column(view, "Nome");
    const int numero = Column(view, "Número da Guia");
    header->resizeSection(numero, 222);  // as the user's drag does
    std::string text = editor.Text();
    const std::string longo = "Maria Aparecida dos Santos Oliveira";
    // The first hit alone is replaced, 11 characters long, which is the name in the first guide
    // and so in row 0.
    text.replace(text.find("Marta Silva"), 11, longo);
    editor.Editor()->setText(QString::fromStdString(text));
    editor.ExecutarNovoTeste();
    QCOMPARE(Cell(view, 0, "Nome"), QString::fromStdString(longo));
    // At least the width of the bare text in the view's font; the cell's margins may add to it.
    QVERIFY(header->sectionSize(nome) >=
            view->fontMetrics().horizontalAdvance(QString::fromStdString(longo)));
    QCOMPARE(header->sectionSize(numero), 222);
  }

  void ColumnChooserListsLongCaptionsAndReordersInsideTheBand() {
    TFXmlEditor& editor = Open("tiss/3.02.00/monitoramento.xml");
    grids::TGuideGrid& grid = *editor.GuiasMonitoramentoPage()->Grid();
    QTreeView* view = editor.GuiasMonitoramentoPage()->View();
    QStringList captions;
    FDialogs->OnExecute = [&](QDialog& dialog) {
      auto& chooser = static_cast<grids::TColumnChooser&>(dialog);
      QTreeWidget* tree = chooser.Tree();
      // The fifth band, that of the event dates. Its captions are collected before anything moves,
      // so the list shows the chooser's starting order.
      QTreeWidgetItem* datas = tree->topLevelItem(4);
      captions << datas->text(0);
      for (int i = 0; i < datas->childCount(); ++i) captions << datas->child(i)->text(0);
      // The payment date stands third of four. Two steps up make it first: payment, execution,
      // protocol, processing. The item at position 3 is therefore still the processing date when
      // it is unticked next.
      tree->setCurrentItem(datas->child(2));
      chooser.MoveCurrent(-1);
      chooser.MoveCurrent(-1);
      datas->child(3)->setCheckState(0, Qt::Unchecked);
      chooser.Apply();
      return true;
    };
    grid.ChooseColumns();
    QCOMPARE(captions, (QStringList{"DATAS DOS EVENTOS", "Data de Realização",
                                    "Data do Protocolo de Cobrança", "Data do Pagamento",
                                    "Data do Processamento da Guia"}));
    QHeaderView* header = view->header();
    const int realizacao = Column(view, "Realização");
    // Payment must stand directly before execution, the place it had in the chooser's list after
    // the moves.
    QCOMPARE(header->visualIndex(Column(view, "Pagamento")), header->visualIndex(realizacao) - 1);
    QVERIFY(header->isSectionHidden(Column(view, "Processamento")));
    // Hiding one date leaves the others of the band visible, so the number of bands does not drop.
    QCOMPARE(grid.BandRow()->BandRects().size(), std::size_t{8});
  }

 private:
  // Opens a copy of a fixture in a new window and returns its editor, valid until the next opening
  // or the cleanup. The default executor works inline; a test that wants to hold validations
  // passes its own and keeps a pointer to it.
  TFXmlEditor& Open(const char* fixture, std::shared_ptr<vexa::platform::IExecutor> executor =
                                             std::make_shared<vexa::platform::TInlineExecutor>()) {
    FWindow = std::make_unique<TFPrincipal>(FServices, std::move(executor));
    FWindow->show();
    const fs::path path = FEnvironment->Folder() / fs::path(fixture).filename();
    // Works on a copy in the environment's folder, so tests may save and alter the file while the
    // fixture stays as it is.
    vexa::platform::WriteFileSafely(
        path, vexa::platform::ReadRegularFile(fs::path(ZEZ_FIXTURES_DIR) / fixture));
    FWindow->AbrirArquivos({QString::fromStdString(path.string())});
    FServices->Validations = 0;
    FWindow->EditorAtivo()->ExecutarNovoTeste();
    // Written by hand, so tests count from 1 however many validations the opening and the new test
    // took.
    FServices->Validations = 1;
    return *FWindow->EditorAtivo();
  }

  // The fixture opened in a window that validates on Qt's workers; the file's path.
  fs::path OpenOnWorkers(const char* fixture) {
    FWindow = std::make_unique<TFPrincipal>(FServices,
                                            std::make_shared<vexa::platform::qt::TQtExecutor>());
    FWindow->show();
    const fs::path path = FEnvironment->Folder() / fs::path(fixture).filename();
    OpenValidated(*FWindow, path, FixtureText(fixture));
    // The same base as in the other opening helper, so the expected counts read alike in both
    // kinds of test.
    FServices->Validations = 1;
    return path;
  }

  // With dialogs that run the event loop: guide 1's edit is asked for during a validation, and
  // call runs as that validation ends, before the edit that waited (which appends "-E" to the
  // guide's number). Returns once the edit was made and, the window still there, nothing runs.
  void EditWaitingAsAValidationEnds(const QPointer<TFXmlEditor>& editor,
                                    const std::function<void()>& call) {
    FDialogs->Modal = true;
    FDialogs->OnExecute = [](QDialog& dialog) {
      QLineEdit* numero = Box(dialog, "edNumeroGuiaPrestador");
      numero->setText(numero->text() + QStringLiteral("-E"));
      return Save(dialog);
    };
    editor->ExecutarNovoTeste();
    // Chosen and asked for while the validation runs, so the edit is put on the waiting list; the
    // check below makes sure that it really waits.
    editor->GuiasTissPage()->SetCurrentOrdem(1);
    editor->EditarGuia();
    QVERIFY(!editor->WaitingStatus().isEmpty());
    // Shared with the handler, which copies the pointer: the object that receives the posted call
    // must live for as long as the handler may fire.
    const auto urgent = std::make_shared<TUrgentCalls>();
    auto called = std::make_shared<bool>(false);
    const IZelvanoControllerPtr controller = editor->ZelvanoController();
    // Fires at the end of each validation, including the one that follows the edit. The shared
    // flag lets the first of them alone post the call.
    const auto token = controller->Events().OnValidate().Attach([=](const TValidateArgs&) {
      if (!std::exchange(*called, true)) urgent->Post(call);
    });
    // Three things must come true: the call was made, one dialog ran, and the editor is idle or
    // gone. A null pointer counts as finished because a close may have destroyed it.
    QVERIFY(QTest::qWaitFor(
        [&] { return *called && FDialogs->Executed.size() == 1 && (!editor || Idle(*editor)); },
        60000));
    // Goes through the controller kept above, since the editor may no longer be there to ask.
    controller->Events().OnValidate().Detach(token);
  }

  static QString Question(const fs::path& file) {
    return QStringLiteral("Salvar arquivo \"%1\"?")
        .arg(QString::fromStdString(file.filename().string()));
  }

  // The close button of the tab in front.
  static QAbstractButton* CloseButton(TFPrincipal& window) {
    // The window has more than one tab widget, as the editor has its own inside. The right one is
    // that which holds the active editor; indexOf gives -1 for the others.
    for (auto* tabs : window.findChildren<QTabWidget*>()) {
      const int index = tabs->indexOf(window.EditorAtivo());
      if (index < 0) continue;
      // The platform style decides on which side of a tab the close button stands, so both are
      // tried.
      for (const auto side : {QTabBar::RightSide, QTabBar::LeftSide}) {
        if (auto* button = qobject_cast<QAbstractButton*>(tabs->tabBar()->tabButton(index, side))) {
          return button;
        }
      }
    }
    qFatal("no close button");
  }

  static bool Validating(TFXmlEditor& editor) {
    return editor.ZelvanoController()->FileStateFlags().Contains(sfValidando);
  }

  // Nothing validates, runs or waits.
  static bool Idle(TFXmlEditor& editor) {
    return !Validating(editor) && editor.Session().Ready() && editor.WaitingStatus().isEmpty();
  }

  // Gives the model's column, not its place on screen, so moving or hiding columns does not change
  // it. The first match wins, and -1 means that no column has the caption.
  static int Column(QAbstractItemView* view, const char* caption) {
    const QAbstractItemModel* model = view->model();
    for (int column = 0; column < model->columnCount(); ++column) {
      if (model->headerData(column, Qt::Horizontal).toString() == QString::fromUtf8(caption)) {
        return column;
      }
    }
    return -1;
  }

  // The row counts from 0, unlike the guides' Ordem. An unknown caption gives an invalid index,
  // whose text is empty, so compare with a known text where the column's presence matters.
  static QString Cell(QAbstractItemView* view, int row, const char* caption) {
    return view->model()->index(row, Column(view, caption)).data().toString();
  }

  static bool BandShown(const grids::TGuideGrid& grid, int band) {
    const auto rects = grid.BandRow()->BandRects();
    return std::any_of(rects.begin(), rects.end(), [&](const auto& r) { return r.Band == band; });
  }

  // Enters the selection mode and ticks the rows at those positions, in that order.
  static void Tick(TGuiasTissPage& page, std::initializer_list<int> ordens) {
    // Goes through the toolbar action as a click would. A disabled action ignores it, and the
    // check that follows would then fail.
    page.findChild<QAction*>(QStringLiteral("tbtExcluirGuiaTiss"))->trigger();
    QVERIFY(page.EmModoSelecaoExclusao());
    Select(page, ordens);
  }

  // Ticks the rows in the selection mode, entering it also while its button is disabled.
  static void Select(TGuiasTissPage& page, std::initializer_list<int> ordens) {
    if (!page.EmModoSelecaoExclusao()) page.ModoSelecaoExclusao(true);
    for (const int ordem : ordens) {
      // Adds to the selection without clearing it, so several rows can be ticked. Position 3 is
      // row 2.
      page.View()->selectionModel()->select(
          page.Model().index(ordem - 1, 0),
          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The page must report the positions in the order they were ticked, not sorted: {3, 1} comes
    // back as {3, 1}.
    QCOMPARE(page.OrdensSelecionadas(), std::vector<int>(ordens));
  }

  static QLineEdit* Box(QDialog& dialog, const char* name) {
    auto* box = dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
    // Ends the program with the missing name, so callers may use the result without testing it for
    // null.
    if (box == nullptr) qFatal("no box %s", name);
    return box;
  }

  static bool Save(QDialog& dialog) {
    dialog.findChild<QPushButton*>(QStringLiteral("btSalvar"))->click();
    // True when the click closed the dialog as accepted. If a box was refused, the dialog has no
    // such result and this gives false.
    return dialog.result() == QDialog::Accepted;
  }

  // Counts plain text matches wherever they stand, so "SADT-20" would also be found inside
  // "SADT-20-E". Tests pass whole elements where that matters.
  static int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
  }

  // Optional so that it can be taken down and built again between tests. Declared before the
  // window, it is also destroyed after it.
  std::optional<TWindowEnvironment> FEnvironment;
  // Not owned: it points into the environment and is valid from init until the cleanup.
  TRecordingDialogs* FDialogs = nullptr;
  // Shared with the window, which reports to it while the tests read its counts and events.
  std::shared_ptr<TGuideServices> FServices;
  std::unique_ptr<TFPrincipal> FWindow;
};

}  // namespace zelvano::ui::test

ZEZ_WINDOW_TEST_CLASS(zelvano::ui::test::GuideGridsTest);

#include "GuideGridsTest.moc"
