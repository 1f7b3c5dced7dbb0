#include "app/ui/ProgramServices.h"

#include "app/services/database/DataService.h"
#include "app/services/database/Database.h"
#include "app/services/log/LogManager.h"
#include "app/ui/ConfiguracaoValidacoes.h"
#include "tiss/model/BindingInterfaces.h"

namespace zelvano::ui {

void TProgramServices::UpdateDatabase() {
  TDatabase::Update();
}

void TProgramServices::LogLogin() {
  TLogManager::Login();
}

void TProgramServices::LogSolverAction(const vexa::xml::ISolver& solver) {
  TLogManager::SolverAction(solver);
}

void TProgramServices::LogFormatarXML(bool onFileOpen) {
  TLogManager::FormatarXML(onFileOpen);
}

void TProgramServices::LogEditarGuiaTiss(vexa::tiss::TEnumTipoGuia tipoGuia,
                                         const std::string& numeroGuia, const std::string& versao) {
  TLogManager::EditarGuiaTiss(tipoGuia, numeroGuia, versao);
}

void TProgramServices::LogExcluirGuiaTiss(vexa::tiss::TEnumTipoGuia tipoGuia,
                                          const std::string& numeroGuia,
                                          const std::string& versao) {
  TLogManager::ExcluirGuiaTiss(tipoGuia, numeroGuia, versao);
}

void TProgramServices::LogExcluirGuiasTiss(int qtdGuias, const std::string& versao) {
  TLogManager::ExcluirGuiasTiss(qtdGuias, versao);
}

void TProgramServices::RecordValidation(const vexa::tiss::binding::IArquivoTissPtr& arquivoTiss,
                                        const std::string& fileName, unsigned elapsedMs) {
  if (!arquivoTiss) return;
  TDataService::SalvarValidacaoInfo(arquivoTiss, fileName, elapsedMs);
  TLogManager::ArquivoTissCarregado(
      arquivoTiss->Versao(), fileName,
      std::string(vexa::tiss::TipoTransacaoIdentifier(arquivoTiss->TipoTransacao())));
}

void TProgramServices::OpenValidationSettings(QWidget* parent, const std::string& ruleKey) {
  TFConfiguracaoValidacoes::Abrir(ruleKey, parent);
}

}  // namespace zelvano::ui
