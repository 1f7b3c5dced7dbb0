#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/Executor.h"

class QsciScintilla;

namespace zelvano::ui {

// Puts a file's text into an empty editor a few milliseconds of work per turn of the event loop,
// so that a file of tens of megabytes never holds the window; no undo history is kept of it
// (loading a file is no edit). Going away stops it.
//
// The pieces go in from the last to the first, each at the start of the document: the editor
// tells every insertion to the accessibility layer with its offset counted in characters from the
// start, which costs as much as the text before it.
class TEditorFill {
 public:
  // The text filled in; exact: the editor holds it byte for byte.
  using TDone = std::function<void(std::shared_ptr<const std::string> text, bool exact)>;

  TEditorFill(QsciScintilla& editor, std::shared_ptr<const std::string> text,
              vexa::platform::IExecutorPtr executor, TDone done);
  TEditorFill(const TEditorFill&) = delete;
  TEditorFill& operator=(const TEditorFill&) = delete;

 private:
  void Later(std::function<void()> call);
  void Continue();
  void InsertPiece();
  void Finish();

  QsciScintilla& FEditor;
  std::shared_ptr<const std::string> FText;
  vexa::platform::IExecutorPtr FExecutor;
  TDone FDone;
  // The text before this offset is still to go in.
  std::size_t FPending;
  // Every piece in so far is held byte for byte.
  bool FExact = true;
  // Calls posted to the executor hold a weak reference: a fill gone meanwhile drops them.
  std::shared_ptr<char> FLifetime = std::make_shared<char>();
};

}  // namespace zelvano::ui
