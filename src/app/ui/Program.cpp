#include "app/ui/Program.h"

#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/ui/Application.h"
#include "app/ui/Principal.h"

namespace zelvano::ui {

void ConfigureApplication(TZelvanoApplication& application) {
  TZelvanoApplication::setApplicationName(QStringLiteral("ZezovedUROZ"));
  TZelvanoApplication::setOrganizationName(QStringLiteral("MorvessaTISS"));
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  TZelvanoApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
  // The toolkit's own texts (buttons of the standard dialogs, context menus) in Portuguese.
  auto* translator = new QTranslator(&application);
  if (translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    TZelvanoApplication::installTranslator(translator);
  }
}

int RunProgram(TZelvanoApplication& application) {
  TFPrincipal window;
  window.show();
  return application.exec();
}

}  // namespace zelvano::ui
