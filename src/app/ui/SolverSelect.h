#pragma once

#include <QButtonGroup>
#include <QDialog>
#include <QStringList>

namespace zelvano::ui {

// The choice among the fixes of one message: one radio item per fix, the first selected.
class TFSolverSelect : public QDialog {
  Q_OBJECT

 public:
  TFSolverSelect(const QStringList& descriptions, QWidget* parent);

  int SelectedIndex() const { return FChoices.checkedId(); }

 private:
  QButtonGroup FChoices;
};

}  // namespace zelvano::ui
