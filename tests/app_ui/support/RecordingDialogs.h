#pragma once

#include <QDialog>
#include <QStringList>
#include <QUrl>
#include <deque>
#include <functional>

#include "app/ui/DialogUtils.h"

namespace zelvano::ui::test {

// Dialogs that answer from a script and remember what they were asked, without a modal loop.
class TRecordingDialogs : public IDialogs {
 public:
  void ShowMessage(const QString& caption, const QString& text, TIcon) override {
    Shown << caption + QStringLiteral(": ") + text;
  }
  bool AskYesNo(const QString& caption, const QString& text, bool) override {
    Asked << caption;
    Questions << text;
    return YesNoAnswer;
  }
  TSaveAnswer AskSave(const QString&, const QString& text) override {
    Asked << text;
    return SaveAnswer;
  }
  QStringList OpenTissFiles(QWidget*, const QString&) override { return FilesToOpen; }
  QString SaveFileName(QWidget*, const QString&, const QString&, const QString&) override {
    return SaveAs;
  }
  int ChooseSolver(QWidget*, const QStringList& descriptions) override {
    SolverChoices << descriptions;
    return SolverAnswer;
  }
  // The dialog goes to the test's handler, which fills and closes it; Cancelar without one.
  bool Execute(QDialog& dialog) override {
    Executed << dialog.windowTitle();
    return OnExecute ? OnExecute(dialog) : false;
  }

  void OpenUrl(const QUrl& url) override { Opened << url.toString(); }

  QStringList Shown;
  QStringList Asked;
  // The texts of the yes-or-no questions.
  QStringList Questions;
  QStringList FilesToOpen;
  QString SaveAs;
  QList<QStringList> SolverChoices;
  QStringList Executed;
  QStringList Opened;
  std::function<bool(QDialog&)> OnExecute;
  bool YesNoAnswer = false;
  TSaveAnswer SaveAnswer = TSaveAnswer::Cancelar;
  int SolverAnswer = -1;
};

}  // namespace zelvano::ui::test
