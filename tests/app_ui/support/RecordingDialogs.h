#pragma once

#include <QStringList>

#include "app/ui/DialogUtils.h"

namespace zelvano::ui::test {

// Dialogs that answer from a script and remember what they were asked, without a modal loop.
class TRecordingDialogs : public IDialogs {
 public:
  void ShowMessage(const QString& caption, const QString& text, TIcon) override {
    Shown << caption + QStringLiteral(": ") + text;
  }
  bool AskYesNo(const QString& caption, const QString&, bool) override {
    Asked << caption;
    return YesNoAnswer;
  }

  QStringList Shown;
  QStringList Asked;
  bool YesNoAnswer = false;
};

}  // namespace zelvano::ui::test
