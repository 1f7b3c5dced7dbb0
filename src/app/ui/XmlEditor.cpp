/*
 * Shows one document in a text editor with a search panel, a message grid and guide pages, between
 * a controller and a session. The controller's events drive the widgets: an opened file is filled
 * into the editor, a state change decides what may be edited, and a validation fills the grid and
 * the pages. Commands go to the session, which calls back into this widget for the text, questions
 * and notices. Saving and closing ask questions that run the event loop, so both look at the text
 * or the state again after the answers.
 */
#include "app/ui/XmlEditor.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexerxml.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScopeGuard>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/settings/Config.h"
#include "app/ui/DialogUtils.h"
#include "app/ui/EditorFill.h"
#include "app/ui/Icons.h"
#include "app/ui/Services.h"
#include "app/ui/VersionConverterRegimeAtendimento.h"
#include "app/ui/VersionConverterSelect.h"
#include "app/ui/grids/GuiasTissPage.h"
#include "app/zelvano/Events.h"
#include "platform/Files.h"
#include "reports/ui/CustomPreview.h"
#include "reports/ui/OutputStrip.h"
#include "tiss/document/DocumentConversion.h"
#include "tiss/document/DocumentValidation.h"
#include "tiss/model/BindingInterfaces.h"
#include "xml/XmlCarriedText.h"

namespace zelvano::ui {

namespace {

// Scintilla leaves the indicators below 8 to lexers, so the search marks take the first one free
// for the application.
constexpr int kSearchIndicator = 8;
// Up to this many rows, each row takes the height of its whole text.
constexpr int kRowsSizedToContents = 2000;

QString BaseName(const std::string& fileName) {
  return QFileInfo(QString::fromStdString(fileName)).fileName();
}

QString OccurrencesText(int count) {
  // Just 1 takes the singular: a search without hits reads "0 ocorrências".
  return count == 1 ? QStringLiteral("%1 ocorrência").arg(count)
                    : QStringLiteral("%1 ocorrências").arg(count);
}

// Occurrences without overlap, letter case ignored as the user's language folds it.
int ContarOcorrencias(const QString& SubText, const QString& Text) {
  // An empty search text would match at every position, and a step of its size, 0, would never
  // leave the first one.
  if (SubText.isEmpty()) return 0;
  const QLocale locale;
  const QString sub = locale.toLower(SubText);
  const QString text = locale.toLower(Text);
  int count = 0;
  // The next search starts after the whole hit: "aa" in "aaaa" counts 2, at 0 and at 2, not 3.
  for (qsizetype at = text.indexOf(sub); at >= 0; at = text.indexOf(sub, at + sub.size())) {
    ++count;
  }
  return count;
}

}  // namespace

// Each sequence must have a single key, because BuildEditor looks at key[0] alone when it takes
// these combinations away from the editor.
QList<QKeySequence> SearchKeys() {
  return {QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::CTRL | Qt::Key_L)};
}

// The session is given the members, not the parameters, which have been moved from by then;
// FZelvanoController and FExecutor must therefore stay declared before FSession.
TFXmlEditor::TFXmlEditor(IZelvanoControllerPtr AZelvanoController, IProgramServices& services,
                         vexa::platform::IExecutorPtr executor, TFormEventProc AOnFormCloseProc,
                         QWidget* parent)
    : QWidget(parent),
      FZelvanoController(std::move(AZelvanoController)),
      FServices(services),
      FOnFormCloseProc(std::move(AOnFormCloseProc)),
      FExecutor(std::move(executor)),
      FSession(
          std::make_unique<TDocumentSession>(FZelvanoController, *this, services, FExecutor,
                                             [] { return TConfig::GetEnabledValidations(); })) {
  BuildEditor();
  auto* editorPage = new QWidget;
  auto* editorLayout = new QVBoxLayout(editorPage);
  editorLayout->setContentsMargins(0, 0, 0, 0);
  editorLayout->setSpacing(0);
  editorLayout->addWidget(FEditor);
  editorLayout->addWidget(BuildSearchPanel());

  FPages = new QTabWidget;
  FPages->setDocumentMode(true);
  FPages->addTab(editorPage, Icon(TIcon::ArquivoXml), QStringLiteral("Editor XML"));
  BuildGuidePages();
  BuildPrintMenu();

  auto* splitter = new QSplitter(Qt::Vertical);
  splitter->addWidget(FPages);
  splitter->addWidget(BuildMessagePanel());
  // Height gained when the window grows goes mostly to the pages, three parts to one for the
  // messages.
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 1);
  splitter->setChildrenCollapsible(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(splitter);
  layout->addWidget(BuildExportStrips());

  // Esc closes the search panel from the editor or the search box; the editor would take the
  // key for itself otherwise.
  FEditor->installEventFilter(this);
  FSearchBox->installEventFilter(this);

  // Attached once the widgets exist, because the handlers use them without testing for null.
  Subscribe();
  // No flags is the state without a file: the editor read-only, the XML page in front and the
  // caption empty.
  AplicarEstado({});
}

TFXmlEditor::~TFXmlEditor() {
  // A running export is cancelled and awaited while the session it holds busy is still here.
  for (const auto& entry : FExportStrips) delete entry.second;
  // The handlers capture this, so none may stay attached once the widget is gone.
  Unsubscribe();
}

// Qt sends ShortcutOverride before the key press itself. Accepting it keeps Esc from being taken
// as a shortcut, and the KeyPress that follows closes the panel; closing on both would act twice
// on one key. With the panel hidden, Esc goes its usual way.
bool TFXmlEditor::eventFilter(QObject* watched, QEvent* event) {
  const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
  if (key && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && SearchPanelVisible()) {
    if (event->type() == QEvent::KeyPress) HabilitarPainelSearch(false);
    event->accept();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TFXmlEditor::BuildEditor() {
  FEditor = new QsciScintilla;
  QFont font(QStringLiteral("Liberation Mono"), 10);
  auto* lexer = new QsciLexerXML(FEditor);
  lexer->setDefaultFont(font);
  lexer->setFont(font);
  FEditor->setLexer(lexer);
  // The rest of the class counts on UTF-8 in the document: Text() hands its bytes out as they are,
  // and PaintSearchHits searches with a UTF-8 pattern.
  FEditor->setUtf8(true);
  FEditor->setMarginType(0, QsciScintilla::NumberMargin);
  FEditor->setMarginsFont(font);
  // Comes after setMarginsFont, since the margin's width is measured in that font.
  FitLineNumberMargin();
  connect(FEditor, &QsciScintilla::linesChanged, this, &TFXmlEditor::FitLineNumberMargin);
  FEditor->setCaretLineVisible(true);
  FEditor->setCaretLineBackgroundColor(QColor(255, 255, 225));
  // The line that a message or a fix went to stays marked while the message grid has the focus.
  FEditor->SendScintilla(QsciScintillaBase::SCI_SETCARETLINEVISIBLEALWAYS, 1);
  FEditor->setEdgeMode(QsciScintilla::EdgeNone);
  FEditor->setFolding(QsciScintilla::NoFoldStyle);
  FEditor->setAutoIndent(true);
  FEditor->setIndentationsUseTabs(false);
  FEditor->setTabWidth(2);
  // Lets the user put the caret beyond the end of a line with the keys or the mouse.
  FEditor->SendScintilla(QsciScintillaBase::SCI_SETVIRTUALSPACEOPTIONS,
                         QsciScintillaBase::SCVS_USERACCESSIBLE);
  FEditor->indicatorDefine(QsciScintilla::FullBoxIndicator, kSearchIndicator);
  FEditor->setIndicatorForegroundColor(QColor(255, 170, 120), kSearchIndicator);
  FEditor->SendScintilla(QsciScintillaBase::SCI_INDICSETALPHA, kSearchIndicator, 255);
  // The box is opaque, so it is drawn beneath the text; above it, it would hide the letters of the
  // hit.
  FEditor->SendScintilla(QsciScintillaBase::SCI_INDICSETUNDER, kSearchIndicator, 1);
  // The search keys belong to the window: the editor's own commands on them (Ctrl+L cuts the
  // line) would take them first.
  for (const QKeySequence& key : SearchKeys()) {
    const int combination = key[0].toCombined();
    if (QsciCommand* command = FEditor->standardCommands()->boundTo(combination)) {
      // A command can carry a combination as its main or its alternate key. Just the one that
      // matches is cleared, so the command stays reachable by its other key.
      if (command->key() == combination) command->setKey(0);
      if (command->alternateKey() == combination) command->setAlternateKey(0);
    }
  }
  // Turns the first edit of the user into the controller's modified state. Text set by the program
  // is held back by FSettingText, and text that arrives before the file counts as open by the
  // sfAberto test. The signal comes when the editor leaves its save point, not at each keystroke;
  // AplicarEstado sets that point again when the file is no longer modified.
  connect(FEditor, &QsciScintilla::modificationChanged, this, [this](bool modified) {
    if (modified && !FSettingText && FZelvanoController->FileStateFlags().Contains(sfAberto) &&
        !FZelvanoController->Modified()) {
      FZelvanoController->Modify();
    }
  });
  // This notification also comes on scrolling, which is what lets PaintSearchHits mark the visible
  // lines alone.
  connect(FEditor, &QsciScintilla::SCN_UPDATEUI, this, [this](int) { PaintSearchHits(); });
}

// Enter and the next button both search forwards. The box is read at the moment of the click or
// key, not when the buttons are built, and the panel stays hidden until HabilitarPainelSearch
// shows it.
QWidget* TFXmlEditor::BuildSearchPanel() {
  FSearchPanel = new QWidget;
  auto* layout = new QHBoxLayout(FSearchPanel);
  layout->setContentsMargins(6, 4, 6, 4);
  FSearchBox = new QLineEdit;
  FSearchBox->setFixedWidth(250);
  FSearchBox->setPlaceholderText(QStringLiteral("Localizar"));
  FSearchBox->setClearButtonEnabled(true);
  const auto button = [this](TIcon icon, const QString& hint, bool backwards) {
    auto* tool = new QToolButton;
    tool->setIcon(Icon(icon));
    tool->setToolTip(hint);
    tool->setAutoRaise(true);
    connect(tool, &QToolButton::clicked, this,
            [this, backwards] { Localizar(FSearchBox->text(), backwards); });
    return tool;
  };
  connect(FSearchBox, &QLineEdit::returnPressed, this,
          [this] { Localizar(FSearchBox->text(), false); });
  FSearchCountLabel = new QLabel;
  FSearchCountLabel->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
  layout->addWidget(FSearchBox);
  layout->addWidget(button(TIcon::LocalizarProximo, QStringLiteral("Localizar Próximo"), false));
  layout->addWidget(button(TIcon::LocalizarAnterior, QStringLiteral("Localizar Anterior"), true));
  layout->addSpacing(8);
  layout->addWidget(FSearchCountLabel);
  layout->addStretch();
  FSearchPanel->hide();
  return FSearchPanel;
}

QWidget* TFXmlEditor::BuildMessagePanel() {
  auto* panel = new QWidget;
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* caption = new QWidget;
  caption->setObjectName(QStringLiteral("captionMensagens"));
  caption->setStyleSheet(QStringLiteral(
      "#captionMensagens { background: palette(window); border-top: 1px solid palette(mid); }"));
  auto* captionLayout = new QHBoxLayout(caption);
  captionLayout->setContentsMargins(8, 2, 4, 2);
  auto* title = new QLabel(QStringLiteral("Mensagens"));
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  captionLayout->addWidget(title);
  FStaleNotice =
      new QLabel(QStringLiteral("O texto mudou durante a validação: mensagens desatualizadas"));
  FStaleNotice->setToolTip(
      QStringLiteral("As mensagens são do texto anterior. Clique em \"Executar Novo Teste\" "
                     "para validar o texto atual."));
  // The caption never widens the window: the notice is cut where the panel is narrow.
  FStaleNotice->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  FStaleNotice->setObjectName(QStringLiteral("lblMensagensDesatualizadas"));
  FStaleNotice->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
  FStaleNotice->hide();
  captionLayout->addSpacing(12);
  captionLayout->addWidget(FStaleNotice, 1);
  captionLayout->addStretch();
  // Capturing by reference works because this helper is called just inside the method; the action
  // itself is copied into the connection, so it outlives the call.
  const auto button = [&](TIcon icon, const QString& hint, bool enabled, auto action) {
    auto* tool = new QToolButton;
    tool->setIcon(Icon(icon));
    tool->setToolTip(hint);
    tool->setAutoRaise(true);
    tool->setEnabled(enabled);
    connect(tool, &QToolButton::clicked, this, action);
    captionLayout->addWidget(tool);
  };
  button(TIcon::ExportarTxt, QStringLiteral("Exportar Mensagens para TXT"), true,
         [this] { ExportarMensagensTXT(); });
  button(TIcon::Imprimir, QStringLiteral("Imprimir Mensagens"), true,
         [this] { ExportarMensagens(); });
  // The answer is read once, while the panel is built, so the services must already be able to
  // give it when the editor is created.
  button(TIcon::DesativarValidacao, QStringLiteral("Desativar Validação"),
         FServices.HasValidationSettings(), [this] { DesativarValidacaoSelecionada(); });
  button(TIcon::NovoTeste, QStringLiteral("Executar Novo Teste"), true,
         [this] { ExecutarNovoTeste(); });
  layout->addWidget(caption);

  FMessageView = new QTableView;
  FMessageView->setModel(&FMessages);
  // The view does not take ownership of a delegate, so both get the view as parent and go with it.
  FMessageView->setItemDelegateForColumn(TMessageModel::colMensagem,
                                         new TMessageTextDelegate(FMessageView));
  FMessageView->setItemDelegateForColumn(TMessageModel::colSolver,
                                         new TSolverButtonDelegate(FMessageView));
  FMessageView->horizontalHeader()->hide();
  FMessageView->verticalHeader()->hide();
  FMessageView->setShowGrid(false);
  FMessageView->setSelectionBehavior(QAbstractItemView::SelectRows);
  FMessageView->setSelectionMode(QAbstractItemView::SingleSelection);
  FMessageView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FMessageView->setFocusPolicy(Qt::StrongFocus);
  FMessageView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FMessageView->setWordWrap(true);
  FMessageView->setStyleSheet(
      QStringLiteral("QTableView { selection-background-color: #cde4f7; }"));
  // Sizing to contents could make a short row lower than 22 pixels; the minimum prevents that, and
  // the same number is the default height for lists too long to be measured.
  FMessageView->verticalHeader()->setMinimumSectionSize(22);
  FMessageView->verticalHeader()->setDefaultSectionSize(22);
  auto* header = FMessageView->horizontalHeader();
  header->setSectionResizeMode(TMessageModel::colTipo, QHeaderView::Fixed);
  header->resizeSection(TMessageModel::colTipo, 26);
  // The text column takes what the two fixed ones leave: with 600 pixels of width, 600 - 26 - 96 =
  // 478. That is why the view can do without a horizontal scroll bar and wraps the words instead.
  header->setSectionResizeMode(TMessageModel::colMensagem, QHeaderView::Stretch);
  header->setSectionResizeMode(TMessageModel::colSolver, QHeaderView::Fixed);
  header->resizeSection(TMessageModel::colSolver, 96);
  connect(FMessageView, &QTableView::clicked, this, [this](const QModelIndex& index) {
    if (index.column() == TMessageModel::colSolver) SolverClicked(index.row());
  });
  connect(FMessageView, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    if (const TMessageRow* row = FMessages.Row(index.row())) IrParaLinha(row->Line, row->LinePos);
  });
  // Must come after setModel, which gives the view a new selection model; a connection to the
  // earlier one would hear nothing. Rows count from 0, so row 0 of 12 reads "Mensagem 1 de 12",
  // and an empty grid clears the counter.
  connect(FMessageView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            FRecordCounter->setText(FMessages.rowCount() == 0 ? QString()
                                                              : QStringLiteral("Mensagem %1 de %2")
                                                                    .arg(current.row() + 1)
                                                                    .arg(FMessages.rowCount()));
          });
  layout->addWidget(FMessageView);

  FRecordCounter = new QLabel;
  FRecordCounter->setContentsMargins(8, 2, 8, 2);
  layout->addWidget(FRecordCounter);
  return panel;
}

// The tokens are kept for Unsubscribe. The handlers of the lossy save, the unwritten encoding and
// the change on disk take their arguments by plain reference because they answer through them,
// with SetCanSave.
void TFXmlEditor::Subscribe() {
  TValidatorEvents& events = FZelvanoController->Events();
  FStateChangeToken = events.OnStateChange().Attach(
      [this](const TStateChangeArgs& a) { ControllerStateChange(a); });
  FFileOpenToken =
      events.OnFileOpen().Attach([this](const TFileOpenArgs& a) { ControllerFileOpen(a); });
  FFileSaveToken = events.OnFileSave().Attach([](const TFileSaveArgs&) {});
  FFileCloseToken =
      events.OnFileClose().Attach([this](TFileCloseArgs& a) { ControllerFileClose(a); });
  FValidateToken =
      events.OnValidate().Attach([this](const TValidateArgs& a) { ControllerValidate(a); });
  FLossySaveToken =
      events.OnLossySave().Attach([this](TLossySaveArgs& a) { ControllerLossySave(a); });
  FUnwrittenEncodingToken = events.OnUnwrittenEncoding().Attach(
      [this](TUnwrittenEncodingArgs& a) { ControllerUnwrittenEncoding(a); });
  FChangedOnDiskToken = events.OnChangedOnDisk().Attach(
      [this](TChangedOnDiskArgs& a) { ControllerChangedOnDisk(a); });
}

// Runs from FecharJanela and again from the destructor, by which time the tokens are 0, so Detach
// has to accept a token of 0.
void TFXmlEditor::Unsubscribe() {
  TValidatorEvents& events = FZelvanoController->Events();
  events.OnStateChange().Detach(FStateChangeToken);
  events.OnFileOpen().Detach(FFileOpenToken);
  events.OnFileClose().Detach(FFileCloseToken);
  events.OnFileSave().Detach(FFileSaveToken);
  events.OnValidate().Detach(FValidateToken);
  events.OnLossySave().Detach(FLossySaveToken);
  events.OnUnwrittenEncoding().Detach(FUnwrittenEncodingToken);
  events.OnChangedOnDisk().Detach(FChangedOnDiskToken);
}

// Gives the document's UTF-8 bytes; the length is in bytes, not characters. Scintilla's pointer
// holds only until the document next changes, so callers get a copy they can keep across a dialog
// or another thread.
std::string TFXmlEditor::Text() const {
  const auto length =
      static_cast<std::size_t>(FEditor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
  // Copied from where the editor keeps it in one piece: a large text in one copy.
  const auto* text = reinterpret_cast<const char*>(
      FEditor->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
  return length == 0 ? std::string() : std::string(text, length);
}

void TFXmlEditor::SetEditorText(const std::string& text) {
  // Keeps the modificationChanged handler, which runs inside the replacement below, from taking it
  // for typing.
  FSettingText = true;
  // Scintilla ignores changes to a read-only document, and this text must also get in while
  // AplicarEstado keeps the editor closed to typing. The earlier setting is put back at the end.
  const bool readOnly = FEditor->isReadOnly();
  FEditor->setReadOnly(false);
  // With its length: a NUL inside the text is kept, where SCI_SETTEXT would stop at it.
  FEditor->SendScintilla(QsciScintillaBase::SCI_TARGETWHOLEDOCUMENT);
  FEditor->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET,
                         static_cast<unsigned long>(text.size()), text.data());
  FEditor->setReadOnly(readOnly);
  FSettingText = false;
}

void TFXmlEditor::SetText(const std::string& text) {
  SetEditorText(text);
}

// Forgets the undo history, so Ctrl+Z cannot bring back the text that was there before. SetText
// leaves the history, and its replacement can be undone.
void TFXmlEditor::SetTextAsNew(const std::string& text) {
  SetEditorText(text);
  FEditor->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
}

// The calls come in pairs: true keeps the messages aside and shows a placeholder, false brings
// them back. A false without a true before it would find the kept list empty and clear the grid.
void TFXmlEditor::ShowConverting(bool converting) {
  if (converting) {
    FMessagesBeforeConversion = FMessages.Messages();
    ExibirMensagemEmAndamento(TPlaceholder::Convertendo);
  } else {
    FMessages.SetMessages(std::exchange(FMessagesBeforeConversion, {}));
    AjustarLinhas();
  }
  AplicarEstado(FZelvanoController->FileStateFlags());
}

// The argument is not needed, as AplicarEstado asks the session itself whether it is busy; the
// session must have changed that answer before it calls here.
void TFXmlEditor::ShowWorking(bool) {
  AplicarEstado(FZelvanoController->FileStateFlags());
}

// No commands clear the status, one takes the singular sentence, and two or more are joined with
// commas in the plural one.
void TFXmlEditor::ShowWaitingCommands(const std::vector<std::string>& commands) {
  QStringList names;
  for (const std::string& command : commands) names << QString::fromStdString(command);
  FWaitingStatus =
      names.isEmpty() ? QString()
      : names.size() == 1
          ? QStringLiteral("Será executado ao fim da validação: %1.").arg(names.front())
          : QStringLiteral("Serão executados ao fim da validação: %1.")
                .arg(names.join(QStringLiteral(", ")));
  emit WaitingStatusChanged();
}

void TFXmlEditor::ShowGuide(int ordem) {
  if (GuiasTissVisible()) FGuiasTissPage->SetCurrentOrdem(ordem);
}

void TFXmlEditor::GoToLine(int line) {
  IrParaLinha(line);
}

void TFXmlEditor::Notify(const std::string& text, TNotice kind) {
  TDialogUtils::ShowMessage(QString::fromStdString(text),
                            kind == TNotice::Error ? TMsgDlgType::Error : TMsgDlgType::Information);
}

bool TFXmlEditor::Confirm(const std::string& title, const std::string& question) {
  return TDialogUtils::JanelaSimNao(QString::fromStdString(title), QString::fromStdString(question),
                                    bNao);
}

int TFXmlEditor::ChooseSolver(const std::vector<std::string>& descriptions) {
  QStringList texts;
  for (const std::string& description : descriptions) texts << QString::fromStdString(description);
  return TDialogUtils::Dialogs().ChooseSolver(this, texts);
}

// An empty string means that no version was chosen: the dialog was cancelled, or it was accepted
// with no item checked.
std::string TFXmlEditor::ChooseTargetVersion(
    const vexa::tiss::document::TConversionTargets& targets) {
  const auto list = [](const std::vector<std::string>& versions) {
    QStringList texts;
    for (const std::string& version : versions) texts << QString::fromStdString(version);
    return texts;
  };
  TFVersionConverterSelect select(QString::fromStdString(targets.Versao), list(targets.Next),
                                  list(targets.Previous), this);
  if (!TDialogUtils::Dialogs().Execute(select)) return {};
  return select.SelectedTargetVersion().toStdString();
}

std::optional<std::string> TFXmlEditor::ChooseRegimeAtendimento() {
  TFVersionConverterRegimeAtendimento regimeDialog(this);
  if (!TDialogUtils::Dialogs().Execute(regimeDialog)) return std::nullopt;
  return regimeDialog.RegimeAtendimento();
}

// Brings the widgets in line with the flags, the session's busy state and whether the file may be
// edited. Since only the flags come as an argument, it is also called when one of the other two
// may have changed, as after a fill or when a command starts or ends.
void TFXmlEditor::AplicarEstado(TFileStateFlags flags) {
  // Typing goes on while a validation runs (its result is then marked out of date); a
  // conversion or an export replaces or reads the text, which stays as it is meanwhile.
  const bool validando = flags.Contains(sfValidando);
  FEditor->setReadOnly(!flags.Contains(sfAberto) || FSession->Busy() || !Editable());
  // The guide commands are stricter than typing: they are also off during a validation.
  FGuiasTissPage->HabilitarComandos(flags.Contains(sfAberto) && !validando && !FSession->Busy() &&
                                    Editable());
  FMessages.SetSolversEnabled(Editable());
  // Makes the present text the editor's save point, so the next edit signals a modification again.
  if (!flags.Contains(sfModificado)) FEditor->setModified(false);
  if (flags.Empty()) {
    FPages->setCurrentIndex(0);
    EsconderGrades();
  } else if (validando) {
    FStaleNotice->hide();
    ExibirMensagemEmAndamento(TPlaceholder::Validando);
  }
  QString caption;
  if (flags.Contains(sfAberto)) {
    caption = BaseName(FZelvanoController->FileName());
    if (flags.Contains(sfModificado)) caption += QLatin1Char('*');
  }
  // The signal goes out just for a real change: the first edit turns "guia.xml" into "guia.xml*",
  // and further calls with the same flags stay silent.
  if (caption != FCaption) {
    FCaption = caption;
    emit CaptionChanged();
  }
}

void TFXmlEditor::ControllerStateChange(const TStateChangeArgs& args) {
  AplicarEstado(args.FileStateFlags());
}

// The text is not in the editor when this returns: the fill reports its end to FileTextLoaded, and
// only there does the session learn of the file. A fill held from before is replaced.
void TFXmlEditor::ControllerFileOpen(const TFileOpenArgs& args) {
  FFill =
      std::make_unique<TEditorFill>(*FEditor, args.SharedContent(), FExecutor,
                                    [this](std::shared_ptr<const std::string> text, bool exact) {
                                      FileTextLoaded(std::move(text), exact);
                                    });
}

void TFXmlEditor::FitLineNumberMargin() {
  // A digit more than the last line's number has: the margin pads the number on both sides.
  const auto digits = QString::number(std::max(FEditor->lines(), 1)).size();
  // The string is there to be measured: its width becomes the margin's. With 250 lines, 3 digits
  // plus 1 make 4, raised to the minimum of 6; with 1,234,567 lines, 7 plus 1 make 8. The minimum
  // keeps the margin from jumping while a small file grows.
  FEditor->setMarginWidth(0, QString(std::max<qsizetype>(digits + 1, 6), QLatin1Char('0')));
}

void TFXmlEditor::FileTextLoaded(std::shared_ptr<const std::string> text, bool exact) {
  FFill.reset();
  FTextLoaded = true;
  // The document was swapped in whole: no edit told the margin of its lines.
  FitLineNumberMargin();
  // A save writes what the editor holds: a file it cannot hold byte for byte is only shown, and
  // so is one in UTF-16 or UTF-32, which the program reads but does not write.
  FSession->FileOpened(std::move(text), exact);
  // Comes after FileOpened, because whether the text may be edited depends on what the session has
  // just been told.
  AplicarEstado(FZelvanoController->FileStateFlags());
  // At most one warning is shown: a file that the editor cannot hold exactly gets this one, even
  // if its encoding is not written either.
  if (!exact) {
    TDialogUtils::ShowMessage(
        QStringLiteral("O editor não consegue exibir o arquivo \"%1\" sem alterá-lo; ele foi "
                       "aberto somente para leitura.")
            .arg(BaseName(FZelvanoController->FileName())),
        TMsgDlgType::Warning);
  } else if (!FSession->Editable()) {
    TDialogUtils::ShowMessage(AvisoCodificacaoSomenteLeitura(), TMsgDlgType::Warning);
  }
}

// Both places are filled by a single arg call, so a file name that happens to contain "%2" is not
// taken for the place of the encoding.
QString TFXmlEditor::AvisoCodificacaoSomenteLeitura() const {
  const std::string_view encoding = vexa::xml::NameOf(FZelvanoController->TextReading().Wide).Name;
  return QStringLiteral(
             "O arquivo \"%1\" está na codificação %2, que o programa lê mas não grava; ele foi "
             "aberto somente para leitura.\n\nPara editá-lo, use \"Salvar como...\": o programa "
             "salva uma cópia em ISO-8859-1, a codificação que a ANS pede, e passa a editar a "
             "cópia.")
      .arg(BaseName(FZelvanoController->FileName()),
           QString::fromUtf8(encoding.data(), static_cast<qsizetype>(encoding.size())));
}

void TFXmlEditor::ControllerChangedOnDisk(TChangedOnDiskArgs& args) {
  // The order matters: the text is compared after the answer, since it is the open question that
  // gives it time to change. A "no" ends the test at once, without a second box.
  args.SetCanSave(TDialogUtils::JanelaSimNao(
                      QStringLiteral("Salvar"),
                      QStringLiteral("O arquivo \"%1\" foi alterado por outro programa depois de "
                                     "aberto.\n\nSubstituir pelo texto do editor?")
                          .arg(QString::fromStdString(args.FileName())),
                      bNao) &&
                  TextoEmGravacaoAtual());
}

// Tells whether the editor still holds the text that Salvar took, and shows a box when it does
// not. A null FTextoEmGravacao means that no save is in progress, and there is nothing to compare.
// A false reaches the controller as a refusal through SetCanSave.
bool TFXmlEditor::TextoEmGravacaoAtual() {
  // A question of the save ran the event loop: a command that waited may have changed the text
  // meanwhile, which the save would write as it was and mark saved.
  if (FTextoEmGravacao == nullptr || Text() == *FTextoEmGravacao) return true;
  TDialogUtils::ShowMessage(
      QStringLiteral("O texto do arquivo \"%1\" mudou enquanto a gravação era confirmada: o "
                     "arquivo não foi salvo.")
          .arg(BaseName(FZelvanoController->FileName())),
      TMsgDlgType::Information);
  return false;
}

// An empty name saves the file in place, any other name saves a copy. False means that nothing may
// be taken as saved, and ConfirmarSalvar then keeps the file open.
bool TFXmlEditor::Salvar(const std::string& fileName) {
  if (Loading()) return false;
  // This refusal also covers a copy under another name: the editor's text differs from the file,
  // so a copy would carry the difference along.
  if (!FSession->HoldsFileExactly()) {
    TDialogUtils::ShowMessage(
        QStringLiteral("O arquivo \"%1\" foi aberto somente para leitura e não pode ser salvo.")
            .arg(BaseName(FZelvanoController->FileName())),
        TMsgDlgType::Warning);
    return false;
  }
  // Only a copy under another name is written of a file in an encoding the program does not
  // write.
  if (fileName.empty() && !FSession->Editable()) {
    TDialogUtils::ShowMessage(AvisoCodificacaoSomenteLeitura(), TMsgDlgType::Warning);
    return false;
  }
  // Needed for the error message alone, which names the file that could not be written.
  const std::string target = fileName.empty() ? FZelvanoController->FileName() : fileName;
  const std::string text = Text();
  // The save's questions look at it once answered.
  FTextoEmGravacao = &text;
  // The pointer refers to a local string, so it is cleared on each way out, exceptions included; a
  // later question would otherwise compare against memory that is gone.
  const auto saved = qScopeGuard([this] { FTextoEmGravacao = nullptr; });
  try {
    return fileName.empty() ? FZelvanoController->Save(text)
                            : FZelvanoController->SaveAs(text, fileName);
  } catch (const vexa::platform::EFileError& e) {
    // The text and its modified mark stay: nothing was lost, the user may save elsewhere.
    TDialogUtils::ShowMessage(
        QStringLiteral("Não foi possível salvar o arquivo %1: %2")
            .arg(QString::fromStdString(target),
                 QString::fromStdString(vexa::platform::ReasonText(e.Reason()))),
        TMsgDlgType::Error);
    return false;
  }
}

void TFXmlEditor::ControllerFileClose(TFileCloseArgs&) {
  // A fill still held here belongs to the file that is closing.
  FFill.reset();
  if (FPages->currentIndex() == 0) {
    SetEditorText({});
    HabilitarPainelSearch(false);
  }
}

void TFXmlEditor::ControllerLossySave(TLossySaveArgs& args) {
  const QString file = BaseName(args.FileName());
  // Without a declared encoding, the box names the character, its line and Windows-1252 itself.
  // With one, the explanation comes from UncarriedReason, and the box adds how to avoid the loss.
  const QString text =
      args.DeclaredEncoding().empty()
          ? QStringLiteral(
                "O caractere \"%1\" (linha %2) do arquivo \"%3\" não existe na codificação do "
                "arquivo (Windows-1252) e seria gravado como \"?\".\n\nSalvar mesmo assim?")
                .arg(QString::fromStdString(args.Character()))
                .arg(args.Line())
                .arg(file)
          : QStringLiteral(
                "%1\n\nPara evitar isso, responda \"Não\", apague ou troque esse "
                "caractere no editor (por exemplo, por uma letra sem acento) e salve "
                "de novo.\n\nSalvar mesmo assim?")
                .arg(QString::fromStdString(
                    vexa::xml::UncarriedReason(args.Character(), args.Place(), args.Line(),
                                               args.DeclaredEncoding(), file.toStdString())));
  args.SetCanSave(TDialogUtils::JanelaSimNao(QStringLiteral("Salvar"), text, bNao) &&
                  TextoEmGravacaoAtual());
}

void TFXmlEditor::ControllerUnwrittenEncoding(TUnwrittenEncodingArgs& args) {
  const QString text =
      QStringLiteral(
          "A declaração do arquivo \"%1\" diz que ele está na codificação \"%2\", que o programa "
          "não grava: gravado assim, outros sistemas, como os das operadoras, o recusariam ou "
          "leriam nele outros caracteres que os do editor.\n\nSalvar o arquivo em ISO-8859-1, a "
          "codificação que a ANS pede, com a declaração trocada para encoding=\"ISO-8859-1\"? "
          "Um caractere que ela não tem é gravado como uma referência (&#...;).\n\nCom \"Não\", "
          "nada é gravado.")
          .arg(BaseName(args.FileName()), QString::fromStdString(args.DeclaredEncoding()));
  // A "yes" counts only while the editor still holds the text that the save began with.
  args.SetCanSave(TDialogUtils::JanelaSimNao(QStringLiteral("Salvar"), text, bNao) &&
                  TextoEmGravacaoAtual());
}

void TFXmlEditor::ControllerValidate(const TValidateArgs& args) {
  // False when the text has changed since this validation took it. The result is shown all the
  // same, but with the notice, and without moving the caret to the first message.
  const bool current = FSession->IsCurrent();
  FStaleNotice->setVisible(!current);
  // As in AplicarEstado, the XML page comes to the front before the guide pages are hidden; they
  // are then filled again from this result.
  FPages->setCurrentIndex(0);
  EsconderGrades();
  // A result without a parsed document leaves the information of the last one in place.
  if (args.ArquivoTiss()) FArquivoTissInformations = args.ArquivoTiss()->Informations();
  // The caret of a user typing on stays where it is.
  if (!args.ValidationMessages().empty()) ExibirMensagens(args.ValidationMessages(), current);
  PreencherGrades(args.ArquivoTiss());
  ConfigurarMenuFormularios();
}

void TFXmlEditor::ExibirMensagens(const TMessageList& messages, bool irParaPrimeira) {
  FMessages.SetMessages(messages);
  AjustarLinhas();
  // Null for an empty list, and then the caret stays where it is.
  const TMessageRow* first = FMessages.Row(0);
  if (irParaPrimeira && first != nullptr) IrParaLinha(first->Line, first->LinePos);
}

// Has to follow each change of the rows. Measuring the wrapped text of a very long list takes
// time, so 2000 rows are still measured and 2001 are not. Selecting the first row also brings the
// record counter up to date.
void TFXmlEditor::AjustarLinhas() {
  FMessageView->verticalHeader()->setSectionResizeMode(FMessages.rowCount() <= kRowsSizedToContents
                                                           ? QHeaderView::ResizeToContents
                                                           : QHeaderView::Fixed);
  FMessageView->selectRow(0);
}

void TFXmlEditor::ExibirMensagemEmAndamento(TPlaceholder kind) {
  FMessages.SetPlaceholder(PlaceholderRow(kind));
  AjustarLinhas();
}

void TFXmlEditor::IrParaLinha(int line, int column) {
  const int target = std::max(line, 1) - 1;
  // Columns count characters, as the editor's index within a line does; a column past the
  // line's end stays on the line.
  const auto lineStart = static_cast<unsigned long>(
      FEditor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, target));
  const long lineEnd = FEditor->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, target);
  const auto characters = static_cast<int>(
      FEditor->SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, lineStart, lineEnd));
  // Clamped to the line's length in characters, not bytes: on a line of 3 characters, column 10
  // puts the caret at index 3, its end.
  FEditor->setCursorPosition(target, std::clamp(column - 1, 0, characters));
  const auto onScreen =
      static_cast<int>(FEditor->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
  // Puts the line in the middle of the view: with 40 lines on screen and target 119, the first
  // visible line is 99. Near the start of the file the result would be negative, hence the 0.
  FEditor->setFirstVisibleLine(std::max(0, target - onScreen / 2));
}

void TFXmlEditor::ExecutarNovoTeste() {
  FSession->ExecutarNovoTeste();
}

void TFXmlEditor::FormatarXML() {
  FSession->FormatarXML();
}

void TFXmlEditor::ConverterVersao() {
  FSession->ConverterVersao();
}

void TFXmlEditor::SolverClicked(int row) {
  const TMessageRow* clicked = FMessages.Row(row);
  // A click on the column counts only if the row has a fix and AplicarEstado has left the fixes
  // enabled.
  if (clicked == nullptr || !clicked->HasSolvers || !FMessages.SolversEnabled()) return;
  FMessageView->selectRow(row);
  // The message goes by its identifier, not by its row, which another message may hold once the
  // grid has been filled again.
  FSession->ExecuteSolverLater(clicked->MsgId);
}

void TFXmlEditor::ExecuteSolver(const std::string& XmlMessageId) {
  FSession->ExecuteSolver(XmlMessageId);
}

// The grid row carries just an identifier, so the message is looked up in the session's list, and
// the rule's name comes from its IValidationMessage side. Nothing opens when no row is current,
// when the list has no such message, when it comes from no rule, or when it tells of ignored
// messages.
void TFXmlEditor::DesativarValidacaoSelecionada() {
  const TMessageRow* row = FMessages.Row(FMessageView->currentIndex().row());
  if (row == nullptr) return;
  const TMessageList& messages = FSession->Messages();
  const auto message = std::find_if(messages.begin(), messages.end(),
                                    [&](const auto& m) { return m->Id() == row->MsgId; });
  if (message == messages.end()) return;
  const auto ruleMessage = std::dynamic_pointer_cast<vexa::xml::IValidationMessage>(*message);
  if (!ruleMessage ||
      std::dynamic_pointer_cast<vexa::tiss::document::THasIgnoredMessages>(*message)) {
    return;
  }
  FServices.OpenValidationSettings(this, ruleMessage->Validation()->Name());
}

void TFXmlEditor::ExportarMensagensTXT() {
  // The messages shown when asked for, whatever the save dialog's event loop runs meanwhile.
  const std::string text = FSession->MensagensTXT();
  // With no messages there is nothing to export, and the user is not asked for a file name.
  if (text.empty()) return;
  const QFileInfo file(QString::fromStdString(FZelvanoController->FileName()));
  const QString target = TDialogUtils::Dialogs().SaveFileName(
      this, file.absolutePath(), QStringLiteral("Arquivo TXT (*.txt)"), QStringLiteral("txt"));
  if (!target.isEmpty()) FSession->ExportarMensagensTXT(text, target.toStdString());
}

bool TFXmlEditor::SearchPanelVisible() const {
  // Asked relative to this widget, so the panel counts as visible even while the whole window is
  // hidden. With a guide page in front the answer is false, as the page holding the panel is
  // hidden then. The cast is needed because Qt takes the ancestor as a non-const pointer.
  return FSearchPanel->isVisibleTo(const_cast<TFXmlEditor*>(this));
}

bool TFXmlEditor::MessagesStale() const {
  return FStaleNotice->isVisibleTo(const_cast<TFXmlEditor*>(this));
}

QString TFXmlEditor::SearchCountText() const {
  return FSearchCountLabel->text();
}

// Opening is ignored without an open file. The selection becomes the search text and is selected
// in the box, so Enter searches for it and typing replaces it. The XML page is brought forward
// because the panel lives on it. FLastTextSearch survives the closing, so the hits of the last
// search are marked again at once.
void TFXmlEditor::HabilitarPainelSearch(bool AHabilitar) {
  if (AHabilitar) {
    if (!FZelvanoController->FileStateFlags().Contains(sfAberto)) return;
    FSearchBox->setText(FEditor->hasSelectedText() ? FEditor->selectedText() : QString());
    FPages->setCurrentIndex(0);
    FSearchCountLabel->clear();
    FHighlighting = true;
    FSearchPanel->show();
    FSearchBox->setFocus();
    FSearchBox->selectAll();
  } else {
    // Cleared before the painting at the end, which then just removes the marks.
    FHighlighting = false;
    FSearchPanel->hide();
    FEditor->setFocus();
  }
  PaintSearchHits();
}

// Searches plain text, ignoring case, for parts of words too, and without wrapping: at the end of
// the file, or at its start when going backwards, it beeps instead of starting over.
void TFXmlEditor::Localizar(const QString& text, bool backwards) {
  if (text.isEmpty()) return;
  bool found = false;
  if (backwards) {
    int line = 0;
    int index = 0;
    int lineTo = 0;
    int indexTo = 0;
    // After a hit, the caret stands at its end, and a backward search from there would find the
    // same hit again; the start of the selection is used instead. Without a selection the line is
    // -1, and the caret's position serves.
    FEditor->getSelection(&line, &index, &lineTo, &indexTo);
    if (line < 0) FEditor->getCursorPosition(&line, &index);
    found = FEditor->findFirst(text, false, false, false, false, false, line, index);
  } else {
    found = FEditor->findFirst(text, false, false, false, false, true);
  }
  if (!found) {
    QApplication::beep();
    // Setting the caret to where it already is drops the selection, so the last hit does not pass
    // for a new one.
    int line = 0;
    int index = 0;
    FEditor->getCursorPosition(&line, &index);
    FEditor->setCursorPosition(line, index);
  }
  // Counting reads the whole text, so going from hit to hit with the same search text does it just
  // once. FLastTextSearch must be set before PaintSearchHits, which takes its pattern from there.
  if (text != FLastTextSearch) {
    FLastTextSearch = text;
    FSearchCount = ContarOcorrencias(text, QString::fromStdString(Text()));
  }
  FSearchCountLabel->setText(OccurrencesText(FSearchCount));
  PaintSearchHits();
}

void TFXmlEditor::PaintSearchHits() {
  const auto length = FEditor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  FEditor->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, kSearchIndicator);
  // The whole document is cleared, not just the screen, because marks painted before a scroll lie
  // outside the lines now visible.
  FEditor->SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0, length);
  if (!FHighlighting || FLastTextSearch.isEmpty()) return;
  // Only the lines on screen: a search in a large file paints a few hits, not all of them.
  const auto first = FEditor->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
  const auto onScreen = FEditor->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
  const auto start = FEditor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, first);
  auto end =
      FEditor->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, first + onScreen + 1);
  // If the line asked for gives an end before the start, the search runs to the end of the
  // document.
  if (end < start) end = length;
  const QByteArray pattern = FLastTextSearch.toUtf8();
  // No flags means that case is ignored and parts of words match, as in Localizar.
  FEditor->SendScintilla(QsciScintillaBase::SCI_SETSEARCHFLAGS, 0);
  for (auto from = start; from < end;) {
    // Set again on each turn, because a successful search shrinks the target to the hit.
    FEditor->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, from, end);
    const auto hit =
        FEditor->SendScintilla(QsciScintillaBase::SCI_SEARCHINTARGET,
                               static_cast<unsigned long>(pattern.size()), pattern.constData());
    if (hit < 0) break;
    const auto hitEnd = FEditor->SendScintilla(QsciScintillaBase::SCI_GETTARGETEND);
    FEditor->SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, hit, hitEnd - hit);
    // Goes on after the hit, in bytes: one at 100 that ends at 104 continues from 104. The hit + 1
    // makes sure of progress even if a hit were empty.
    from = std::max(hitEnd, hit + 1);
  }
}

// True means that the close may go on: nothing was modified, the save succeeded, or the user gave
// up the changes. A cancelled question and a failed or refused save both give false, so the text
// stays open.
bool TFXmlEditor::ConfirmarSalvar() {
  if (!FZelvanoController->FileStateFlags().Contains(sfModificado)) return true;
  const QString text =
      QStringLiteral("Salvar arquivo \"%1\"?").arg(BaseName(FZelvanoController->FileName()));
  switch (TDialogUtils::Dialogs().AskSave(QStringLiteral("Salvar"), text)) {
    case TSaveAnswer::Sim:
      return Salvar();
    case TSaveAnswer::Nao:
      return true;
    case TSaveAnswer::Cancelar:
      break;
  }
  return false;
}

// True when an export is running, and the user has then already been told. One box is enough
// however many run: it names the last one found among the strips, and the preview is asked only if
// none of those runs.
bool TFXmlEditor::AvisaExportacaoEmAndamento() {
  // The listing's exports and those of the preview shown in this window.
  std::optional<vexa::reports::render::TExportKind> running;
  for (const auto& [kind, strip] : FExportStrips) {
    if (strip->Running()) running = kind;
  }
  if (!running && FPreview) running = FPreview->RunningExport();
  if (!running) return false;
  // The file asked for would be lost without a word: the close waits for the user instead.
  QString caption = vexa::reports::ui::ExportCaption(*running);
  while (caption.endsWith(QLatin1Char('.'))) caption.chop(1);
  TDialogUtils::ShowMessage(
      QStringLiteral("%1: aguarde o fim da exportação, ou clique em \"Cancelar\" na barra da "
                     "exportação, para fechar o arquivo \"%2\".")
          .arg(caption, BaseName(FZelvanoController->FileName())),
      TMsgDlgType::Information);
  return true;
}

bool TFXmlEditor::PodeFechar() {
  // A file still being read has nothing to close yet.
  const TFileStateFlags flags = FZelvanoController->FileStateFlags();
  // The order decides what the user sees: without an open file, or during a validation, the test
  // ends before the export box can appear. A running command refuses without a message.
  return flags.Contains(sfAberto) && !flags.Contains(sfValidando) &&
         !AvisaExportacaoEmAndamento() && !FSession->CommandRunning();
}

bool TFXmlEditor::FecharJanela() {
  // The questions of the save run the event loop: a command that waited may have started inside
  // them (its rewrite validating, its export running), so the file is looked at again after them.
  if (!PodeFechar() || !ConfirmarSalvar() || !PodeFechar()) return false;
  // Closed while the handlers are still attached, so that ControllerFileClose and the state change
  // can reset the widgets.
  FZelvanoController->CloseFile();
  Unsubscribe();
  // The destructor calls Unsubscribe again; zeroed tokens keep it from detaching by numbers
  // already given up.
  FStateChangeToken = FFileOpenToken = FFileSaveToken = FFileCloseToken = FValidateToken =
      FLossySaveToken = FUnwrittenEncodingToken = FChangedOnDiskToken = 0;
  // Stays last: the owner may dispose of this widget in its callback, so no member may be used
  // after it.
  if (FOnFormCloseProc) FOnFormCloseProc(this);
  return true;
}

}  // namespace zelvano::ui
