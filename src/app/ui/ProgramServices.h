#pragma once

#include "app/ui/Services.h"

namespace zelvano::ui {

// The program's services behind the windows' seam: the per-user database, the usage log and
// the validation settings dialog.
class TProgramServices : public IProgramServices {
 public:
  void UpdateDatabase() override;
  void LogLogin() override;
  void LogSolverAction(const vexa::xml::ISolver& solver) override;
  void LogFormatarXML(bool onFileOpen) override;
  void LogEditarGuiaTiss(vexa::tiss::TEnumTipoGuia tipoGuia, const std::string& numeroGuia,
                         const std::string& versao) override;
  void LogExcluirGuiaTiss(vexa::tiss::TEnumTipoGuia tipoGuia, const std::string& numeroGuia,
                          const std::string& versao) override;
  void LogExcluirGuiasTiss(int qtdGuias, const std::string& versao) override;
  void RecordValidation(const vexa::tiss::binding::IArquivoTissPtr& arquivoTiss,
                        const std::string& fileName, unsigned elapsedMs) override;
  bool HasValidationSettings() const override { return true; }
  void OpenValidationSettings(QWidget* parent, const std::string& ruleKey) override;
};

}  // namespace zelvano::ui
