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
#include "support/CountingServices.h"
#include "support/RecordingDialogs.h"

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

// The row of the hash's finding when the hash is not valid in ISO-8859-1; -1 when it is.
inline int HashRowToFix(const TFXmlEditor& editor) {
  const int hashRow = HashRow(editor);
  if (hashRow < 0 || editor.Messages().Rows()[static_cast<std::size_t>(hashRow)].Reason.starts_with(
                         "O hash informado no arquivo está válido e de acordo")) {
    return -1;
  }
  return hashRow;
}

// "Corrigir Hash com codificação ISO-8859-1" of that row: false when its validation did not end.
inline bool FixedTheHash(TFXmlEditor& editor, int hashRow, TRecordingDialogs& dialogs,
                         const TValidationCountingServices& services) {
  const int validations = services.Validations;
  dialogs.SolverNamed = QStringLiteral("Corrigir Hash com codificação ISO-8859-1");
  editor.SolverClicked(hashRow);
  return QTest::qWaitFor([&] { return services.Validations == validations + 1 && Idle(editor); },
                         60000);
}

}  // namespace zelvano::ui::test
