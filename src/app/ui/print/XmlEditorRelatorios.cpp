// The document window's print menu: the paper forms of a guide batch and their annex of other
// expenses, the listing of the guides grid shown and the messages report, previewed inside the
// window, and the listing's PDF and spreadsheet exports.
#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QResizeEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <utility>

#include "app/ui/DialogUtils.h"
#include "app/ui/Icons.h"
#include "app/ui/Services.h"
#include "app/ui/XmlEditor.h"
#include "app/ui/grids/GuiasMonitoramentoPage.h"
#include "app/ui/grids/GuiasTissPage.h"
#include "app/util/TextoDoErro.h"
#include "reports/forms/FormReport.h"
#include "reports/framework/ReportCatalogue.h"
#include "reports/render/ExportFormats.h"
#include "reports/render/QtTextMetrics.h"
#include "reports/ui/CustomPreview.h"
#include "reports/ui/OutputStrip.h"

namespace zelvano::ui {

using vexa::reports::IReportPtr;
using vexa::reports::forms::kTodasAsGuias;
using vexa::reports::render::TExportFormat;
using vexa::reports::render::TExportKind;
using vexa::reports::ui::TOutputStrip;
using vexa::reports::ui::TPageRange;

namespace {

using vexa::tiss::TEnumTipoGuia;

// What an item of the forms menu prints.
enum class TImpressao { Guia, LoteGuias, Anexo, LoteAnexos };

// One row of the forms menu. Tipo counts only for items of the kind TImpressao::Guia; the others
// keep the default, which the visibility test does not reach.
struct TItemFormulario {
  const char* Nome;
  const char* Texto;
  TImpressao Impressao;
  // The batch kind of a guide item.
  TEnumTipoGuia Tipo = vexa::tiss::tgConsulta;
};

// The menu in its order; the separator stands before "Lote de Guias".
constexpr TItemFormulario kItensFormulario[] = {
    {"MenuGuiaConsulta", "Guia de Consulta", TImpressao::Guia, vexa::tiss::tgConsulta},
    {"MenuGuiaSpSadt", "Guia de SP/SADT", TImpressao::Guia, vexa::tiss::tgSPSADT},
    {"MenuGuiaInternacao", "Guia de Resumo de Internação", TImpressao::Guia,
     vexa::tiss::tgResumoInternacao},
    {"MenuGuiaHonorarios", "Guia de Honorários", TImpressao::Guia, vexa::tiss::tgHonorarios},
    {"MenuGuiaOdonto", "Guia de Odontologia", TImpressao::Guia, vexa::tiss::tgOdonto},
    {"MenuAnexoOutrasDespesas", "Anexo de Outras Despesas", TImpressao::Anexo},
    {"MenuLoteGuias", "Lote de Guias", TImpressao::LoteGuias},
    {"MenuLoteOutrasDespesas", "Lote de Outras Despesas", TImpressao::LoteAnexos},
};

// Marks the separator in an action's data, where the other values are indices into
// kItensFormulario, from 0 up.
constexpr int kSeparador = -1;

// Together with Anexo this splits the four kinds into two independent answers: which report to
// print, and whether for one guide or the batch. LoteAnexos is true in both, Guia in neither.
bool LoteInteiro(TImpressao impressao) {
  return impressao == TImpressao::LoteGuias || impressao == TImpressao::LoteAnexos;
}

bool Anexo(TImpressao impressao) {
  return impressao == TImpressao::Anexo || impressao == TImpressao::LoteAnexos;
}

// The listing menu's item of the export, by which the command is known while it waits.
const char* ExportCommand(TExportKind kind) {
  return kind == TExportKind::Pdf ? "Exportar para PDF" : "Exportar para Excel";
}

// The button does not take ownership of the menu, which is what allows one menu to hang on two
// buttons; the caller gives the menu its parent.
QToolButton* MenuButton(const char* name, TIcon icon, const QString& text, const char* hint,
                        QMenu* menu) {
  auto* button = new QToolButton;
  button->setObjectName(QString::fromLatin1(name));
  button->setIcon(Icon(icon));
  button->setText(text);
  button->setToolTip(QString::fromUtf8(hint));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setPopupMode(QToolButton::InstantPopup);
  button->setMenu(menu);
  return button;
}

// The save dialog of an export, in folder; empty when cancelled.
QString AskExportFileName(QWidget* parent, const QString& folder, TExportKind kind) {
  const TExportFormat& format = vexa::reports::render::ExportFormat(kind);
  return TDialogUtils::Dialogs().SaveFileName(parent, folder, QString::fromUtf8(format.Filter),
                                              QString::fromLatin1(format.Extension));
}

bool AskToOpenTheFileWritten() {
  return TDialogUtils::JanelaSimNao(QStringLiteral("Confirmação"),
                                    QStringLiteral("Você deseja abrir agora o arquivo gerado?"),
                                    bSim);
}

// The preview's dialogs as the window's own, through the dialogs in use.
class TWindowPreviewDialogs final : public vexa::reports::ui::IPreviewDialogs {
 public:
  std::optional<TPageRange> ChoosePrinter(QWidget* parent, QPrinter& printer,
                                          int pageCount) override {
    // The printer dialog is built by the report library, but run through the window's dialog
    // service, which the callback hands over.
    return vexa::reports::ui::ChoosePrinterIn(parent, printer, pageCount, [](QDialog& dialog) {
      return TDialogUtils::Dialogs().Execute(dialog);
    });
  }
  QString AskPdfFileName(QWidget* parent) override {
    return AskExportFileName(parent, {}, TExportKind::Pdf);
  }
  QString AskSpreadsheetFileName(QWidget* parent) override {
    return AskExportFileName(parent, {}, TExportKind::Xlsx);
  }
  bool AskOpenGeneratedFile(QWidget*) override { return AskToOpenTheFileWritten(); }
  // The window's own road says when no program opens the file.
  void OpenFile(const QString& fileName, std::function<void()>) override {
    TDialogUtils::Dialogs().OpenWrittenFile(fileName);
  }
  void ShowError(QWidget*, const QString& text) override {
    TDialogUtils::ShowMessage(text, TMsgDlgType::Error);
  }
};

// Runs an export's work as the session's work on the document's tree, so that the commands wait
// for it; its progress goes to the window's executor.
class TSessionWork final : public vexa::platform::IExecutor {
 public:
  // Keeps a reference to the session, which must therefore outlive the export that uses this
  // object.
  TSessionWork(TDocumentSession& session, vexa::platform::IExecutorPtr executor)
      : FSession(session), FExecutor(std::move(executor)) {}

  // The two roads differ on purpose: work on the tree is queued with the session, while calls for
  // the window go straight to the executor and do not count as session work.
  void Run(std::function<void()> work, std::function<void()> done) override {
    FSession.RunInBackground(std::move(work), std::move(done));
  }
  void Post(std::function<void()> call) override { FExecutor->Post(std::move(call)); }

 private:
  TDocumentSession& FSession;
  vexa::platform::IExecutorPtr FExecutor;
};

}  // namespace

// Makes one strip for each export format and files it under its kind, by which IniciarExportacao
// asks for it. The strips are children of the widget returned, and the caller has to place that
// widget.
QWidget* TFXmlEditor::BuildExportStrips() {
  auto* strips = new QWidget;
  auto* column = new QVBoxLayout(strips);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  for (const TExportFormat& format : vexa::reports::render::ExportFormats()) {
    auto* strip = new TOutputStrip(vexa::reports::ui::ExportCaption(format.Kind), strips);
    column->addWidget(strip);
    FExportStrips[format.Kind] = strip;
  }
  return strips;
}

// Needs both guide pages to exist, as the buttons go into their tool bars. The items' captions and
// order come from kItensFormulario, while their visibility is settled later by
// ConfigurarMenuFormularios.
void TFXmlEditor::BuildPrintMenu() {
  auto* formularios = new QMenu(this);
  formularios->setObjectName(QStringLiteral("PopupMenuFormulariosTISS"));
  for (int i = 0; i < static_cast<int>(std::size(kItensFormulario)); ++i) {
    const TItemFormulario& item = kItensFormulario[i];
    if (item.Impressao == TImpressao::LoteGuias) {
      QAction* separator = formularios->addSeparator();
      separator->setObjectName(QStringLiteral("N3"));
      // Needed because an action without data reads as 0, which would be taken for the first item
      // of the table.
      separator->setData(kSeparador);
    }
    QAction* action = formularios->addAction(QString::fromUtf8(item.Texto));
    action->setObjectName(QString::fromLatin1(item.Nome));
    // The index leads ConfigurarMenuFormularios from the action back to its row in the table.
    action->setData(i);
    const bool lote = LoteInteiro(item.Impressao);
    // The triggered action carries only whether the whole batch is meant; which guide to print is
    // read from the grid later.
    if (Anexo(item.Impressao)) {
      connect(action, &QAction::triggered, this,
              [this, lote] { VisualizarAnexoOutrasDespesas(lote); });
    } else {
      connect(action, &QAction::triggered, this, [this, lote] { VisualizarFormularioGuia(lote); });
    }
  }
  FFormulariosButton =
      MenuButton("tbtFormulariosTISS", TIcon::Imprimir, QStringLiteral("Formulários"),
                 "Formulários das Guias TISS e Anexo de Outras Despesas", formularios);
  // The action is kept because a widget inside a tool bar is shown and hidden through the action
  // that addWidget returns, not through the widget.
  FFormulariosAction = FGuiasTissPage->ToolBar()->addWidget(FFormulariosButton);
  FFormulariosAction->setVisible(false);

  auto* listagem = new QMenu(this);
  listagem->setObjectName(QStringLiteral("PopupMenuListagemDeGuias"));
  listagem
      ->addAction(QStringLiteral("Visualizar impressão"), this,
                  [this] { VisualizarListagemGuias(); })
      ->setObjectName(QStringLiteral("Prvisualizar1"));
  listagem->addSeparator();
  listagem
      ->addAction(QStringLiteral("Exportar para PDF"), this, [this] { ExportarListagemGuiasPDF(); })
      ->setObjectName(QStringLiteral("ExportarparaPDF1"));
  listagem
      ->addAction(QStringLiteral("Exportar para Excel"), this,
                  [this] { ExportarListagemGuiasExcel(); })
      ->setObjectName(QStringLiteral("ExportarparaExcel1"));
  FGuiasTissPage->ToolBar()->addWidget(MenuButton("tbtListagemGuiasTiss", TIcon::Listagem,
                                                  QStringLiteral("Listagem"),
                                                  "Listagem de Guias TISS", listagem));
  // The same menu serves both pages. Its commands do not know which button opened it;
  // NomeListagemGuias decides by the tab that is visible.
  FGuiasMonitoramentoPage->ToolBar()->addWidget(
      MenuButton("tbtListagemGuiasMonitoramento", TIcon::Listagem, QStringLiteral("Listagem"),
                 "Listagem de Guias de Monitoramento", listagem));
}

vexa::reports::TReportSettings TFXmlEditor::ReportSettings() const {
  vexa::reports::TReportSettings settings;
  settings.Metrics = std::make_shared<vexa::reports::render::TQtTextMetrics>();
  return settings;
}

// Makes the named report from the session's present tree and messages, without running it. A
// report that does not apply gives null, which callers treat as nothing to do or as an item to
// hide; other exceptions pass through.
IReportPtr TFXmlEditor::Relatorio(std::string_view name, int64_t guiaNodeId) const {
  vexa::reports::TReportSource source{FZelvanoController->FileName(), FSession->ArquivoTiss(),
                                      FSession->Messages(), guiaNodeId, ReportSettings()};
  try {
    return vexa::reports::MakeReport(name, source);
  } catch (const vexa::reports::EReportNotApplicable&) {
    return nullptr;
  }
}

void TFXmlEditor::ConfigurarMenuFormularios() {
  // Hidden before anything is examined, so that without a batch, or with an empty one, the button
  // of an earlier file does not remain.
  FFormulariosAction->setVisible(false);
  const auto lote = FSession->LoteGuias();
  if (!lote || lote->QtdGuias() == 0) return;
  // The items follow the batch's kind; a form that the reports do not have is not offered.
  const bool formulario = Relatorio("guia") != nullptr;
  // The two reports are made merely to see whether they exist for this batch, then dropped.
  const bool anexo = Relatorio("anexo") != nullptr;
  const auto visivel = [&](const TItemFormulario& item) {
    if (Anexo(item.Impressao)) return anexo;
    // For an SP/SADT batch with both reports this leaves "Guia de SP/SADT", "Lote de Guias" and
    // the two annex items. Without the annex report, just the first two remain.
    return formulario && (item.Impressao == TImpressao::LoteGuias || item.Tipo == lote->TipoGuia());
  };
  for (QAction* action : FFormulariosButton->menu()->actions()) {
    const int index = action->data().toInt();
    // The separator is tested first, as its -1 is no index into the table. It stays as long as one
    // of the two groups of items is offered.
    action->setVisible(index == kSeparador ? formulario || anexo
                                           : visivel(kItensFormulario[index]));
  }
  FFormulariosAction->setVisible(formulario || anexo);
}

// Without a current row the whole batch is printed, even if a single guide was asked for.
int64_t TFXmlEditor::GuiaDoRelatorio(bool loteInteiro) const {
  const vexa::reports::rows::TGuiaTissRow* row = FGuiasTissPage->CurrentRow();
  return loteInteiro || row == nullptr ? kTodasAsGuias : row->NodeId;
}

void TFXmlEditor::VisualizarFormularioGuia(bool loteInteiro) {
  // Row and report are looked up inside the callback, so they are those of the moment when the
  // session runs it, not of the click.
  FSession->OnValidatedText(
      loteInteiro ? "Lote de Guias" : "Formulário da Guia", [this, loteInteiro] {
        if (const IReportPtr report = Relatorio("guia", GuiaDoRelatorio(loteInteiro))) {
          VisualizarRelatorio(report);
        }
      });
}

void TFXmlEditor::VisualizarAnexoOutrasDespesas(bool loteInteiro) {
  // The name given to the session is the item's caption in the menu, which tells the user which
  // command is meant.
  const char* name = loteInteiro ? "Lote de Outras Despesas" : "Anexo de Outras Despesas";
  FSession->OnValidatedText(name, [this, loteInteiro] {
    if (const IReportPtr report = Relatorio("anexo", GuiaDoRelatorio(loteInteiro))) {
      VisualizarRelatorio(report);
    }
  });
}

// The catalogue's name of the listing of the guides grid whose tab is shown; nothing without one.
const char* TFXmlEditor::NomeListagemGuias() const {
  // The TISS tab is asked first and wins if both tabs are visible.
  if (GuiasTissVisible()) return "guias";
  if (GuiasMonitoramentoVisible()) return "monitoramento";
  return nullptr;
}

IReportPtr TFXmlEditor::ListagemGuias() const {
  const char* listagem = NomeListagemGuias();
  return listagem ? Relatorio(listagem) : nullptr;
}

void TFXmlEditor::VisualizarListagemGuias() {
  FSession->OnValidatedText("Visualizar impressão", [this] {
    if (const IReportPtr report = ListagemGuias()) VisualizarRelatorio(report);
  });
}

void TFXmlEditor::ExportarListagemGuiasPDF() {
  ExportarListagemGuias(TExportKind::Pdf);
}

void TFXmlEditor::ExportarListagemGuiasExcel() {
  ExportarListagemGuias(TExportKind::Xlsx);
}

void TFXmlEditor::ExportarListagemGuias(TExportKind kind) {
  // The listing's name travels along with the report, because ExportarRelatorio may have to make
  // the listing again. It points to a string literal, so it remains valid in a callback that runs
  // later.
  FSession->OnValidatedText(ExportCommand(kind), [this, kind] {
    const char* listagem = NomeListagemGuias();
    if (const IReportPtr report = listagem ? Relatorio(listagem) : nullptr) {
      ExportarRelatorio(report, listagem, kind);
    }
  });
}

void TFXmlEditor::ExportarMensagens() {
  FSession->OnValidatedText("Imprimir Mensagens", [this] {
    // Opens the messages report in the preview like the others; no file name is asked for at this
    // point.
    if (const IReportPtr report = Relatorio("mensagens")) VisualizarRelatorio(report);
  });
}

// Logs the use, runs the report in the background and then opens the preview over the window.
// Errors found while running are carried to the second callback, which shows them instead of a
// preview.
void TFXmlEditor::VisualizarRelatorio(const IReportPtr& report) {
  FServices.LogReportVisualizar(report->Name());
  // The report finds its pages on a worker; the preview draws them up as they come into view.
  struct TFailure {
    // Empty as long as the report has not failed with a text.
    std::string Text;
    // A form asked for a guide of another kind, or a guide no longer in the batch: said as it is.
    bool NotApplicable = false;
  };
  // Shared by the two callbacks: the first writes it, the second reads it, and it lives until both
  // are gone.
  auto failure = std::make_shared<TFailure>();
  FSession->RunInBackground(
      [report, failure] {
        // Both kinds of exception end as text in the shared record. The particular one stands
        // before the general one, since handlers are tried in order.
        try {
          report->Run();
        } catch (const vexa::reports::EReportNotApplicable& e) {
          *failure = {e.what(), true};
        } catch (const std::exception& e) {
          *failure = {TextoDoErro(e), false};
        }
      },
      [self = QPointer<TFXmlEditor>(this), report, failure] {
        // The window may have been closed while the report ran; the guarded pointer is then null
        // and the result is dropped.
        if (!self) return;
        // Tested ahead of the text, because such a refusal also carries one: it is shown as
        // information and without the prefix of a failure.
        if (failure->NotApplicable) {
          TDialogUtils::ShowMessage(QString::fromStdString(failure->Text),
                                    TMsgDlgType::Information);
          return;
        }
        if (!failure->Text.empty()) {
          TDialogUtils::ShowMessage(QStringLiteral("Não foi possível gerar o relatório: %1")
                                        .arg(QString::fromStdString(failure->Text)),
                                    TMsgDlgType::Error);
          return;
        }
        // One preview at a time in the window.
        delete self->FPreview;
        // The log functions keep a reference to the services and not to the window, so the
        // services must outlive the preview.
        IProgramServices& services = self->FServices;
        vexa::reports::ui::TPreviewUsageLog log{
            [&services](const std::string& name) { services.LogReportImprimir(name); },
            [&services](const std::string& name) { services.LogReportExportarParaPDF(name); },
            [&services](const std::string& name) { services.LogReportExportarParaExcel(name); }};
        self->FPreview = vexa::reports::ui::TFCustomPreview::Display(
            report, self, std::make_shared<TWindowPreviewDialogs>(), std::move(log));
      });
}

void TFXmlEditor::ExportarRelatorio(const IReportPtr& report, const char* listagem,
                                    TExportKind kind) {
  // Remembers the validation from which the report was made. The save dialog lets events through
  // while it is open, so a newer one may have taken its place by the time a name is chosen.
  const auto asked = FSession->Validation();
  const QFileInfo file(QString::fromStdString(FZelvanoController->FileName()));
  const QString target = AskExportFileName(this, file.absolutePath(), kind);
  // Cancelling leaves before the use is logged.
  if (target.isEmpty()) return;
  if (kind == TExportKind::Pdf) {
    FServices.LogReportExportarParaPDF(report->Name());
  } else {
    FServices.LogReportExportarParaExcel(report->Name());
  }
  // The report at hand may be used only if the session is ready, the validation is still the one
  // remembered and it matches the present text. Otherwise it describes an older tree, and the
  // listing is made anew by its name.
  if (FSession->Ready() && FSession->Validation() == asked && FSession->IsCurrent()) {
    IniciarExportacao(report, kind, target);
    return;
  }
  // A validation started while the save dialog was open: the listing of its result goes to the
  // file chosen, or the user is told why it cannot.
  FSession->OnValidatedText(ExportCommand(kind), [this, listagem, kind, target] {
    // The name chosen is kept, so the user is not asked again. Relatorio gives null when the new
    // text no longer has this listing, and the message below tells so.
    if (const IReportPtr current = Relatorio(listagem)) {
      IniciarExportacao(current, kind, target);
      return;
    }
    TDialogUtils::ShowMessage(QStringLiteral("Não foi possível exportar o arquivo %1: o texto "
                                             "validado não tem mais as guias da listagem.")
                                  .arg(target),
                              TMsgDlgType::Error);
  });
}

void TFXmlEditor::IniciarExportacao(const IReportPtr& report, TExportKind kind,
                                    const QString& target) {
  // The report is laid out and written on a worker, shown in its strip; the commands wait for
  // it, as they read the same tree. A cancel says nothing and leaves the old file as it was.
  TOutputStrip* strip = ExportStrip(kind);
  // The strip receives the executor that routes the work through the session, the work itself, the
  // callback for its end and the steps of this format.
  strip->Start(
      std::make_shared<TSessionWork>(*FSession, FExecutor),
      vexa::reports::ui::ExportWork(kind, report, {}, std::filesystem::path(target.toStdString())),
      [strip, target](bool ok, const QString& message) {
        // Asked before the result is looked at, so a cancelled export brings neither the error
        // message nor the question about opening the file.
        if (strip->Canceled()) return;
        if (!ok) {
          TDialogUtils::ShowMessage(
              QStringLiteral("Não foi possível exportar o arquivo %1: %2").arg(target, message),
              TMsgDlgType::Error);
          return;
        }
        if (AskToOpenTheFileWritten()) {
          TDialogUtils::Dialogs().OpenWrittenFile(target);
        }
      },
      vexa::reports::ui::ExportSteps(kind));
}

// The preview lies over the whole window and is resized by hand to its rectangle. The pointer is
// null until a report has been previewed.
void TFXmlEditor::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (FPreview) FPreview->setGeometry(rect());
}

}  // namespace zelvano::ui
