#include "app/ui/EditorFill.h"

#include <Qsci/qsciscintilla.h>

#include <chrono>
#include <cstring>
#include <string_view>

namespace zelvano::ui {

namespace {

// A turn of the event loop inserts pieces until this much time went by; a piece is small enough
// that the editor takes it in a few milliseconds.
constexpr auto kTurn = std::chrono::milliseconds(25);
constexpr std::size_t kPiece = std::size_t{1} << 20;

// Where the piece that ends at end begins: at the start of a line, or, in a line longer than a
// piece, at the first byte of a character.
std::size_t PieceStart(std::string_view text, std::size_t end) {
  if (end <= kPiece) return 0;
  const std::size_t earliest = end - kPiece;
  const std::size_t lineBreak = text.find('\n', earliest);
  if (lineBreak != std::string_view::npos && lineBreak + 1 < end) return lineBreak + 1;
  std::size_t start = earliest;
  while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  return start;
}

}  // namespace

TEditorFill::TEditorFill(QsciScintilla& editor, std::shared_ptr<const std::string> text,
                         vexa::platform::IExecutorPtr executor, TDone done)
    : FEditor(editor),
      FText(std::move(text)),
      FExecutor(std::move(executor)),
      FDone(std::move(done)),
      FPending(FText->size()) {
  FEditor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0);
  FEditor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
  // Room for the whole text at once, in a turn of its own: growing with the pieces would copy
  // what is in already every few pieces. One byte more, as the editor grows its buffer when an
  // insertion would fill it exactly.
  Later([this] {
    FEditor.SendScintilla(QsciScintillaBase::SCI_ALLOCATE,
                          static_cast<unsigned long>(FText->size() + 1));
    if (FText->size() <= kPiece) {
      Continue();
    } else {
      Later([this] { Continue(); });
    }
  });
}

void TEditorFill::Later(std::function<void()> call) {
  FExecutor->Post([alive = std::weak_ptr<char>(FLifetime), call = std::move(call)] {
    if (alive.lock()) call();
  });
}

void TEditorFill::Continue() {
  const auto start = std::chrono::steady_clock::now();
  while (FPending > 0) {
    InsertPiece();
    if (std::chrono::steady_clock::now() - start >= kTurn) break;
  }
  if (FPending > 0) {
    Later([this] { Continue(); });
    return;
  }
  Finish();
}

void TEditorFill::InsertPiece() {
  const std::size_t start = PieceStart(*FText, FPending);
  // The document refuses every change while read-only, this one included.
  const bool readOnly = FEditor.isReadOnly();
  FEditor.setReadOnly(false);
  FEditor.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, 0UL, 0L);
  const std::size_t length = FPending - start;
  FEditor.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<unsigned long>(length),
                        FText->data() + start);
  FEditor.setReadOnly(readOnly);
  // Compared as it went in, where the editor keeps it: the pieces after it only move it on.
  const auto* held = reinterpret_cast<const char*>(FEditor.SendScintilla(
      QsciScintillaBase::SCI_GETRANGEPOINTER, 0UL, static_cast<long>(length)));
  FExact = FExact && std::memcmp(held, FText->data() + start, length) == 0;
  FPending = start;
}

void TEditorFill::Finish() {
  FEditor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1);
  FEditor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
  FEditor.SendScintilla(QsciScintillaBase::SCI_SETSAVEPOINT);
  FEditor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0UL);
  const bool exact =
      FExact && static_cast<std::size_t>(FEditor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH)) ==
                    FText->size();
  // The last thing done here: the one told may let this fill go.
  const TDone done = std::move(FDone);
  done(std::move(FText), exact);
}

}  // namespace zelvano::ui
