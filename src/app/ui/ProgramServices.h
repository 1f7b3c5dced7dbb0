#pragma once

#include <memory>

#include "app/services/update/Changelog.h"
#include "app/services/web/NetworkClient.h"
#include "app/ui/Services.h"

class QTimer;

namespace zelvano {
class TAtualizacao;
}

namespace zelvano::ui {

// The program's services behind the windows' seam: the per-user database, the usage log, the
// inbox, the update check and the validation settings dialog.
class TProgramServices : public IProgramServices {
 public:
  TProgramServices();
  ~TProgramServices() override;

  void UpdateDatabase() override;
  void LogLogin() override;
  void StartInbox(TInboxView view) override;
  void StopInbox() override;
  int QtdMensagensNaoLidas() override;
  void AbrirMensagens(QWidget* mainWindow, std::function<void()> closed) override;
  void StartUpdateCheck(QWidget* mainWindow) override;
  void VerificarAtualizacoes(QWidget* mainWindow) override;
  void LogSolverAction(const vexa::xml::ISolver& solver) override;
  void LogFormatarXML(bool onFileOpen) override;
  void LogEditarGuiaTiss(vexa::tiss::TEnumTipoGuia tipoGuia, const std::string& numeroGuia,
                         const std::string& versao) override;
  void LogExcluirGuiaTiss(vexa::tiss::TEnumTipoGuia tipoGuia, const std::string& numeroGuia,
                          const std::string& versao) override;
  void LogExcluirGuiasTiss(int qtdGuias, const std::string& versao) override;
  void LogConverterVersao(vexa::tiss::TEnumTipoTransacaoTiss tipoTransacao,
                          const std::string& fromVersion, const std::string& toVersion) override;
  void LogConversaoNaoSuportada(vexa::tiss::TEnumTipoTransacaoTiss tipoTransacao,
                                const std::string& fromVersion) override;
  void RecordValidation(const vexa::tiss::binding::IArquivoTissPtr& arquivoTiss,
                        const std::string& fileName, unsigned elapsedMs) override;
  void LogReportVisualizar(const std::string& reportName) override;
  void LogReportImprimir(const std::string& reportName) override;
  void LogReportExportarParaPDF(const std::string& reportName) override;
  void LogReportExportarParaExcel(const std::string& reportName) override;
  bool HasValidationSettings() const override { return true; }
  void OpenValidationSettings(QWidget* parent, const std::string& ruleKey) override;

 private:
  // Starts a check whose answer, when a newer version exists, shows the update window; manual:
  // the menu's check, which also says when this is the latest version.
  void Verificar(QWidget* mainWindow, bool manual);
  void ShowUpdateWindow(QWidget* mainWindow, const TVersionList& versions);

  // The inbox's periodic synchronisation while the main window is open.
  std::unique_ptr<QTimer> FTimerMensagens;
  // The inbox's requests, whose answers go to the main window: they end with StopInbox.
  TNetworkContext FInbox;
  // The main window's check, from its start until its answer has run.
  std::unique_ptr<TAtualizacao> FVerificacao;
  bool FAbrindoMensagens = false;
};

}  // namespace zelvano::ui
