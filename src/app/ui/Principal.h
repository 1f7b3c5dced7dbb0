#pragma once

#include <QMainWindow>

namespace zelvano::ui {

// The program's frame.
class TFPrincipal : public QMainWindow {
  Q_OBJECT

 public:
  explicit TFPrincipal(QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The start-up steps, each on its own: a failure is reported and the next step still runs.
  void FormCreate();
  void FormShow();

  bool FShown = false;
  QStringList FStartupNotices;
};

}  // namespace zelvano::ui
