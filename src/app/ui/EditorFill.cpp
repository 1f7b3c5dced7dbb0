#include "app/ui/EditorFill.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "xml/LineEnds.h"

// The editor's loader, declared as Scintilla declares it (its ILexer.h, which QScintilla does not
// install), in the same namespace, so that it is the same type: a document that is filled away
// from the window's thread and then shown by an editor. Scintilla gives it no virtual destructor.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class ILoader {
 public:
  virtual int Release() = 0;
  // A status of SC_STATUS_*: 0 when the data went in.
  virtual int AddData(const char* data, std::ptrdiff_t length) = 0;
  // The document, with the loader's one reference.
  virtual void* ConvertToDocument() = 0;
};
#pragma GCC diagnostic pop

namespace zelvano::ui {

namespace {

// Scintilla's word lists are numbered 0 to 8.
constexpr int kKeywordSets = 9;

// A larger text is shown without colours: the editor keeps no style byte per character for
// it, which on a monitoring file of 50 MB is 50 MB the window does not hold.
constexpr std::size_t kLargestStyledText = 16 * 1024 * 1024;

long DocumentOptionsFor(const std::string& text) {
  return text.size() > kLargestStyledText ? QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE
                                          : QsciScintillaBase::SC_DOCUMENTOPTION_DEFAULT;
}

// The line end that Enter types: the text's own, or the editor's when the text has none.
long EolModeFor(const std::string& text, long editorMode) {
  const std::string_view lineBreak = vexa::xml::FirstLineBreak(text);
  if (lineBreak == "\r\n") return QsciScintillaBase::SC_EOL_CRLF;
  if (lineBreak == "\n") return QsciScintillaBase::SC_EOL_LF;
  if (lineBreak == "\r") return QsciScintillaBase::SC_EOL_CR;
  return editorMode;
}

// The lexer's state (its language, word lists and properties) belongs to the document: given to
// a new one as the editor's setLexer gives it, without the styling of the whole text that
// setLexer asks for (the editor styles what it shows as it shows it).
void AttachLexer(QsciScintilla& editor) {
  QsciLexer* lexer = editor.lexer();
  if (lexer == nullptr) return;
  editor.SendScintilla(QsciScintillaBase::SCI_SETLEXERLANGUAGE, 0UL, lexer->lexer());
  for (int set = 0; set < kKeywordSets; ++set) {
    const char* words = lexer->keywords(set + 1);
    editor.SendScintilla(QsciScintillaBase::SCI_SETKEYWORDS, static_cast<unsigned long>(set),
                         words != nullptr ? words : "");
  }
  lexer->refreshProperties();
}

}  // namespace

// Shared by the fill and the worker: whoever lets it go last releases a document not shown.
struct TEditorFill::TBuild {
  ILoader* Loader = nullptr;
  int Status = 0;
  TBuild() = default;
  TBuild(const TBuild&) = delete;
  TBuild& operator=(const TBuild&) = delete;
  ~TBuild() {
    if (Loader != nullptr) Loader->Release();
  }
};

TEditorFill::TEditorFill(QsciScintilla& editor, std::shared_ptr<const std::string> text,
                         vexa::platform::IExecutorPtr executor, TDone done)
    : FEditor(editor), FText(std::move(text)), FDone(std::move(done)) {
  auto build = std::make_shared<TBuild>();
  // Room for nothing yet: the text's own insertion on the worker makes room for all of it at
  // once, where making it here would zero-fill the text's size and its styles on this thread.
  build->Loader = reinterpret_cast<ILoader*>(static_cast<std::intptr_t>(
      FEditor.SendScintilla(QsciScintillaBase::SCI_CREATELOADER, 0UL, DocumentOptionsFor(*FText))));
  executor->Run(
      [build, text = FText] {
        build->Status =
            build->Loader->AddData(text->data(), static_cast<std::ptrdiff_t>(text->size()));
      },
      [alive = std::weak_ptr<char>(FLifetime), this, build] {
        if (alive.lock()) Show(*build);
      });
}

void TEditorFill::Show(TBuild& build) {
  void* document = std::exchange(build.Loader, nullptr)->ConvertToDocument();
  // What belongs to the document rather than to the view is carried over from the one it
  // replaces: the view's settings stay as they are.
  const long eolMode = FEditor.SendScintilla(QsciScintillaBase::SCI_GETEOLMODE);
  const bool utf8 = FEditor.isUtf8();
  const int tabWidth = FEditor.tabWidth();
  const bool useTabs = FEditor.indentationsUseTabs();
  const bool readOnly = FEditor.isReadOnly();
  FEditor.SendScintilla(QsciScintillaBase::SCI_SETDOCPOINTER, 0UL, document);
  // The view holds the document now.
  FEditor.SendScintilla(QsciScintillaBase::SCI_RELEASEDOCUMENT, 0UL, document);
  FEditor.SendScintilla(QsciScintillaBase::SCI_SETEOLMODE, EolModeFor(*FText, eolMode));
  FEditor.setUtf8(utf8);
  FEditor.setTabWidth(tabWidth);
  FEditor.setIndentationsUseTabs(useTabs);
  AttachLexer(FEditor);
  FEditor.setReadOnly(readOnly);
  FEditor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1);
  FEditor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
  FEditor.SendScintilla(QsciScintillaBase::SCI_SETSAVEPOINT);
  FEditor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0UL);

  const auto length =
      static_cast<std::size_t>(FEditor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
  const auto* held = reinterpret_cast<const char*>(
      FEditor.SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
  const bool exact = build.Status == 0 && length == FText->size() &&
                     (length == 0 || std::memcmp(held, FText->data(), length) == 0);
  // The last thing done here: the one told may let this fill go.
  const TDone done = std::move(FDone);
  done(std::move(FText), exact);
}

}  // namespace zelvano::ui
