#include "app/ui/SolverSelect.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zelvano::ui {

TFSolverSelect::TFSolverSelect(const QStringList& descriptions, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Confirmação"));
  auto* group = new QGroupBox(QStringLiteral("Escolha a ação"), this);
  auto* choices = new QVBoxLayout(group);
  for (int i = 0; i < descriptions.size(); ++i) {
    auto* choice = new QRadioButton(descriptions[i], group);
    choice->setChecked(i == 0);
    FChoices.addButton(choice, i);
    choices->addWidget(choice);
  }
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(buttons);
  setMinimumWidth(420);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace zelvano::ui
