#pragma once

#include <QAction>
#include <QtTest>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/ui/Principal.h"
#include "app/ui/XmlEditor.h"
#include "platform/Files.h"
#include "platform/qt/QtExecutor.h"

namespace zelvano::ui::test {

// The bytes of a file of tests/fixtures/.
inline std::string FixtureText(const std::string& relative) {
  return vexa::platform::ReadRegularFile(std::filesystem::path(ZEZ_FIXTURES_DIR) / relative);
}

// A main window on the screen whose work runs on the Qt event loop, as the program's does.
inline std::unique_ptr<TFPrincipal> ShownWindow(std::shared_ptr<IProgramServices> services) {
  auto window = std::make_unique<TFPrincipal>(std::move(services),
                                              std::make_shared<vexa::platform::qt::TQtExecutor>());
  window->show();
  return window;
}

// Writes the file, opens it in the window and waits for its first validation.
inline TFXmlEditor& OpenValidated(TFPrincipal& window, const std::filesystem::path& file,
                                  const std::string& bytes) {
  vexa::platform::WriteFileSafely(file, bytes);
  window.AbrirArquivos({QString::fromStdString(file.string())});
  TFXmlEditor* editor = window.EditorAtivo();
  if (!QTest::qWaitFor(
          [&] { return editor->ZelvanoController()->FileStateFlags().Contains(sfValidado); })) {
    throw std::runtime_error(file.string() + " was not validated");
  }
  return *editor;
}

// Nothing of the editor's document validates, runs or waits.
inline bool Idle(TFXmlEditor& editor) {
  return !editor.ZelvanoController()->FileStateFlags().Contains(sfValidando) &&
         editor.Session().Ready() && editor.WaitingStatus().isEmpty() &&
         !editor.Session().CommandRunning();
}

// The main window's own command of that name.
inline QAction* WindowAction(TFPrincipal& window, const char* text) {
  for (QAction* action : window.findChildren<QAction*>()) {
    if (action->parent() == &window && action->text() == QString::fromUtf8(text)) return action;
  }
  qFatal("no action %s", text);
}

// The row of the hash's message that offers fixes; -1 when there is none.
inline int HashRow(const TFXmlEditor& editor) {
  const auto& rows = editor.Messages().Rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].HasSolvers && rows[i].Msg.find("hash") != std::string::npos) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace zelvano::ui::test
