#pragma once

#include <QWidget>

namespace zelvano::ui {

// Stops a widget repainting for the life of the object.
class TNoRepaint {
 public:
  explicit TNoRepaint(QWidget* widget) : FWidget(widget) { FWidget->setUpdatesEnabled(false); }
  ~TNoRepaint() { FWidget->setUpdatesEnabled(true); }
  TNoRepaint(const TNoRepaint&) = delete;
  TNoRepaint& operator=(const TNoRepaint&) = delete;

 private:
  QWidget* FWidget;
};

}  // namespace zelvano::ui
