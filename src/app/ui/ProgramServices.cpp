/*
 * Puts the windows' service calls through to the database, the usage log, the inbox, the update
 * check and the validation settings dialog. Most methods only forward their arguments; the inbox
 * and the update check also keep state between calls. The periodic inbox run and the opening of
 * the inbox window send their requests through the same network context, which stopping the inbox
 * resets. An update check is held as a member from its start until its answer has run, and that
 * answer decides whether a window, a message or nothing is shown.
 */
#include "app/ui/ProgramServices.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>

#include "app/services/database/DataService.h"
#include "app/services/database/Database.h"
#include "app/services/inbox/Inbox.h"
#include "app/services/log/LogManager.h"
#include "app/services/update/Atualizacao.h"
#include "app/services/web/WebSettings.h"
#include "app/ui/ConfiguracaoValidacoes.h"
#include "app/ui/DialogUtils.h"
#include "app/ui/inbox/Mensagens.h"
#include "app/ui/update/Atualizacao.h"
#include "app/util/TextoDoErro.h"
#include "tiss/model/BindingInterfaces.h"

namespace zelvano::ui {

namespace {

// Runs call on the context's thread, unless the context has gone by then.
template <class TCall>
void OnUiThread(QObject* context, TCall call) {
  // Queued even when the caller is already on the context's thread, so the call runs only once
  // control is back in that thread's event loop.
  QMetaObject::invokeMethod(context, std::move(call), Qt::QueuedConnection);
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares the types
// behind its unique_ptr members, and destroying those needs the full types.
TProgramServices::TProgramServices() = default;

TProgramServices::~TProgramServices() {
  // Ends the timer before any member is destroyed, since its slot captures this and uses FInbox.
  StopInbox();
}

void TProgramServices::UpdateDatabase() {
  TDatabase::Update();
}

void TProgramServices::LogLogin() {
  TLogManager::Login();
}

void TProgramServices::StartInbox(TInboxView view) {
  // The timer doubles as the "started" mark: a second start does nothing until StopInbox has
  // cleared it.
  if (FTimerMensagens || view.Context == nullptr) return;
  // A run's answers are dropped once the window that they go to has stopped the inbox.
  const auto run = [this, view] {
    // The view is captured by value at both levels, because the answers arrive after StartInbox
    // has returned and its parameter is gone.
    TInbox::ExecutarJob(
        FInbox, [view](int naoLidas) { view.NotificarNovasMensagens(naoLidas); },
        [view] { view.AtualizarContadorMensagens(); });
  };
  FTimerMensagens = std::make_unique<QTimer>();
  FTimerMensagens->setInterval(std::chrono::seconds(TInbox::PeriodSeconds));
  // Connected without a context object, so the connection lasts exactly as long as the timer;
  // destroying the timer is what stops further runs.
  QObject::connect(FTimerMensagens.get(), &QTimer::timeout, run);
  FTimerMensagens->start();
  // A QTimer first fires after a whole interval, so the first synchronisation is started by hand.
  run();
}

void TProgramServices::StopInbox() {
  // The timer goes first, so that no tick can start a new run on the context once it has been
  // reset.
  FTimerMensagens.reset();
  FInbox.Reset();
}

int TProgramServices::QtdMensagensNaoLidas() {
  return TDataService::QtdMensagensNaoLidas();
}

void TProgramServices::AbrirMensagens(QWidget* mainWindow, std::function<void()> closed) {
  // Stays set from the synchronisation until the inbox window has closed; a request made meanwhile
  // is dropped, and its closed callback is not called.
  if (FAbrindoMensagens) return;
  if (CurrentWebSettings().ApiEndpoint.empty()) {
    TDialogUtils::ShowMessage(
        QStringLiteral("Nenhum serviço de mensagens está configurado: não há mensagens a receber."),
        TMsgDlgType::Information);
    // The caller is told even though no window was opened, just as after a normal close.
    if (closed) closed();
    return;
  }
  FAbrindoMensagens = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The window opens once the synchronisation has ended, over what is stored then.
  TInbox::SincronizarMensagens(FInbox, [this, mainWindow, closed = std::move(closed)](int) {
    // Override cursors form a stack, so this pairs with the one set above; it comes before the
    // dialog, which would otherwise run under the wait cursor.
    QApplication::restoreOverrideCursor();
    // A failure to build or run the window becomes a message here, so that the flag is still
    // cleared and closed still called; a flag left set would block every later request.
    try {
      TFMensagens mensagens(mainWindow);
      TDialogUtils::Dialogs().Execute(mensagens);
    } catch (const std::exception& error) {
      TDialogUtils::ShowMessage(QStringLiteral("Não foi possível abrir as mensagens: %1")
                                    .arg(QString::fromStdString(TextoDoErro(error))),
                                TMsgDlgType::Error);
    }
    FAbrindoMensagens = false;
    if (closed) closed();
  });
}

void TProgramServices::StartUpdateCheck(QWidget* mainWindow) {
  Verificar(mainWindow, false);
}

void TProgramServices::VerificarAtualizacoes(QWidget* mainWindow) {
  // Only the check asked for by the user explains a missing site; StartUpdateCheck goes to
  // Verificar without this test.
  if (CurrentWebSettings().WebSite.empty()) {
    TDialogUtils::ShowMessage(QStringLiteral("Nenhum site do fabricante está configurado: não há "
                                             "como verificar se há atualizações."),
                              TMsgDlgType::Information);
    return;
  }
  TLogManager::Log("ATUALIZACAO", "VERIFICAR SE HA ATUALIZACOES", "");
  Verificar(mainWindow, true);
}

void TProgramServices::Verificar(QWidget* mainWindow, bool manual) {
  FVerificacao = std::make_unique<TAtualizacao>();
  // Becomes null when the main window is destroyed, which the answer tests before it shows
  // anything.
  const QPointer<QWidget> window(mainWindow);
  FVerificacao->VerifyNewVersion(
      [this, window, manual](bool newer, const TVersionList& versions, bool failed, bool) {
        // The order of the cases matters: a failure is silent even for a manual check, and with
        // newer and manual both false no branch applies, so the automatic check says nothing when
        // the program is up to date.
        if (!window || failed) {
          // A failed check shows nothing.
        } else if (newer) {
          TLogManager::Log("ATUALIZACAO", "NOTIFICACAO DE NOVA VERSAO", "");
          ShowUpdateWindow(window, versions);
        } else if (manual) {
          TLogManager::Log("ATUALIZACAO", "ULTIMA VERSAO JA ESTA INSTALADA", "");
          TDialogUtils::ShowMessage(
              QStringLiteral("Você já está usando a última versão do Zelvano TISS :)"),
              TMsgDlgType::Information);
        }
        FVerificacao.reset();
      });
}

void TProgramServices::ShowUpdateWindow(QWidget* mainWindow, const TVersionList& versions) {
  const QPointer<QWidget> window(mainWindow);
  // Through the main window's close road, after the update window has gone.
  TFAtualizacao dialog(
      versions, GetAtualizacao(),
      [window] {
        // The test covers a main window destroyed before the update window asks for the close; if
        // it goes after the call was queued, Qt drops the call.
        if (window) OnUiThread(window, [window] { window->close(); });
      },
      mainWindow);
  TDialogUtils::Dialogs().Execute(dialog);
}

// Like the other Log methods, this catches nothing: an exception that TLogManager lets out reaches
// the window that called.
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

void TProgramServices::LogConverterVersao(vexa::tiss::TEnumTipoTransacaoTiss tipoTransacao,
                                          const std::string& fromVersion,
                                          const std::string& toVersion) {
  TLogManager::ConverterVersao(tipoTransacao, fromVersion, toVersion);
}

void TProgramServices::LogConversaoNaoSuportada(vexa::tiss::TEnumTipoTransacaoTiss tipoTransacao,
                                                const std::string& fromVersion) {
  TLogManager::ConversaoNaoSuportada(tipoTransacao, fromVersion);
}

void TProgramServices::RecordValidation(const vexa::tiss::binding::IArquivoTissPtr& arquivoTiss,
                                        const std::string& fileName, unsigned elapsedMs) {
  // Without a document there is no version or transaction type to read, so neither the database
  // nor the log gets an entry.
  if (!arquivoTiss) return;
  TDataService::SalvarValidacaoInfo(arquivoTiss, fileName, elapsedMs);
  TLogManager::ArquivoTissCarregado(
      arquivoTiss->Versao(), fileName,
      std::string(vexa::tiss::TipoTransacaoIdentifier(arquivoTiss->TipoTransacao())));
}

void TProgramServices::LogReportVisualizar(const std::string& reportName) {
  TLogManager::ReportVisualizar(reportName);
}

void TProgramServices::LogReportImprimir(const std::string& reportName) {
  TLogManager::ReportImprimir(reportName);
}

void TProgramServices::LogReportExportarParaPDF(const std::string& reportName) {
  TLogManager::ReportExportarParaPDF(reportName);
}

void TProgramServices::LogReportExportarParaExcel(const std::string& reportName) {
  TLogManager::ReportExportarParaExcel(reportName);
}

void TProgramServices::OpenValidationSettings(QWidget* parent, const std::string& ruleKey) {
  // The order of the arguments is reversed here: Abrir takes the rule's key first and the parent
  // second.
  TFConfiguracaoValidacoes::Abrir(ruleKey, parent);
}

}  // namespace zelvano::ui
