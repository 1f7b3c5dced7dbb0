#pragma once

#include <QDialog>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <deque>
#include <functional>

#include "app/ui/DialogUtils.h"

namespace zelvano::ui::test {

// Dialogs that answer from a script and remember what they were asked, without a modal loop
// unless Modal.
class TRecordingDialogs : public IDialogs {
 public:
  void ShowMessage(const QString& caption, const QString& text, TIcon) override {
    Shown << caption + QStringLiteral(": ") + text;
    WhileOpen();
  }
  bool AskYesNo(const QString& caption, const QString& text, bool) override {
    Asked << caption;
    Questions << text;
    WhileOpen();
    return YesNoAnswer;
  }
  TSaveAnswer AskSave(const QString&, const QString& text) override {
    Asked << text;
    WhileOpen();
    return SaveAnswer;
  }
  QStringList OpenTissFiles(QWidget*, const QString&) override { return FilesToOpen; }
  QString SaveFileName(QWidget*, const QString&, const QString&, const QString&) override {
    if (WhileSaveDialog) WhileSaveDialog();
    WhileOpen();
    return SaveAs;
  }
  int ChooseSolver(QWidget*, const QStringList& descriptions) override {
    SolverChoices << descriptions;
    WhileOpen();
    if (!SolverNamed.isEmpty()) {
      for (qsizetype i = 0; i < descriptions.size(); ++i) {
        if (descriptions[i].startsWith(SolverNamed)) return static_cast<int>(i);
      }
    }
    return SolverAnswer;
  }
  // The dialog goes to the test's handler, which fills and closes it; Cancelar without one.
  bool Execute(QDialog& dialog) override {
    Executed << dialog.windowTitle();
    WhileOpen();
    return OnExecute ? OnExecute(dialog) : false;
  }

  void OpenUrl(const QUrl& url) override { Opened << url.toString(); }
  void OpenWrittenFile(const QString& fileName) override {
    Opened << QUrl::fromLocalFile(fileName).toString();
  }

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
  // What runs while the save dialog is open.
  std::function<void()> WhileSaveDialog;
  // Every dialog runs the event loop before it is answered, as a modal dialog does: what was
  // posted before it opened runs inside it.
  bool Modal = false;
  bool YesNoAnswer = false;
  TSaveAnswer SaveAnswer = TSaveAnswer::Cancelar;
  int SolverAnswer = -1;
  // When set, the solver whose description begins so is chosen instead, wherever it stands.
  QString SolverNamed;

 private:
  void WhileOpen() const {
    if (!Modal) return;
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
  }
};

}  // namespace zelvano::ui::test
