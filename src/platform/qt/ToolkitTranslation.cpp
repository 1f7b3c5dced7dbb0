/*
 * Makes Brazilian Portuguese the default locale and installs Qt's own qtbase catalogue for it,
 * adding no translator when none loads.
 */
#include "platform/qt/ToolkitTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vexa::platform::qt {

void UseToolkitInPortuguese(QCoreApplication& application) {
  const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
  QLocale::setDefault(brazil);
  // The application is its parent and deletes it; installTranslator takes no ownership.
  auto* translator = new QTranslator(&application);
  if (translator->load(brazil, QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
  }
}

}  // namespace vexa::platform::qt
