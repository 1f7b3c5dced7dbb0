#pragma once

#include <functional>
#include <string>

#include "tiss/model/ModelInterfacesFwd.h"
#include "tiss/model/TissEnums.h"
#include "xml/XmlMessage.h"

class QObject;
class QWidget;

namespace zelvano::ui {

// What the inbox's background runs tell the main window. Both calls come on the UI thread and
// never after context is gone.
struct TInboxView {
  QObject* Context = nullptr;
  // Unread notices are stored: the tray balloon with their number.
  std::function<void(int naoLidas)> NotificarNovasMensagens;
  // The unread counter may have changed.
  std::function<void()> AtualizarContadorMensagens;
};

// What later parts of the program plug into the windows: the local database, the usage log,
// the inbox, the update check, the validation settings dialog and the print menu. Every
// operation does nothing until its part fills it.
class IProgramServices {
 public:
  virtual ~IProgramServices() = default;

  // Start-up and first showing of the main window.
  virtual void UpdateDatabase() {}
  virtual void LogLogin() {}
  // The inbox job: at once, then every hour, until StopInbox.
  virtual void StartInbox(TInboxView /*view*/) {}
  // The update check of the first showing: the update window when a newer version exists,
  // nothing otherwise.
  virtual void StartUpdateCheck(QWidget* /*mainWindow*/) {}
  // The main window closes: waits up to 15 s for an inbox run in progress.
  virtual void StopInbox() {}

  // The inbox: the unread counter, and the inbox window after a synchronisation.
  virtual int QtdMensagensNaoLidas() { return 0; }
  virtual void AbrirMensagens(QWidget* /*mainWindow*/) {}
  // "Verificar se há atualizações...": the update window, or the box saying that this is the
  // latest version.
  virtual void VerificarAtualizacoes(QWidget* /*mainWindow*/) {}

  // The usage events of the document window: a fix applied, the text formatted.
  virtual void LogSolverAction(const vexa::xml::ISolver& /*solver*/) {}
  virtual void LogFormatarXML(bool /*onFileOpen*/) {}
  // A guide edited, one guide deleted, the deletion of a number of guides.
  virtual void LogEditarGuiaTiss(vexa::tiss::TEnumTipoGuia /*tipoGuia*/,
                                 const std::string& /*numeroGuia*/, const std::string& /*versao*/) {
  }
  virtual void LogExcluirGuiaTiss(vexa::tiss::TEnumTipoGuia /*tipoGuia*/,
                                  const std::string& /*numeroGuia*/,
                                  const std::string& /*versao*/) {}
  virtual void LogExcluirGuiasTiss(int /*qtdGuias*/, const std::string& /*versao*/) {}
  // A conversion done, or none offered for the file's version and transaction kind.
  virtual void LogConverterVersao(vexa::tiss::TEnumTipoTransacaoTiss /*tipoTransacao*/,
                                  const std::string& /*fromVersion*/,
                                  const std::string& /*toVersion*/) {}
  virtual void LogConversaoNaoSuportada(vexa::tiss::TEnumTipoTransacaoTiss /*tipoTransacao*/,
                                        const std::string& /*fromVersion*/) {}

  // A validation bound a TISS file.
  virtual void RecordValidation(const vexa::tiss::binding::IArquivoTissPtr& /*arquivoTiss*/,
                                const std::string& /*fileName*/, unsigned /*elapsedMs*/) {}

  // The validation settings dialog at one rule; false while there is none.
  virtual bool HasValidationSettings() const { return false; }
  virtual void OpenValidationSettings(QWidget* /*parent*/, const std::string& /*ruleKey*/) {}

  // A report previewed or exported (reportName: the report's Name).
  virtual void LogReportVisualizar(const std::string& /*reportName*/) {}
  virtual void LogReportExportarParaPDF(const std::string& /*reportName*/) {}
  virtual void LogReportExportarParaExcel(const std::string& /*reportName*/) {}
};

}  // namespace zelvano::ui
