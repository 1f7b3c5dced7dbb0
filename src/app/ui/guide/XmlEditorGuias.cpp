// The document window's guide tabs: the grids filled from each validation, and the guide edit
// and the deletion of guides handed to the session.
#include <QTabWidget>

#include "app/ui/DialogUtils.h"
#include "app/ui/XmlEditor.h"
#include "app/ui/grids/GuiasMonitoramentoPage.h"
#include "app/ui/grids/GuiasTissPage.h"
#include "app/ui/guide/GuiaTiss.h"
#include "reports/rows/ArquivoRows.h"

namespace zelvano::ui {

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
  // The monitoring grid reads its rows from the tree while it shows it.
  FGuiasMonitoramentoPage->SetGuides({});
  FPages->setTabVisible(FPages->indexOf(FGuiasTissPage), false);
  FPages->setTabVisible(FPages->indexOf(FGuiasMonitoramentoPage), false);
  if (FGuiasTissPage->EmModoSelecaoExclusao()) FGuiasTissPage->ModoSelecaoExclusao(false);
}

void TFXmlEditor::PreencherGrades(const vexa::tiss::binding::IArquivoTissPtr& arquivoTiss) {
  namespace rows = vexa::reports::rows;
  auto monitoramento = arquivoTiss ? rows::GuiasMonitoramentoOf(*arquivoTiss) : std::nullopt;
  auto guias = arquivoTiss ? rows::GuiasTissRowsOf(*arquivoTiss) : std::nullopt;
  const bool mostraMonitoramento = monitoramento && !monitoramento->empty();
  const bool mostraGuias = guias && !guias->empty();
  // A monitoring file holds thousands of guides, their rows made as they are shown; a batch holds
  // a hundred at most.
  FGuiasMonitoramentoPage->SetGuides(
      mostraMonitoramento ? std::move(*monitoramento)
                          : std::vector<vexa::tiss::binding::IGuiaMonitoramentoPtr>());
  FGuiasTissPage->SetRows(mostraGuias ? std::move(*guias) : std::vector<grids::TGuiaTissRow>());
  FPages->setTabVisible(FPages->indexOf(FGuiasMonitoramentoPage), mostraMonitoramento);
  FPages->setTabVisible(FPages->indexOf(FGuiasTissPage), mostraGuias);
}

void TFXmlEditor::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The tab bar of a document behind another lays out the guide tabs shown meanwhile only when
  // they are set again.
  const int current = FPages->currentIndex();
  for (QWidget* page :
       {static_cast<QWidget*>(FGuiasTissPage), static_cast<QWidget*>(FGuiasMonitoramentoPage)}) {
    const int index = FPages->indexOf(page);
    if (!FPages->isTabVisible(index)) continue;
    FPages->setTabVisible(index, false);
    FPages->setTabVisible(index, true);
  }
  FPages->setCurrentIndex(current);
}

void TFXmlEditor::EditarGuia() {
  FSession->EditarGuia(FGuiasTissPage->CurrentOrdem());
}

bool TFXmlEditor::EditGuide(const std::string& versao,
                            const vexa::tiss::binding::IGuiaTissPtr& guia) {
  TFGuiaTiss dialog(versao, guia, this);
  return TDialogUtils::Dialogs().Execute(dialog);
}

void TFXmlEditor::ExcluirGuiasSelecionadas() {
  const std::vector<int> ordens = FGuiasTissPage->OrdensSelecionadas();
  FGuiasTissPage->ModoSelecaoExclusao(false);
  FSession->ExcluirGuias(ordens);
}

}  // namespace zelvano::ui
