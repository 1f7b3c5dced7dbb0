#pragma once

#include <QButtonGroup>
#include <QDialog>
#include <QStringList>

namespace zelvano::ui {

// The choice of the TISS version to convert a file to: the next versions from the highest down
// to the nearest, then the previous ones from the nearest down to the lowest, the first one
// preselected.
class TFVersionConverterSelect : public QDialog {
  Q_OBJECT

 public:
  // Both lists nearest first, as the converter chain gives them.
  TFVersionConverterSelect(const QString& VersaoAtual, const QStringList& NextVersions,
                           const QStringList& PreviousVersions, QWidget* parent);

  // The versions in the order offered.
  QStringList Versoes() const;
  QString SelectedTargetVersion() const;

 private:
  QButtonGroup FVersoes;
};

}  // namespace zelvano::ui
