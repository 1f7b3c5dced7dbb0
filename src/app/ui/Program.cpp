#include "app/ui/Program.h"

#include <malloc.h>

#include <QFont>
#include <QTimer>

#include "app/services/BackgroundServices.h"
#include "app/services/crash/CrashReport.h"
#include "app/settings/ConfigIni.h"
#include "app/ui/Application.h"
#include "app/ui/CrashReportDialog.h"
#include "app/ui/DialogUtils.h"
#include "app/ui/Principal.h"
#include "app/ui/ProgramServices.h"
#include "platform/qt/TerminationSignals.h"
#include "platform/qt/ToolkitTranslation.h"

namespace zelvano::ui {

void ConfigureApplication(TZelvanoApplication& application) {
  // Each validation builds its tree on a worker thread of the pool, and glibc gives every such
  // thread a heap arena of its own that keeps its pages once freed: with one arena a window that
  // validates a file again and again stays at the memory of one validation (measured: a 17 MB
  // batch 190 MB after 1 or 20 "Validar XML", against 190 and 510 MB with an arena a thread).
  mallopt(M_ARENA_MAX, 1);
  TZelvanoApplication::setApplicationName(QStringLiteral("ZezovedUROZ"));
  TZelvanoApplication::setOrganizationName(QStringLiteral("MorvessaTISS"));
  vexa::platform::qt::UseToolkitInPortuguese(application);
  TZelvanoApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
}

namespace {

// The web clients take the proxy and the maker's addresses from the ini, read anew for each client.
TWebSettings WebSettingsFromIni() {
  const TProxySettings proxy;
  const TServiceSettings services;
  TWebSettings settings{services.ApiEndpoint(), {proxy.ProxyMode(), proxy.Server(), proxy.Port()}};
  settings.WebSite = services.WebSite();
  return settings;
}

void ShowCrashReport(TCrashReport report, QWidget* parent,
                     const std::filesystem::path& pendingFile = {}) {
  TFCrashReport dialog(std::move(report), parent, pendingFile);
  TDialogUtils::Dialogs().Execute(dialog);
}

}  // namespace

void OfferPendingCrashReport(QWidget& window, const std::filesystem::path& pendingFile) {
  if (auto report = TCrashReporter::PendingReport(pendingFile)) {
    QTimer::singleShot(0, &window, [report = std::move(*report), &window, pendingFile]() mutable {
      ShowCrashReport(std::move(report), &window, pendingFile);
    });
  }
}

int RunProgram(TZelvanoApplication& application) {
  TCrashReporter::Install(TCrashReporter::DefaultPendingReportFile());
  vexa::platform::qt::QuitOnTerminationSignals(application);
  IniciarServicos(&WebSettingsFromIni);
  TFPrincipal window(std::make_shared<TProgramServices>());
  // What reaches the event loop's guard is a crash: its report is offered to the maker.
  application.SetErrorHandler([&window](const std::string& message) {
    ShowCrashReport(TCrashReporter::Capture(message), &window);
  });
  window.show();
  OfferPendingCrashReport(window, TCrashReporter::DefaultPendingReportFile());
  const int result = application.exec();
  EncerrarServicos();
  return result;
}

}  // namespace zelvano::ui
