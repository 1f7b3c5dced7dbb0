/*
 * Keeps a menu in step with the open document windows by means of tags: an action carries its tag
 * as data, and FTags maps that tag to the file name and window. ItemOf goes from a window to its
 * action, while a triggered action goes from its tag to the window. RegisterMenuJanela must come
 * before MenuJanelaAdd, which uses the menu unchecked.
 */
#include "app/ui/MainMenuController.h"

#include <QFileInfo>
#include <QTabWidget>

namespace zelvano::ui {

namespace {

constexpr int kFirstTag = 5645;

}  // namespace

void TMainMenuController::DesmarcarMenus() {
  for (QAction* item : FMenuJanela->actions()) item->setChecked(false);
}

void TMainMenuController::MenuJanelaAdd(const RFormInfo& FormInfo) {
  DesmarcarMenus();
  // The counter only grows, so a removed window's tag is not given out again; the first tag is
  // 5646.
  ++FTagAcumulator;
  const int tag = kFirstTag + FTagAcumulator;
  const QString caption = QStringLiteral("%1. %2")
                              .arg(FMenuJanela->actions().size() + 1)
                              .arg(QFileInfo(FormInfo.FFileName).fileName());
  QAction* item = FMenuJanela->addAction(caption);
  item->setData(tag);
  item->setCheckable(true);
  item->setChecked(true);
  // Captures the tag and looks the window up on each click. The controller must outlive the items,
  // since this is captured too.
  QObject::connect(item, &QAction::triggered, item, [this, tag] {
    if (const auto found = FTags.find(tag); found != FTags.end()) BringToFront(found->second.FForm);
  });
  FTags[tag] = FormInfo;
  FMenuJanela->menuAction()->setVisible(true);
}

QAction* TMainMenuController::ItemOf(QWidget* Form) const {
  for (const auto& [tag, info] : FTags) {
    if (info.FForm != Form) continue;
    for (QAction* item : FMenuJanela->actions()) {
      if (item->data().toInt() == tag) return item;
    }
  }
  return nullptr;
}

void TMainMenuController::MenuJanelaRemove(QWidget* Form) {
  QAction* removed = ItemOf(Form);
  if (removed == nullptr) return;
  // The tag is read from the action, so this has to precede the delete.
  FTags.erase(removed->data().toInt());
  FMenuJanela->removeAction(removed);
  delete removed;
  const QList<QAction*> items = FMenuJanela->actions();
  for (int position = 0; position < items.size(); ++position) {
    const QString text = items[position]->text();
    // Replaces only the digits before the first dot: "3. a.xml" moved to position 1 becomes "2.
    // a.xml".
    items[position]->setText(QString::number(position + 1) + text.mid(text.indexOf('.')));
  }
  if (FTags.empty()) FMenuJanela->menuAction()->setVisible(false);
}

void TMainMenuController::MarcarMenuByForm(QWidget* AForm) {
  QAction* mine = ItemOf(AForm);
  // With an unknown window mine is null, and every item is unticked.
  for (QAction* item : FMenuJanela->actions()) item->setChecked(item == mine);
}

void TMainMenuController::FormBringToFront(const QString& FileName) {
  for (const auto& [tag, info] : FTags) {
    if (info.FFileName == FileName) {
      BringToFront(info.FForm);
      return;
    }
  }
}

void TMainMenuController::UpdateFileName(QWidget* Form, const QString& FileName) {
  for (auto& [tag, info] : FTags) {
    if (info.FForm == Form) info.FFileName = FileName;
  }
  if (QAction* item = ItemOf(Form)) {
    const QString text = item->text();
    // Keeps the number, dot and space: in "3. a.xml" the dot is at 1, so three characters stay.
    item->setText(text.left(text.indexOf('.') + 2) + QFileInfo(FileName).fileName());
  }
}

// Climbs the parents because QTabWidget keeps its pages inside an inner stacked widget. Outside
// any tabs nothing happens.
void TMainMenuController::BringToFront(QWidget* form) {
  // The document windows are the pages of the main window's tabs.
  for (QWidget* parent = form->parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
    if (auto* tabs = qobject_cast<QTabWidget*>(parent)) {
      tabs->setCurrentWidget(form);
      return;
    }
  }
}

}  // namespace zelvano::ui
