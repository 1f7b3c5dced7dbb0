/*
 * Builds the dialog from the descriptions: AddChoices fills the button group in a titled box above
 * the OK and cancel buttons, and the layout keeps the window at the size its contents need.
 */
#include "app/ui/SolverSelect.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QVBoxLayout>

#include "app/ui/DialogParts.h"

namespace zelvano::ui {

TFSolverSelect::TFSolverSelect(const QStringList& descriptions, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Confirmação"));
  auto* group = new QGroupBox(QStringLiteral("Escolha a ação"), this);
  AddChoices(group, FChoices, descriptions);
  QDialogButtonBox* buttons = OkCancelarButtons(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(buttons);
  setMinimumWidth(420);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace zelvano::ui
