#include "app/ui/XmlEditor.h"

#include <Qsci/qscilexerxml.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/settings/Config.h"
#include "app/ui/DialogUtils.h"
#include "app/ui/Icons.h"
#include "app/ui/NoRepaint.h"
#include "app/ui/Services.h"
#include "app/ui/VersionConverterRegimeAtendimento.h"
#include "app/ui/VersionConverterSelect.h"
#include "app/ui/grids/GuiasTissPage.h"
#include "platform/Files.h"
#include "platform/Windows1252.h"
#include "tiss/document/DocumentConversion.h"
#include "tiss/document/DocumentValidation.h"
#include "tiss/model/BindingInterfaces.h"
#include "xml/XmlUtils.h"

namespace zelvano::ui {

namespace {

constexpr int kSearchIndicator = 8;
// Up to this many rows, each row takes the height of its whole text.
constexpr int kRowsSizedToContents = 2000;

QString BaseName(const std::string& fileName) {
  return QFileInfo(QString::fromStdString(fileName)).fileName();
}

QString OccurrencesText(int count) {
  return count == 1 ? QStringLiteral("%1 ocorrência").arg(count)
                    : QStringLiteral("%1 ocorrências").arg(count);
}

// Occurrences without overlap, letter case ignored as the user's language folds it.
int ContarOcorrencias(const QString& SubText, const QString& Text) {
  if (SubText.isEmpty()) return 0;
  const QLocale locale;
  const QString sub = locale.toLower(SubText);
  const QString text = locale.toLower(Text);
  int count = 0;
  for (qsizetype at = text.indexOf(sub); at >= 0; at = text.indexOf(sub, at + sub.size())) {
    ++count;
  }
  return count;
}

}  // namespace

// A rule's finding is the same when the same rule reports it at the same source text (its
// reason may name values that the edit changed); any other message must read the same.
TFXmlEditor::TPendingFix TFXmlEditor::Finding(const vexa::xml::IXmlMessage& message) {
  const auto* ruleMessage = dynamic_cast<const vexa::xml::IValidationMessage*>(&message);
  if (ruleMessage != nullptr &&
      dynamic_cast<const vexa::tiss::document::THasIgnoredMessages*>(&message) == nullptr) {
    return {message.MsgType(), ruleMessage->Validation()->Name(), message.SrcText()};
  }
  return {message.MsgType(), message.Reason(), message.SrcText()};
}

TFXmlEditor::TFXmlEditor(IZelvanoControllerPtr AZelvanoController, IProgramServices& services,
                         TFormEventProc AOnFormCloseProc, QWidget* parent)
    : QWidget(parent),
      FZelvanoController(std::move(AZelvanoController)),
      FServices(services),
      FOnFormCloseProc(std::move(AOnFormCloseProc)) {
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
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 1);
  splitter->setChildrenCollapsible(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(splitter);

  auto* showSearch = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this);
  showSearch->setContext(Qt::WidgetWithChildrenShortcut);
  connect(showSearch, &QShortcut::activated, this, [this] { HabilitarPainelSearch(true); });
  // Esc closes the search panel from the editor or the search box; the editor would take the
  // key for itself otherwise.
  FEditor->installEventFilter(this);
  FSearchBox->installEventFilter(this);

  Subscribe();
  AplicarEstado({});
}

TFXmlEditor::~TFXmlEditor() {
  Unsubscribe();
}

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
  FEditor->setUtf8(true);
  FEditor->setMarginType(0, QsciScintilla::NumberMargin);
  FEditor->setMarginWidth(0, QStringLiteral("000000"));
  FEditor->setMarginsFont(font);
  FEditor->setCaretLineVisible(true);
  FEditor->setCaretLineBackgroundColor(QColor(255, 255, 225));
  FEditor->setEdgeMode(QsciScintilla::EdgeNone);
  FEditor->setFolding(QsciScintilla::NoFoldStyle);
  FEditor->setAutoIndent(true);
  FEditor->setIndentationsUseTabs(false);
  FEditor->setTabWidth(2);
  FEditor->SendScintilla(QsciScintillaBase::SCI_SETVIRTUALSPACEOPTIONS,
                         QsciScintillaBase::SCVS_USERACCESSIBLE);
  FEditor->indicatorDefine(QsciScintilla::FullBoxIndicator, kSearchIndicator);
  FEditor->setIndicatorForegroundColor(QColor(255, 170, 120), kSearchIndicator);
  FEditor->SendScintilla(QsciScintillaBase::SCI_INDICSETALPHA, kSearchIndicator, 255);
  FEditor->SendScintilla(QsciScintillaBase::SCI_INDICSETUNDER, kSearchIndicator, 1);
  connect(FEditor, &QsciScintilla::modificationChanged, this, [this](bool modified) {
    if (modified && !FSettingText && FZelvanoController->FileStateFlags().Contains(sfAberto) &&
        !FZelvanoController->Modified()) {
      FZelvanoController->Modify();
    }
  });
  connect(FEditor, &QsciScintilla::SCN_UPDATEUI, this, [this](int) { PaintSearchHits(); });
}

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
  captionLayout->addStretch();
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
  button(TIcon::DesativarValidacao, QStringLiteral("Desativar Validação"),
         FServices.HasValidationSettings(), [this] { DesativarValidacaoSelecionada(); });
  button(TIcon::NovoTeste, QStringLiteral("Executar Novo Teste"), true,
         [this] { ExecutarNovoTeste(); });
  layout->addWidget(caption);

  FMessageView = new QTableView;
  FMessageView->setModel(&FMessages);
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
  FMessageView->verticalHeader()->setMinimumSectionSize(22);
  FMessageView->verticalHeader()->setDefaultSectionSize(22);
  auto* header = FMessageView->horizontalHeader();
  header->setSectionResizeMode(TMessageModel::colTipo, QHeaderView::Fixed);
  header->resizeSection(TMessageModel::colTipo, 26);
  header->setSectionResizeMode(TMessageModel::colMensagem, QHeaderView::Stretch);
  header->setSectionResizeMode(TMessageModel::colSolver, QHeaderView::Fixed);
  header->resizeSection(TMessageModel::colSolver, 96);
  connect(FMessageView, &QTableView::clicked, this, [this](const QModelIndex& index) {
    if (index.column() == TMessageModel::colSolver) SolverClicked(index.row());
  });
  connect(FMessageView, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    if (const TMessageRow* row = FMessages.Row(index.row())) IrParaLinha(row->Line, row->LinePos);
  });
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
}

void TFXmlEditor::Unsubscribe() {
  TValidatorEvents& events = FZelvanoController->Events();
  events.OnStateChange().Detach(FStateChangeToken);
  events.OnFileOpen().Detach(FFileOpenToken);
  events.OnFileClose().Detach(FFileCloseToken);
  events.OnFileSave().Detach(FFileSaveToken);
  events.OnValidate().Detach(FValidateToken);
  events.OnLossySave().Detach(FLossySaveToken);
}

std::string TFXmlEditor::Text() const {
  const auto length =
      static_cast<std::size_t>(FEditor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
  std::string text(length + 1, '\0');
  FEditor->SendScintilla(QsciScintillaBase::SCI_GETTEXT, static_cast<unsigned long>(length + 1),
                         text.data());
  text.resize(length);
  return text;
}

void TFXmlEditor::SetText(const std::string& text) {
  FSettingText = true;
  const bool readOnly = FEditor->isReadOnly();
  FEditor->setReadOnly(false);
  FEditor->SendScintilla(QsciScintillaBase::SCI_SETTEXT, static_cast<unsigned long>(0),
                         text.c_str());
  FEditor->setReadOnly(readOnly);
  FSettingText = false;
}

void TFXmlEditor::AplicarEstado(TFileStateFlags flags) {
  // No text changes under a running validation, so its result always matches the editor.
  FEditor->setReadOnly(!flags.Contains(sfAberto) || flags.Contains(sfValidando));
  FGuiasTissPage->HabilitarComandos(flags.Contains(sfAberto) && !flags.Contains(sfValidando));
  if (!flags.Contains(sfModificado)) FEditor->setModified(false);
  if (flags.Empty()) {
    FPages->setCurrentIndex(0);
    EsconderGrades();
  } else if (flags.Contains(sfValidando)) {
    ExibirMensagemValidando();
  }
  QString caption;
  if (flags.Contains(sfAberto)) {
    caption = BaseName(FZelvanoController->FileName());
    if (flags.Contains(sfModificado)) caption += QLatin1Char('*');
  }
  if (caption != FCaption) {
    FCaption = caption;
    emit CaptionChanged();
  }
}

void TFXmlEditor::ControllerStateChange(const TStateChangeArgs& args) {
  AplicarEstado(args.FileStateFlags());
  if (args.FileStateFlags().Contains(sfValidando)) {
    FElapsedTime = static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch());
  }
}

void TFXmlEditor::ControllerFileOpen(const TFileOpenArgs& args) {
  SetText(args.Content());
  FEditor->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
  FEditor->setModified(false);
  if (FEditor->lines() > 3) return;
  // A file of three lines or fewer opens pretty-printed; one that is not well formed stays as
  // it is (its validation will say why).
  std::string indented;
  try {
    indented = vexa::xml::TXmlUtils::IndentXML(args.Content());
  } catch (const std::exception&) {
    return;
  }
  SetText(indented);
  FZelvanoController->Modify();
  FServices.LogFormatarXML(true);
}

void TFXmlEditor::ControllerFileClose(TFileCloseArgs&) {
  if (FPages->currentIndex() == 0) {
    SetText({});
    HabilitarPainelSearch(false);
  }
}

void TFXmlEditor::ControllerLossySave(TLossySaveArgs& args) {
  const QString text = QStringLiteral(
                           "O caractere \"%1\" (linha %2) não existe na codificação do arquivo "
                           "(Windows-1252) e seria gravado como \"?\".\n\nSalvar mesmo assim?")
                           .arg(QString::fromStdString(args.Character()))
                           .arg(args.Line());
  args.SetCanSave(TDialogUtils::JanelaSimNao(QStringLiteral("Salvar"), text, bNao));
}

void TFXmlEditor::ControllerValidate(const TValidateArgs& args) {
  FPages->setCurrentIndex(0);
  EsconderGrades();
  FArquivoTiss = args.ArquivoTiss();
  FValidation = args.Validation();
  FValidatedXml = args.Xml();
  if (FArquivoTiss) {
    FArquivoTissInformations = FArquivoTiss->Informations();
    FElapsedTime = static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch()) - FElapsedTime;
    FServices.RecordValidation(FArquivoTiss, FZelvanoController->FileName(), FElapsedTime);
  }
  if (!args.ValidationMessages().empty()) ExibirMensagens(args.ValidationMessages());
  PreencherGrades(FArquivoTiss);
  RunPendingGuideCommand();
  ConfigurarMenuFormularios();
  RunPendingReport();
  if (!FPendingFix) return;
  const TPendingFix pending = *FPendingFix;
  FPendingFix.reset();
  const auto same = std::find_if(
      FValidationMessages.begin(), FValidationMessages.end(), [&](const auto& message) {
        return !message->Solvers().empty() && Finding(*message) == pending;
      });
  // Queued: the fix runs after every listener of this result has seen it.
  if (same != FValidationMessages.end()) {
    QTimer::singleShot(0, this, [this, message = *same] { ApplySolverOf(message); });
  }
}

void TFXmlEditor::ExibirMensagens(const TMessageList& messages) {
  FValidationMessages = messages;
  MostrarLinhas(MessageRows(messages));
  if (const TMessageRow* first = FMessages.Row(0)) IrParaLinha(first->Line, first->LinePos);
}

void TFXmlEditor::MostrarLinhas(std::vector<TMessageRow> rows) {
  FMessages.SetRows(std::move(rows));
  FMessageView->verticalHeader()->setSectionResizeMode(FMessages.rowCount() <= kRowsSizedToContents
                                                           ? QHeaderView::ResizeToContents
                                                           : QHeaderView::Fixed);
  FMessageView->selectRow(0);
}

void TFXmlEditor::ExibirMensagemValidando() {
  MostrarLinhas({PlaceholderRow(TPlaceholder::Validando)});
}

void TFXmlEditor::ExibirMensagemConvertendo() {
  MostrarLinhas({PlaceholderRow(TPlaceholder::Convertendo)});
  // The row is painted before the conversion holds the UI thread.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFXmlEditor::IrParaLinha(int line, int column) {
  const int target = std::max(line, 1) - 1;
  // Columns count characters; the editor counts bytes of its UTF-8 line.
  const QString lineText = FEditor->text(target);
  const int index = static_cast<int>(lineText.left(std::max(column, 1) - 1).toUtf8().size());
  FEditor->setCursorPosition(target, column > 0 ? index : 0);
  const auto onScreen =
      static_cast<int>(FEditor->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
  FEditor->setFirstVisibleLine(std::max(0, target - onScreen / 2));
}

const vexa::xml::IXmlMessagePtr* TFXmlEditor::FindMessage(const std::string& id) const {
  const auto found = std::find_if(FValidationMessages.begin(), FValidationMessages.end(),
                                  [&](const auto& message) { return message->Id() == id; });
  return found != FValidationMessages.end() ? &*found : nullptr;
}

void TFXmlEditor::ValidateEditorText() {
  FValidationMessages.clear();
  FArquivoTiss = nullptr;
  FValidation = nullptr;
  FZelvanoController->Validate(Text(), TConfig::GetEnabledValidations());
}

void TFXmlEditor::ExecutarNovoTeste() {
  const TFileStateFlags flags = FZelvanoController->FileStateFlags();
  if (!flags.Contains(sfAberto) || flags.Contains(sfValidando)) return;
  ValidateEditorText();
}

void TFXmlEditor::FormatarXML() {
  const TFileStateFlags flags = FZelvanoController->FileStateFlags();
  if (!flags.Contains(sfAberto) || flags.Contains(sfValidando)) return;
  const std::string indented = vexa::xml::TXmlUtils::IndentXML(Text());
  SetText(indented);
  FZelvanoController->Modify();
  FServices.LogFormatarXML(false);
  ValidateEditorText();
}

void TFXmlEditor::ConverterVersao() {
  const TFileStateFlags flags = FZelvanoController->FileStateFlags();
  if (!flags.Contains(sfAberto) || flags.Contains(sfValidando) || !FArquivoTiss) return;
  // The text in the editor is what gets converted, edited since the last validation or not: the
  // versions offered and the regime question follow it.
  const std::string text = Text();
  const auto failed = [](const std::exception& e) {
    TDialogUtils::ShowMessage(
        QStringLiteral("Conversão não realizada.\n\n%1").arg(QString::fromUtf8(e.what())),
        TMsgDlgType::Error);
  };
  vexa::tiss::document::TConversionTargets targets;
  try {
    targets = vexa::tiss::document::ConversionTargets(text);
  } catch (const std::exception& e) {
    failed(e);
    return;
  }
  if (targets.Next.empty() && targets.Previous.empty()) {
    FServices.LogConversaoNaoSuportada(targets.TipoTransacao, targets.Versao);
    TDialogUtils::ShowMessage(
        QStringLiteral("Não há conversões disponíveis na versão %1 para esse tipo de transação.")
            .arg(QString::fromStdString(targets.Versao)),
        TMsgDlgType::Information);
    return;
  }
  const auto list = [](const std::vector<std::string>& versions) {
    QStringList texts;
    for (const std::string& version : versions) texts << QString::fromStdString(version);
    return texts;
  };
  std::string target;
  {
    TFVersionConverterSelect select(QString::fromStdString(targets.Versao), list(targets.Next),
                                    list(targets.Previous), this);
    if (!TDialogUtils::Dialogs().Execute(select)) return;
    target = select.SelectedTargetVersion().toStdString();
  }
  if (target.empty()) return;
  std::optional<std::string> regime;
  if (vexa::tiss::document::AsksRegimeAtendimento(text, target)) {
    TFVersionConverterRegimeAtendimento regimeDialog(this);
    if (!TDialogUtils::Dialogs().Execute(regimeDialog)) {
      TDialogUtils::ShowMessage(QStringLiteral("Conversão não realizada."), TMsgDlgType::Error);
      return;
    }
    regime = regimeDialog.RegimeAtendimento();
  }
  std::vector<TMessageRow> shown = FMessages.Rows();
  ExibirMensagemConvertendo();
  std::string converted;
  try {
    converted = vexa::tiss::document::ConvertText(text, target, regime);
  } catch (const std::exception& e) {
    MostrarLinhas(std::move(shown));
    failed(e);
    return;
  }
  SetText(converted);
  FZelvanoController->Modify();
  FServices.LogConverterVersao(targets.TipoTransacao, targets.Versao, target);
  ValidateEditorText();
}

void TFXmlEditor::SolverClicked(int row) {
  if (FExecutingSolver || FMessages.Row(row) == nullptr || !FMessages.Row(row)->HasSolvers) {
    return;
  }
  FExecutingSolver = true;
  FMessageView->selectRow(row);
  QTimer::singleShot(0, this, [this] {
    struct TClear {
      bool& Flag;
      ~TClear() { Flag = false; }
    } clear{FExecutingSolver};
    if (const TMessageRow* current = FMessages.Row(FMessageView->currentIndex().row())) {
      ExecuteSolver(current->MsgId);
    }
  });
}

void TFXmlEditor::ExecuteSolver(const std::string& XmlMessageId) {
  const TFileStateFlags flags = FZelvanoController->FileStateFlags();
  if (!flags.Contains(sfAberto) || flags.Contains(sfValidando)) return;
  const vexa::xml::IXmlMessagePtr* message = FindMessage(XmlMessageId);
  if (message == nullptr || (*message)->Solvers().empty()) return;
  if (Text() != FValidatedXml) {
    // The fixes belong to the text that was validated: check the edited text first.
    FPendingFix = Finding(**message);
    ValidateEditorText();
    return;
  }
  ApplySolverOf(*message);
}

void TFXmlEditor::ApplySolverOf(const vexa::xml::IXmlMessagePtr& message) {
  if (!FValidation) return;
  const auto& solvers = message->Solvers();
  vexa::xml::ISolverPtr solver;
  if (solvers.size() == 1) {
    solver = solvers.front();
  } else if (solvers.size() > 1) {
    QStringList descriptions;
    for (const auto& candidate : solvers) {
      descriptions << QString::fromStdString(candidate->Description());
    }
    const int chosen = TDialogUtils::Dialogs().ChooseSolver(this, descriptions);
    if (chosen >= 0 && chosen < static_cast<int>(solvers.size())) {
      solver = solvers[static_cast<std::size_t>(chosen)];
    }
  }
  if (!solver) return;
  FServices.LogSolverAction(*solver);
  if (!FZelvanoController->FileStateFlags().Contains(sfAberto)) return;
  const int line = message->Line();
  {
    TNoRepaint editor(FEditor);
    TNoRepaint grid(FMessageView);
    const std::string fixed = vexa::tiss::document::ApplyFix(*FValidation, *solver);
    SetText(fixed);
    FZelvanoController->Modify();
    ValidateEditorText();
    IrParaLinha(line);
  }
  if (const TMessageRow* current = FMessages.Row(FMessageView->currentIndex().row())) {
    if (current->MsgType != kPlaceholderType) IrParaLinha(current->Line, current->LinePos);
  }
}

void TFXmlEditor::DesativarValidacaoSelecionada() {
  const TMessageRow* row = FMessages.Row(FMessageView->currentIndex().row());
  if (row == nullptr) return;
  const vexa::xml::IXmlMessagePtr* message = FindMessage(row->MsgId);
  if (message == nullptr) return;
  const auto ruleMessage = std::dynamic_pointer_cast<vexa::xml::IValidationMessage>(*message);
  if (!ruleMessage ||
      std::dynamic_pointer_cast<vexa::tiss::document::THasIgnoredMessages>(*message)) {
    return;
  }
  FServices.OpenValidationSettings(this, ruleMessage->Validation()->Name());
}

void TFXmlEditor::ExportarMensagensTXT() {
  if (!FZelvanoController->FileStateFlags().Contains(sfAberto) || FMessages.rowCount() == 0) {
    return;
  }
  const QFileInfo file(QString::fromStdString(FZelvanoController->FileName()));
  const QString target = TDialogUtils::Dialogs().SaveFileName(
      this, file.absolutePath(), QStringLiteral("Arquivo TXT (*.txt)"), QStringLiteral("txt"));
  if (target.isEmpty()) return;
  const std::string text = MensagensTxt(file.fileName().toStdString(),
                                        FZelvanoController->VersaoTiss(), FMessages.Rows());
  vexa::platform::WriteFileSafely(target.toStdString(),
                                  vexa::platform::windows1252::FromUtf8(text));
}

bool TFXmlEditor::SearchPanelVisible() const {
  return FSearchPanel->isVisibleTo(const_cast<TFXmlEditor*>(this));
}

QString TFXmlEditor::SearchCountText() const {
  return FSearchCountLabel->text();
}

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
    FHighlighting = false;
    FSearchPanel->hide();
    FEditor->setFocus();
  }
  PaintSearchHits();
}

void TFXmlEditor::Localizar(const QString& text, bool backwards) {
  if (text.isEmpty()) return;
  bool found = false;
  if (backwards) {
    int line = 0;
    int index = 0;
    int lineTo = 0;
    int indexTo = 0;
    FEditor->getSelection(&line, &index, &lineTo, &indexTo);
    if (line < 0) FEditor->getCursorPosition(&line, &index);
    found = FEditor->findFirst(text, false, false, false, false, false, line, index);
  } else {
    found = FEditor->findFirst(text, false, false, false, false, true);
  }
  if (!found) {
    QApplication::beep();
    int line = 0;
    int index = 0;
    FEditor->getCursorPosition(&line, &index);
    FEditor->setCursorPosition(line, index);
  }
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
  FEditor->SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0, length);
  if (!FHighlighting || FLastTextSearch.isEmpty()) return;
  // Only the lines on screen: a search in a large file paints a few hits, not all of them.
  const auto first = FEditor->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
  const auto onScreen = FEditor->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
  const auto start = FEditor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, first);
  auto end =
      FEditor->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, first + onScreen + 1);
  if (end < start) end = length;
  const QByteArray pattern = FLastTextSearch.toUtf8();
  FEditor->SendScintilla(QsciScintillaBase::SCI_SETSEARCHFLAGS, 0);
  for (auto from = start; from < end;) {
    FEditor->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, from, end);
    const auto hit =
        FEditor->SendScintilla(QsciScintillaBase::SCI_SEARCHINTARGET,
                               static_cast<unsigned long>(pattern.size()), pattern.constData());
    if (hit < 0) break;
    const auto hitEnd = FEditor->SendScintilla(QsciScintillaBase::SCI_GETTARGETEND);
    FEditor->SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, hit, hitEnd - hit);
    from = std::max(hitEnd, hit + 1);
  }
}

bool TFXmlEditor::ConfirmarSalvar() {
  if (!FZelvanoController->FileStateFlags().Contains(sfModificado)) return true;
  const QString text =
      QStringLiteral("Salvar arquivo \"%1\"?").arg(BaseName(FZelvanoController->FileName()));
  switch (TDialogUtils::Dialogs().AskSave(QStringLiteral("Salvar"), text)) {
    case TSaveAnswer::Sim:
      return FZelvanoController->Save(Text());
    case TSaveAnswer::Nao:
      return true;
    case TSaveAnswer::Cancelar:
      break;
  }
  return false;
}

bool TFXmlEditor::FecharJanela() {
  if (FZelvanoController->FileStateFlags().Contains(sfValidando) || !ConfirmarSalvar()) {
    return false;
  }
  FZelvanoController->CloseFile();
  Unsubscribe();
  FStateChangeToken = FFileOpenToken = FFileSaveToken = FFileCloseToken = FValidateToken =
      FLossySaveToken = 0;
  if (FOnFormCloseProc) FOnFormCloseProc(this);
  return true;
}

}  // namespace zelvano::ui
