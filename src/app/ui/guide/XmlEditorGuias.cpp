// The document window's guide tabs and guide commands: the grids filled from each validation,
// the guide edit and the deletion of guides, each of which rewrites the text from the document
// tree and validates it again.
#include <Qsci/qsciscintilla.h>

#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include "app/ui/DialogUtils.h"
#include "app/ui/NoRepaint.h"
#include "app/ui/Services.h"
#include "app/ui/XmlEditor.h"
#include "app/ui/grids/GuiasMonitoramentoPage.h"
#include "app/ui/grids/GuiasTissPage.h"
#include "app/ui/guide/GuiaTissDialog.h"
#include "app/ui/guide/GuiasLote.h"
#include "reports/rows/ArquivoRows.h"
#include "tiss/document/DocumentValidation.h"
#include "xml/XmlNode.h"

namespace zelvano::ui {

namespace {

const QString kMinimoUmaGuia =
    QStringLiteral("O arquivo XML deve conter o mínimo de 1 (uma) guia.");

}  // namespace

void TFXmlEditor::BuildGuidePages() {
  FGuiasTissPage = new grids::TGuiasTissPage;
  FGuiasMonitoramentoPage = new grids::TGuiasMonitoramentoPage;
  FPages->addTab(FGuiasTissPage, QStringLiteral("Guias TISS"));
  FPages->addTab(FGuiasMonitoramentoPage, QStringLiteral("Guias de Monitoramento"));
  connect(FGuiasTissPage, &grids::TGuiasTissPage::EditarGuiaPedido, this, [this] { EditarGuia(); });
  connect(FGuiasTissPage, &grids::TGuiasTissPage::ExclusaoConfirmada, this,
          [this] { ExcluirGuiasSelecionadas(); });
  EsconderGrades();
}

bool TFXmlEditor::GuiasTissVisible() const {
  return FPages->isTabVisible(FPages->indexOf(FGuiasTissPage));
}

bool TFXmlEditor::GuiasMonitoramentoVisible() const {
  return FPages->isTabVisible(FPages->indexOf(FGuiasMonitoramentoPage));
}

void TFXmlEditor::EsconderGrades() {
  FPages->setTabVisible(FPages->indexOf(FGuiasTissPage), false);
  FPages->setTabVisible(FPages->indexOf(FGuiasMonitoramentoPage), false);
  if (FGuiasTissPage->EmModoSelecaoExclusao()) FGuiasTissPage->ModoSelecaoExclusao(false);
}

void TFXmlEditor::PreencherGrades(const vexa::tiss::binding::IArquivoTissPtr& arquivoTiss) {
  namespace rows = vexa::reports::rows;
  auto monitoramento = arquivoTiss ? rows::GuiasMonitoramentoRowsOf(*arquivoTiss) : std::nullopt;
  auto guias = arquivoTiss ? rows::GuiasTissRowsOf(*arquivoTiss) : std::nullopt;
  const bool mostraMonitoramento = monitoramento && !monitoramento->empty();
  const bool mostraGuias = guias && !guias->empty();
  FGuiasMonitoramentoPage->SetRows(mostraMonitoramento
                                       ? std::move(*monitoramento)
                                       : std::vector<grids::TGuiaMonitoramentoRow>());
  FGuiasTissPage->SetRows(mostraGuias ? std::move(*guias) : std::vector<grids::TGuiaTissRow>());
  FPages->setTabVisible(FPages->indexOf(FGuiasMonitoramentoPage), mostraMonitoramento);
  FPages->setTabVisible(FPages->indexOf(FGuiasTissPage), mostraGuias);
  if (mostraGuias && FOrdemAposValidacao > 0) FGuiasTissPage->SetCurrentOrdem(FOrdemAposValidacao);
  FOrdemAposValidacao = 0;
}

vexa::tiss::binding::ILoteGuiasPtr TFXmlEditor::LoteGuias() const {
  return FArquivoTiss ? vexa::reports::rows::LoteGuiasOf(*FArquivoTiss) : nullptr;
}

void TFXmlEditor::RunPendingGuideCommand() {
  if (!FPendingGuideCommand) return;
  const TPendingGuideCommand pending = std::move(*FPendingGuideCommand);
  FPendingGuideCommand.reset();
  const auto lote = LoteGuias();
  // The positions name the same guides only while the batch holds as many.
  if (!lote || static_cast<int>(lote->Guias().size()) != pending.Guias) return;
  // Queued: the command runs after every listener of this result has seen it.
  QTimer::singleShot(0, this, [this, pending] {
    if (pending.Excluir) {
      ExcluirGuiasEm(pending.Ordens);
    } else if (!pending.Ordens.empty()) {
      FGuiasTissPage->SetCurrentOrdem(pending.Ordens.front());
      EditarGuiaEm(pending.Ordens.front());
    }
  });
}

void TFXmlEditor::EditarGuia() {
  const TFileStateFlags flags = FZelvanoController->FileStateFlags();
  if (!flags.Contains(sfAberto) || flags.Contains(sfValidando) || !FArquivoTiss) return;
  const int ordem = FGuiasTissPage->CurrentOrdem();
  if (ordem == 0) return;
  if (Text() != FValidatedXml) {
    // The guide is edited in the text as it stands: validate it first.
    FPendingGuideCommand = TPendingGuideCommand{false, {ordem}, FGuiasTissPage->Model().rowCount()};
    ValidateEditorText();
    return;
  }
  EditarGuiaEm(ordem);
}

void TFXmlEditor::EditarGuiaEm(int ordem) {
  const auto lote = LoteGuias();
  const grids::TGuiaTissRow* row = FGuiasTissPage->Model().RowAt(ordem - 1);
  if (!lote || row == nullptr) return;
  const auto guia = guide::GuiaPorNodeId(*lote, row->NodeId);
  if (!guia) return;
  const std::string versao = FArquivoTiss->Versao();
  TFGuiaTiss dialog(versao, guia, this);
  if (!TDialogUtils::Dialogs().Execute(dialog)) return;
  FServices.LogEditarGuiaTiss(guia->TipoGuia(), guia->NumeroGuia(), versao);
  ReescreverComGuias(guia->Node()->OwnerDocument()->Xml(), ordem);
}

void TFXmlEditor::ExcluirGuiasSelecionadas() {
  const std::vector<int> ordens = FGuiasTissPage->OrdensSelecionadas();
  FGuiasTissPage->ModoSelecaoExclusao(false);
  const TFileStateFlags flags = FZelvanoController->FileStateFlags();
  if (!flags.Contains(sfAberto) || flags.Contains(sfValidando) || !FArquivoTiss) return;
  if (Text() != FValidatedXml) {
    FPendingGuideCommand = TPendingGuideCommand{true, ordens, FGuiasTissPage->Model().rowCount()};
    ValidateEditorText();
    return;
  }
  ExcluirGuiasEm(ordens);
}

void TFXmlEditor::ExcluirGuiasEm(const std::vector<int>& ordens) {
  const auto lote = LoteGuias();
  if (!lote) return;
  std::vector<vexa::tiss::binding::IGuiaTissPtr> guias;
  for (const int ordem : ordens) {
    const grids::TGuiaTissRow* row = FGuiasTissPage->Model().RowAt(ordem - 1);
    if (row == nullptr) continue;
    if (auto guia = guide::GuiaPorNodeId(*lote, row->NodeId)) guias.push_back(std::move(guia));
  }
  ExcluirGuias(guias);
}

void TFXmlEditor::ExcluirGuias(const std::vector<vexa::tiss::binding::IGuiaTissPtr>& guias) {
  const auto lote = LoteGuias();
  if (!lote) return;
  const QString pergunta =
      QStringLiteral("Deseja excluir %1 guia(s) selecionada(s) do arquivo XML?").arg(guias.size());
  if (!TDialogUtils::JanelaSimNao(QStringLiteral("Confirmação"), pergunta, bNao)) return;
  if (guias.size() >= lote->Guias().size()) {
    TDialogUtils::ShowMessage(kMinimoUmaGuia, TMsgDlgType::Information);
    return;
  }
  const std::string versao = FArquivoTiss->Versao();
  for (const auto& guia : guias) {
    const std::string numero = guia->NumeroGuia();
    if (guide::ExcluirGuia(*lote, guia)) {
      FServices.LogExcluirGuiaTiss(guia->TipoGuia(), numero, versao);
    } else if (lote->Guias().size() <= 1) {
      TDialogUtils::ShowMessage(kMinimoUmaGuia, TMsgDlgType::Information);
    }
  }
  FServices.LogExcluirGuiasTiss(static_cast<int>(guias.size()), versao);
  ReescreverComGuias(FArquivoTiss->Node()->OwnerDocument()->Xml(), 1);
}

void TFXmlEditor::ReescreverComGuias(const std::string& xml, int ordem) {
  TNoRepaint editor(FEditor);
  TNoRepaint grid(FMessageView);
  TNoRepaint guias(FGuiasTissPage);
  // The tree of the last validation holds the change: its fixes no longer describe it.
  if (FValidation) FValidation->Stale = true;
  SetText(xml);
  FZelvanoController->Modify();
  FOrdemAposValidacao = ordem;
  ValidateEditorText();
}

}  // namespace zelvano::ui
