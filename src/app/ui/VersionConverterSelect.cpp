/*
 * Shows the current version and offers the others as radio items. The constructor merges the two
 * lists into one order, and the button group then holds the choices: the reading methods take the
 * versions back from the button texts, so these must stay plain version names.
 */
#include "app/ui/VersionConverterSelect.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/ui/DialogParts.h"

namespace zelvano::ui {

TFVersionConverterSelect::TFVersionConverterSelect(const QString& VersaoAtual,
                                                   const QStringList& NextVersions,
                                                   const QStringList& PreviousVersions,
                                                   QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Converter Versão"));
  auto* atual = new QFrame(this);
  atual->setFrameShape(QFrame::StyledPanel);
  auto* atualLayout = new QHBoxLayout(atual);
  atualLayout->addWidget(new QLabel(QStringLiteral("Versão Atual:"), atual));
  auto* lbVersaoAtual = new QLabel(VersaoAtual, atual);
  lbVersaoAtual->setObjectName(QStringLiteral("lbVersaoAtual"));
  lbVersaoAtual->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
  atualLayout->addWidget(lbVersaoAtual);
  atualLayout->addStretch();

  auto* rgVersoes =
      new QGroupBox(QStringLiteral("Escolha para qual versão deseja converter:"), this);
  rgVersoes->setObjectName(QStringLiteral("rgVersoes"));
  // Just the next versions are turned round. With the current version 4, next 5, 6 and previous 3,
  // 2, the items are 6, 5, 3, 2.
  QStringList versoes(NextVersions.rbegin(), NextVersions.rend());
  versoes += PreviousVersions;
  AddChoices(rgVersoes, FVersoes, versoes);
  QDialogButtonBox* buttons = OkCancelarButtons(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(atual);
  layout->addWidget(rgVersoes);
  layout->addWidget(buttons);
  setMinimumWidth(320);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

QStringList TFVersionConverterSelect::Versoes() const {
  QStringList versoes;
  for (const QAbstractButton* choice : FVersoes.buttons()) versoes << choice->text();
  return versoes;
}

QString TFVersionConverterSelect::SelectedTargetVersion() const {
  const QAbstractButton* chosen = FVersoes.checkedButton();
  // With no button checked, as when both lists are empty, the answer is an empty string.
  return chosen != nullptr ? chosen->text() : QString();
}

}  // namespace zelvano::ui
