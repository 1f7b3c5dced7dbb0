#pragma once

#include <QDialog>

#include "app/services/crash/CrashReport.h"

namespace zelvano::ui {

// What the program shows after a crash: the report, with "Enviar" to send it to the maker.
class TFCrashReport : public QDialog {
  Q_OBJECT

 public:
  explicit TFCrashReport(TCrashReport report, QWidget* parent = nullptr);

  // Sends the report through the usage log and tells how it went; the dialog stays open.
  void Enviar();

 private:
  TCrashReport FReport;
};

}  // namespace zelvano::ui
