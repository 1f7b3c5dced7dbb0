#pragma once

#include <QStringList>

class QButtonGroup;
class QDialog;
class QDialogButtonBox;
class QGroupBox;

namespace zelvano::ui {

// The pieces that the program's own dialogs share.

// "OK" (the default button) and "Cancelar", which accept and reject the dialog.
QDialogButtonBox* OkCancelarButtons(QDialog* dialog);

// One radio item per text, in order, stacked in the group and numbered from 0 in choices; the
// first one is checked.
void AddChoices(QGroupBox* group, QButtonGroup& choices, const QStringList& texts);

}  // namespace zelvano::ui
