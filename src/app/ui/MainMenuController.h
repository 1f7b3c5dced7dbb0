#pragma once

#include <QMenu>
#include <QString>
#include <map>

class QWidget;

namespace zelvano::ui {

// The "Janela" menu: one numbered, ticked item per open document window.
class TMainMenuController {
 public:
  struct RFormInfo {
    QString FFileName;
    QWidget* FForm = nullptr;
  };

  void RegisterMenuJanela(QMenu* AMenuJanela) { FMenuJanela = AMenuJanela; }
  void MenuJanelaAdd(const RFormInfo& FormInfo);
  void MenuJanelaRemove(QWidget* Form);
  void MarcarMenuByForm(QWidget* AForm);
  void FormBringToFront(const QString& FileName);
  void DesmarcarMenus();
  // Records another name for a window's file (after "Salvar como...").
  void UpdateFileName(QWidget* Form, const QString& FileName);

  // The action of a window's item, for tests and for the menu's own use.
  QAction* ItemOf(QWidget* Form) const;

 private:
  void BringToFront(QWidget* form);

  QMenu* FMenuJanela = nullptr;
  std::map<int, RFormInfo> FTags;
  int FTagAcumulator = 0;
};

}  // namespace zelvano::ui
