#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/MessageModel.h"
#include "app/zelvano/Interfaces.h"
#include "reports/framework/Report.h"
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
}  // namespace vexa::reports::ui

namespace zelvano::ui {

class IProgramServices;
struct TExportacaoRelatorio;
namespace grids {
class TGuiasTissPage;
class TGuiasMonitoramentoPage;
}  // namespace grids

// The document window of one open file: the XML editor with its search panel, and the message
// panel of the last validation with its fixes. It turns the controller's events into what the
// user sees; every command that changes the text validates it again.
class TFXmlEditor : public QWidget {
  Q_OBJECT

 public:
  using TFormEventProc = std::function<void(TFXmlEditor*)>;

  TFXmlEditor(IZelvanoControllerPtr AZelvanoController, IProgramServices& services,
              TFormEventProc AOnFormCloseProc, QWidget* parent = nullptr);
  ~TFXmlEditor() override;

  const IZelvanoControllerPtr& ZelvanoController() const { return FZelvanoController; }
  // The summary of the last validation that bound a TISS file.
  const vexa::tiss::TInformationGroupList& ArquivoTissInformations() const {
    return FArquivoTissInformations;
  }
  // The file name without its folder, "*" after it while modified; empty while no file.
  const QString& Caption() const { return FCaption; }
  // The editor's whole text.
  std::string Text() const;
  QsciScintilla* Editor() const { return FEditor; }
  const TMessageModel& Messages() const { return FMessages; }
  QTableView* MessageView() const { return FMessageView; }
  QString SearchCountText() const;
  bool SearchPanelVisible() const;

  void HabilitarPainelSearch(bool AHabilitar);
  void Localizar(const QString& text, bool backwards);
  void ExecutarNovoTeste();
  void FormatarXML();
  // Converts the editor's text to another TISS version chosen by the user, with a new hash, and
  // validates it; a failure leaves the text and the messages as they were.
  void ConverterVersao();
  void ExportarMensagensTXT();
  void DesativarValidacaoSelecionada();
  // Applies a fix of the message with that id and validates again. When the text was edited
  // since the last validation, the current text is validated first and the same finding's
  // fixes of that result are offered.
  void ExecuteSolver(const std::string& XmlMessageId);
  // A click on the fix cell of a row: the fix runs after the click was handled, one at a time.
  void SolverClicked(int row);
  // The close road: false when refused (validation running, Cancelar, a failed save).
  bool FecharJanela();
  // Goes to a message's line and column (characters) and centres the line.
  void IrParaLinha(int line, int column = 0);

  // The guide tabs: "Guias TISS" of a guide batch, "Guias de Monitoramento" of a monitoring file.
  grids::TGuiasTissPage* GuiasTissPage() const { return FGuiasTissPage; }
  grids::TGuiasMonitoramentoPage* GuiasMonitoramentoPage() const { return FGuiasMonitoramentoPage; }
  bool GuiasTissVisible() const;
  bool GuiasMonitoramentoVisible() const;
  // Edits the current guide of the guides grid in "Edição de Guia" and validates again. When the
  // text was edited since the last validation, it is validated first and the guide at the same
  // position of that result is edited.
  void EditarGuia();
  // Deletes the guides ticked in the selection mode ("Confirmar"), with the same care for an
  // edited text.
  void ExcluirGuiasSelecionadas();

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

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The finding that a fix was asked for while the text had been edited since.
  struct TPendingFix {
    int MsgType;
    std::string RuleOrReason;
    std::string SrcText;
    bool operator==(const TPendingFix&) const = default;
  };
  static TPendingFix Finding(const vexa::xml::IXmlMessage& message);

  void BuildEditor();
  QWidget* BuildSearchPanel();
  QWidget* BuildMessagePanel();
  void Subscribe();
  void Unsubscribe();

  void ControllerStateChange(const TStateChangeArgs& args);
  void ControllerFileOpen(const TFileOpenArgs& args);
  void ControllerFileClose(TFileCloseArgs& args);
  void ControllerValidate(const TValidateArgs& args);
  void ControllerLossySave(TLossySaveArgs& args);

  void AplicarEstado(TFileStateFlags flags);
  void ExibirMensagens(const TMessageList& messages);
  void ExibirMensagemValidando();
  void ExibirMensagemConvertendo();
  void MostrarLinhas(std::vector<TMessageRow> rows);
  void ApplySolverOf(const vexa::xml::IXmlMessagePtr& message);
  void ValidateEditorText();
  void SetText(const std::string& text);
  bool ConfirmarSalvar();
  void PaintSearchHits();
  const vexa::xml::IXmlMessagePtr* FindMessage(const std::string& id) const;

  // The guide tabs and the guide commands (XmlEditorGuias.cpp).
  void BuildGuidePages();
  void EsconderGrades();
  void PreencherGrades(const vexa::tiss::binding::IArquivoTissPtr& arquivoTiss);
  // The batch of the last validation; nothing without one.
  vexa::tiss::binding::ILoteGuiasPtr LoteGuias() const;
  void EditarGuiaEm(int ordem);
  void ExcluirGuiasEm(const std::vector<int>& ordens);
  void ExcluirGuias(const std::vector<vexa::tiss::binding::IGuiaTissPtr>& guias);
  void ReescreverComGuias(const std::string& xml, int ordem);
  // A guide command asked for while the text had been edited since its validation: it runs on
  // the result of validating the edited text when that holds as many guides.
  struct TPendingGuideCommand {
    bool Excluir;
    std::vector<int> Ordens;
    int Guias;
  };
  void RunPendingGuideCommand();

  // The print menu (XmlEditorRelatorios.cpp).
  void BuildPrintMenu();
  void ConfigurarMenuFormularios();
  void NoTextoValidado(std::function<void()> relatorio);
  void RunPendingReport();
  int64_t GuiaDoRelatorio(bool loteInteiro) const;
  vexa::reports::TReportSettings ReportSettings() const;
  vexa::reports::IReportPtr FormularioGuia(int64_t guiaNodeId) const;
  vexa::reports::IReportPtr AnexoOutrasDespesas(int64_t guiaNodeId) const;
  vexa::reports::IReportPtr ListagemGuias() const;
  void VisualizarRelatorio(const vexa::reports::IReportPtr& report);
  void ExportarRelatorio(vexa::reports::IReport& report, const TExportacaoRelatorio& exportacao);

  IZelvanoControllerPtr FZelvanoController;
  IProgramServices& FServices;
  TFormEventProc FOnFormCloseProc;

  QsciScintilla* FEditor = nullptr;
  QTabWidget* FPages = nullptr;
  QWidget* FSearchPanel = nullptr;
  QLineEdit* FSearchBox = nullptr;
  QLabel* FSearchCountLabel = nullptr;
  QTableView* FMessageView = nullptr;
  QLabel* FRecordCounter = nullptr;
  TMessageModel FMessages;

  vexa::tiss::TInformationGroupList FArquivoTissInformations;
  vexa::tiss::binding::IArquivoTissPtr FArquivoTiss;
  std::shared_ptr<vexa::tiss::document::TValidation> FValidation;
  TMessageList FValidationMessages;
  std::string FValidatedXml;
  std::optional<TPendingFix> FPendingFix;
  std::optional<TPendingGuideCommand> FPendingGuideCommand;
  grids::TGuiasTissPage* FGuiasTissPage = nullptr;
  grids::TGuiasMonitoramentoPage* FGuiasMonitoramentoPage = nullptr;
  // The guides grid's position to make current when the next validation has filled it.
  int FOrdemAposValidacao = 0;
  QToolButton* FFormulariosButton = nullptr;
  QAction* FFormulariosAction = nullptr;
  QPointer<vexa::reports::ui::TFCustomPreview> FPreview;
  // A report asked for while the text had been edited since its validation.
  std::function<void()> FPendingReport;
  QString FCaption;
  QString FLastTextSearch;
  int FSearchCount = 0;
  bool FHighlighting = false;
  std::uint32_t FElapsedTime = 0;
  bool FExecutingSolver = false;
  bool FSettingText = false;

  vexa::platform::TListenerToken FStateChangeToken = 0;
  vexa::platform::TListenerToken FFileOpenToken = 0;
  vexa::platform::TListenerToken FFileSaveToken = 0;
  vexa::platform::TListenerToken FFileCloseToken = 0;
  vexa::platform::TListenerToken FValidateToken = 0;
  vexa::platform::TListenerToken FLossySaveToken = 0;
};

}  // namespace zelvano::ui
