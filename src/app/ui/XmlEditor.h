#pragma once

#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/MessageModel.h"
#include "app/zelvano/DocumentSession.h"
#include "app/zelvano/Interfaces.h"
#include "reports/framework/ReportFwd.h"
#include "tiss/model/TissInformation.h"

class QsciScintilla;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class QTableView;
class QToolButton;

namespace vexa::reports::ui {
class TFCustomPreview;
class TOutputStrip;
}  // namespace vexa::reports::ui
namespace vexa::reports::render {
enum class TExportKind;
}  // namespace vexa::reports::render

namespace zelvano::ui {

// Ctrl+F and Ctrl+L: they open the active document's search panel wherever the focus is.
QList<QKeySequence> SearchKeys();

class IProgramServices;
class TEditorFill;
namespace grids {
class TGuiasTissPage;
class TGuiasMonitoramentoPage;
}  // namespace grids

// The document window of one open file: the XML editor with its search panel, and the message
// panel of the last validation with its fixes. It shows what the controller and the document
// session say and hands the user's commands to the session, which runs them.
class TFXmlEditor : public QWidget, public IDocumentView {
  Q_OBJECT

 public:
  using TFormEventProc = std::function<void(TFXmlEditor*)>;

  TFXmlEditor(IZelvanoControllerPtr AZelvanoController, IProgramServices& services,
              vexa::platform::IExecutorPtr executor, TFormEventProc AOnFormCloseProc,
              QWidget* parent = nullptr);
  ~TFXmlEditor() override;

  const IZelvanoControllerPtr& ZelvanoController() const { return FZelvanoController; }
  // The summary of the last validation that bound a TISS file.
  const vexa::tiss::TInformationGroupList& ArquivoTissInformations() const {
    return FArquivoTissInformations;
  }
  // The file name without its folder, "*" after it while modified; empty while no file.
  const QString& Caption() const { return FCaption; }
  const TDocumentSession& Session() const { return *FSession; }
  // The file's text is still being read or going into the editor: it is read-only, and it is
  // neither saved nor validated.
  bool Loading() const { return !FTextLoaded; }
  // The text may be typed into, changed by the commands and saved (DocumentSession.h says when).
  bool Editable() const { return !Loading() && FSession->Editable(); }
  // "Salvar como" writes the text: the editor holds the file whole, in an encoding the program
  // writes, or in UTF-16 or UTF-32, which is written in ISO-8859-1.
  bool CanSaveAs() const { return !Loading() && FSession->HoldsFileExactly(); }
  // The editor's whole text.
  std::string Text() const override;
  QsciScintilla* Editor() const { return FEditor; }
  const TMessageModel& Messages() const { return FMessages; }
  QTableView* MessageView() const { return FMessageView; }
  QString SearchCountText() const;
  bool SearchPanelVisible() const;
  // The messages are of a text that was edited while they were being found.
  bool MessagesStale() const;
  // What the status bar says of the commands waiting for the validation in progress; empty
  // when none waits.
  const QString& WaitingStatus() const { return FWaitingStatus; }

  void HabilitarPainelSearch(bool AHabilitar);
  void Localizar(const QString& text, bool backwards);
  // The user's commands, run by the session (DocumentSession.h says how).
  void ExecutarNovoTeste();
  void FormatarXML();
  void ConverterVersao();
  void ExportarMensagensTXT();
  void DesativarValidacaoSelecionada();
  void ExecuteSolver(const std::string& XmlMessageId);
  // A click on the fix cell of a row: the fix runs after the click was handled, one at a time.
  void SolverClicked(int row);
  // Saves the editor's text to the file, or under fileName: false when the user kept the file,
  // it could not be written (the reason is shown, the text stays as it is), it is loading, or it
  // was opened read-only (only a file in an encoding the program does not write may be saved
  // under fileName, in ISO-8859-1).
  bool Salvar(const std::string& fileName = {});
  // The close road: false when refused (validation running, a command of the session or an
  // export running, Cancelar, a failed save).
  bool FecharJanela();
  // True, and the user told to wait for it or cancel it, while an export of the document runs.
  bool AvisaExportacaoEmAndamento();
  // Goes to a message's line and column (characters) and centres the line.
  void IrParaLinha(int line, int column = 0);

  // The guide tabs: "Guias TISS" of a guide batch, "Guias de Monitoramento" of a monitoring file.
  grids::TGuiasTissPage* GuiasTissPage() const { return FGuiasTissPage; }
  grids::TGuiasMonitoramentoPage* GuiasMonitoramentoPage() const { return FGuiasMonitoramentoPage; }
  bool GuiasTissVisible() const;
  bool GuiasMonitoramentoVisible() const;
  // Edits the current guide of the guides grid in "Edição de Guia" and validates again.
  void EditarGuia();
  // Deletes the guides ticked in the selection mode ("Confirmar").
  void ExcluirGuiasSelecionadas();

  // The export shown in its strip, running or not.
  vexa::reports::ui::TOutputStrip* ExportStrip(vexa::reports::render::TExportKind kind) const {
    return FExportStrips.at(kind);
  }

  // The print menu (XmlEditorRelatorios.cpp): the paper forms of a guide batch's guides and
  // their annex of other expenses, the listing of the guides grid shown, and the messages
  // report, each previewed in this window; the listing also exported to PDF or a spreadsheet.
  // Each runs on the text in the editor: when it was edited since the last validation, it is
  // validated first and the report follows that result.
  void VisualizarFormularioGuia(bool loteInteiro);
  void VisualizarAnexoOutrasDespesas(bool loteInteiro);
  void VisualizarListagemGuias();
  void ExportarListagemGuiasPDF();
  void ExportarListagemGuiasExcel();
  void ExportarMensagens();
  // "Formulários": shown for a guide batch with guides, its items by the batch's kind.
  QToolButton* FormulariosButton() const { return FFormulariosButton; }

 signals:
  void CaptionChanged();
  void WaitingStatusChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // What the session asks of the window.
  void SetText(const std::string& text) override;
  void SetTextAsNew(const std::string& text) override;
  void ShowConverting(bool converting) override;
  void ShowWorking(bool working) override;
  void ShowWaitingCommands(const std::vector<std::string>& commands) override;
  void ShowGuide(int ordem) override;
  void GoToLine(int line) override;
  void Notify(const std::string& text, TNotice kind) override;
  bool Confirm(const std::string& title, const std::string& question) override;
  int ChooseSolver(const std::vector<std::string>& descriptions) override;
  std::string ChooseTargetVersion(const vexa::tiss::document::TConversionTargets& targets) override;
  std::optional<std::string> ChooseRegimeAtendimento() override;
  bool EditGuide(const std::string& versao, const vexa::tiss::binding::IGuiaTissPtr& guia) override;

  void BuildEditor();
  // The line numbers' margin as wide as the last line's number needs.
  void FitLineNumberMargin();
  QWidget* BuildSearchPanel();
  QWidget* BuildMessagePanel();
  void Subscribe();
  void Unsubscribe();

  void ControllerStateChange(const TStateChangeArgs& args);
  void ControllerFileOpen(const TFileOpenArgs& args);
  void FileTextLoaded(std::shared_ptr<const std::string> text, bool exact);
  void ControllerFileClose(TFileCloseArgs& args);
  void ControllerValidate(const TValidateArgs& args);
  void ControllerLossySave(TLossySaveArgs& args);
  void ControllerUnwrittenEncoding(TUnwrittenEncodingArgs& args);
  void ControllerChangedOnDisk(TChangedOnDiskArgs& args);
  // The text that the save under way writes is still the editor's; otherwise the user is told
  // that nothing was saved.
  bool TextoEmGravacaoAtual();

  void AplicarEstado(TFileStateFlags flags);
  // The messages in the panel; with irParaPrimeira the editor goes to the first one's line.
  void ExibirMensagens(const TMessageList& messages, bool irParaPrimeira);
  void ExibirMensagemEmAndamento(TPlaceholder kind);
  // Sizes the rows (to their text when few enough) and selects the first.
  void AjustarLinhas();
  void SetEditorText(const std::string& text);
  bool ConfirmarSalvar();
  // What a file opened read-only for its encoding (UTF-16, UTF-32) is and how to edit it.
  QString AvisoCodificacaoSomenteLeitura() const;
  // Nothing of the file keeps it from closing: it is open, and neither a validation, an export
  // (which says so) nor a command of its session runs.
  bool PodeFechar();
  void PaintSearchHits();
  const vexa::xml::IXmlMessagePtr* FindMessage(const std::string& id) const;

  // The guide tabs and the guide commands (XmlEditorGuias.cpp).
  void BuildGuidePages();
  void EsconderGrades();
  void PreencherGrades(const vexa::tiss::binding::IArquivoTissPtr& arquivoTiss);

  // The print menu (XmlEditorRelatorios.cpp).
  void BuildPrintMenu();
  // The progress strips of the exports, one a format, under the messages.
  QWidget* BuildExportStrips();
  void ConfigurarMenuFormularios();
  int64_t GuiaDoRelatorio(bool loteInteiro) const;
  vexa::reports::TReportSettings ReportSettings() const;
  // The report of the catalogue of that name on the last validation; nothing when it does not
  // apply to the file.
  vexa::reports::IReportPtr Relatorio(std::string_view name, int64_t guiaNodeId = -1) const;
  const char* NomeListagemGuias() const;
  vexa::reports::IReportPtr ListagemGuias() const;
  void ExportarListagemGuias(vexa::reports::render::TExportKind kind);
  void VisualizarRelatorio(const vexa::reports::IReportPtr& report);
  // Asks for the file of the export of the report, the listing of that name, and writes it.
  void ExportarRelatorio(const vexa::reports::IReportPtr& report, const char* listagem,
                         vexa::reports::render::TExportKind kind);
  void IniciarExportacao(const vexa::reports::IReportPtr& report,
                         vexa::reports::render::TExportKind kind, const QString& target);

  IZelvanoControllerPtr FZelvanoController;
  IProgramServices& FServices;
  TFormEventProc FOnFormCloseProc;
  vexa::platform::IExecutorPtr FExecutor;
  std::unique_ptr<TDocumentSession> FSession;
  std::unique_ptr<TEditorFill> FFill;

  QsciScintilla* FEditor = nullptr;
  QTabWidget* FPages = nullptr;
  QWidget* FSearchPanel = nullptr;
  QLineEdit* FSearchBox = nullptr;
  QLabel* FSearchCountLabel = nullptr;
  QTableView* FMessageView = nullptr;
  QLabel* FRecordCounter = nullptr;
  // Shown when the text changed while the messages' validation ran.
  QLabel* FStaleNotice = nullptr;
  TMessageModel FMessages;

  vexa::tiss::TInformationGroupList FArquivoTissInformations;
  // The messages shown when a conversion started, shown again when it fails.
  TMessageList FMessagesBeforeConversion;
  grids::TGuiasTissPage* FGuiasTissPage = nullptr;
  grids::TGuiasMonitoramentoPage* FGuiasMonitoramentoPage = nullptr;
  QToolButton* FFormulariosButton = nullptr;
  QAction* FFormulariosAction = nullptr;
  QPointer<vexa::reports::ui::TFCustomPreview> FPreview;
  std::map<vexa::reports::render::TExportKind, vexa::reports::ui::TOutputStrip*> FExportStrips;
  QString FCaption;
  QString FWaitingStatus;
  QString FLastTextSearch;
  int FSearchCount = 0;
  bool FHighlighting = false;
  bool FSettingText = false;
  bool FTextLoaded = false;
  // The text of the save under way, while its questions are asked.
  const std::string* FTextoEmGravacao = nullptr;

  vexa::platform::TListenerToken FStateChangeToken = 0;
  vexa::platform::TListenerToken FFileOpenToken = 0;
  vexa::platform::TListenerToken FFileSaveToken = 0;
  vexa::platform::TListenerToken FFileCloseToken = 0;
  vexa::platform::TListenerToken FValidateToken = 0;
  vexa::platform::TListenerToken FLossySaveToken = 0;
  vexa::platform::TListenerToken FUnwrittenEncodingToken = 0;
  vexa::platform::TListenerToken FChangedOnDiskToken = 0;
};

}  // namespace zelvano::ui
