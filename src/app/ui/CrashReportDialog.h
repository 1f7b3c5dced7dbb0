#pragma once

#include <QDialog>
#include <filesystem>

#include "app/services/crash/CrashReport.h"

namespace zelvano::ui {

// What the program shows after a crash: the report, with "Enviar" to send it to the maker when
// the maker's service is configured. The report that an earlier run left (pendingFile) stays on
// disk until it is sent or the dialog is closed.
class TFCrashReport : public QDialog {
  Q_OBJECT

 public:
  explicit TFCrashReport(TCrashReport report, QWidget* parent = nullptr,
                         std::filesystem::path pendingFile = {});

  // Sends the report through the usage log and tells how it went; the dialog stays open.
  void Enviar();

 private:
  void DismissPendingFile();

  TCrashReport FReport;
  std::filesystem::path FPendingFile;
};

}  // namespace zelvano::ui
