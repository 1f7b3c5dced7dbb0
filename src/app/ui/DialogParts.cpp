/*
 * Builds two parts for dialogs: a button row wired to the dialog's accept and reject, and a column
 * of radio buttons inside a group box.
 */
#include "app/ui/DialogParts.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zelvano::ui {

QDialogButtonBox* OkCancelarButtons(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(dialog);
  // As the default button, OK also answers the Enter key.
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

void AddChoices(QGroupBox* group, QButtonGroup& choices, const QStringList& texts) {
  auto* layout = new QVBoxLayout(group);
  for (int i = 0; i < texts.size(); ++i) {
    auto* choice = new QRadioButton(texts[i], group);
    choice->setChecked(i == 0);
    // The id is the position in texts, so checkedId() tells which text was chosen; it starts at 0.
    choices.addButton(choice, i);
    layout->addWidget(choice);
  }
}

}  // namespace zelvano::ui
