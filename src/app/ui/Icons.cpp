/*
 * Maps TIcon values, message types and file statuses to pictures by using each number as an index
 * into a table of resource paths, then loading the path through one shared cache. The order of
 * each table is therefore binding: entry n must be the picture of number n.
 */
#include "app/ui/Icons.h"

#include <QHash>
#include <QString>
#include <array>

namespace zelvano::ui {

namespace {

// The full resource name is the key, so a path listed in two tables would share one icon. The
// cache has no lock: call it from the window's thread only.
QIcon Cached(const char* path) {
  static QHash<QString, QIcon> cache;
  const QString name = QStringLiteral(":/icons/") + QString::fromLatin1(path);
  auto found = cache.find(name);
  if (found == cache.end()) found = cache.insert(name, QIcon(name));
  return *found;
}

// Follows the order of TIcon: FecharTodos is 5 and picks "window-close.svg". A new enumerator
// needs its path at the same position here, as nothing compares the two lengths.
constexpr std::array kIconPaths = {
    "actions/16/document-open.svg",    "actions/16/document-save.svg",
    "actions/16/document-save-as.svg", "actions/16/document-save-all.svg",
    "actions/16/document-close.svg",   "actions/16/window-close.svg",
    "actions/16/application-exit.svg", "actions/16/edit-find.svg",
    "actions/16/go-down.svg",          "actions/16/go-up.svg",
    "actions/16/dialog-ok-apply.svg",  "actions/16/format-indent-more.svg",
    "actions/16/document-export.svg",  "actions/16/document-print.svg",
    "actions/16/checkbox.svg",         "actions/16/view-refresh.svg",
    "mimetypes/16/text-xml.svg",       "mimetypes/64/text-xml.svg",
    "actions/16/document-edit.svg",    "actions/16/edit-delete.svg",
    "actions/16/dialog-ok.svg",        "actions/16/dialog-cancel.svg",
    "actions/16/mail-message.svg",     "actions/16/mail-read.svg",
    "actions/16/mail-unread.svg",      "actions/16/download.svg",
    "actions/16/document-swap.svg",    "actions/16/view-list-details.svg",
};

// A blue disc with "i", a yellow octagon with "!", a red disc with "!", a red disc with a white
// cross, a green disc with a tick, a red clock.
constexpr std::array kMessageTypePaths = {
    "own/message-information.svg", "own/message-warning.svg", "own/message-error.svg",
    "own/message-fatal.svg",       "own/message-success.svg", "own/message-pending.svg",
};

// The order is that of the status numbers, not of severity: 3 is the data error and 4 the warning.
constexpr std::array kFileStatusPaths = {
    "actions/16/chronometer.svg", "emblems/16/emblem-success.svg", "emblems/16/emblem-error.svg",
    "status/16/data-error.svg",   "emblems/16/emblem-warning.svg",
};

}  // namespace

QIcon Icon(TIcon icon) {
  // at() throws std::out_of_range if an enumerator has no path.
  return Cached(kIconPaths.at(static_cast<std::size_t>(icon)));
}

QIcon MessageTypeIcon(int msgType) {
  // A number outside the table, such as -1 or 6, gives a null icon rather than an exception.
  if (msgType < 0 || static_cast<std::size_t>(msgType) >= kMessageTypePaths.size()) return {};
  return Cached(kMessageTypePaths[static_cast<std::size_t>(msgType)]);
}

QIcon FileStatusIcon(int status) {
  if (status < 0 || static_cast<std::size_t>(status) >= kFileStatusPaths.size()) return {};
  return Cached(kFileStatusPaths[static_cast<std::size_t>(status)]);
}

}  // namespace zelvano::ui
