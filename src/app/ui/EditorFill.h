#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Executor.h"

class QsciScintilla;

namespace zelvano::ui {

// Puts a file's text into an empty editor without holding the window: the editor's document is
// built on a worker, where making room for tens of megabytes and finding their lines takes its
// time, and is then shown in one cheap step. No undo history is kept of it (loading a file is no
// edit), and the editor types the text's own line end. Going away stops it; a document still
// being built is let go by the worker.
class TEditorFill {
 public:
  // The text filled in; exact: the editor holds it byte for byte.
  using TDone = std::function<void(std::shared_ptr<const std::string> text, bool exact)>;

  TEditorFill(QsciScintilla& editor, std::shared_ptr<const std::string> text,
              vexa::platform::IExecutorPtr executor, TDone done);
  TEditorFill(const TEditorFill&) = delete;
  TEditorFill& operator=(const TEditorFill&) = delete;

 private:
  struct TBuild;
  void Show(TBuild& build);

  QsciScintilla& FEditor;
  std::shared_ptr<const std::string> FText;
  TDone FDone;
  // The end of the build holds a weak reference: a fill gone meanwhile drops it.
  std::shared_ptr<char> FLifetime = std::make_shared<char>();
};

}  // namespace zelvano::ui
