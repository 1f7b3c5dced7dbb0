#pragma once

#include <QSettings>
#include <QString>

#include "support/PrivateHome.h"

namespace vexa::test {

// Qt keeps its own state (the file dialogs' QtProject.conf) in the settings folder that it finds
// at its first use, for the rest of the process. A window test points XDG_CONFIG_HOME at a folder
// of its own, removed when it ends, where a later write would make the folder again: Qt's state
// goes to the private home instead, which goes after the application.
inline void KeepQtStateInHome(const TPrivateHome& home) {
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                     QString::fromStdString((home.Path() / ".config").string()));
}

}  // namespace vexa::test
