/*
 * Builds the main window for opening, validating, saving and closing TISS XML documents, one
 * editor tab per file. Paths from the dialog, the landing page or a drop end in AbrirArquivos,
 * which opens them through AbrirArquivo and then validates what is ready. FControllers is the
 * registry by file name, and FControllerComponents ties a controller to its editor, gallery item,
 * status and event tokens; the two must change in a fixed order, because the registry's observer
 * attaches and detaches listeners through that map. Controller events then drive the gallery
 * icons, the inspector and the enabled commands. Start-up has two halves: FormCreate runs in the
 * constructor and FormShow at the first show, with failures gathered as notices.
 */
#include "app/ui/Principal.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <exception>
#include <functional>

#include "app/services/inbox/Inbox.h"
#include "app/services/web/WebSettings.h"
#include "app/settings/Config.h"
#include "app/ui/DialogUtils.h"
#include "app/ui/Icons.h"
#include "app/ui/ProxySettingsDialog.h"
#include "app/ui/Services.h"
#include "app/ui/XmlEditor.h"
#include "app/util/ProgramVersion.h"
#include "app/util/TextoDoErro.h"
#include "app/zelvano/Controller.h"
#include "platform/DataFolders.h"
#include "platform/Funcoes.h"
#include "platform/qt/QtExecutor.h"
#include "tiss/schemas/SchemaArchive.h"

namespace zelvano::ui {

namespace {

constexpr const char* kCaption = "Zelvano TISS";
// The window's size when the screen has room for it.
constexpr QSize kPrimeiroTamanho(1280, 800);
// Of the screen's free area, what the window may take at first: the rest is for the frame that
// the desktop draws around it.
constexpr double kParteDaTela = 0.92;

// Runs one start-up step; its failure becomes a notice for the user and the next step runs.
void RunStep(const char* what, const std::function<void()>& step, QStringList& notices) {
  // Only std::exception is turned into a notice; anything else thrown by a step leaves this
  // function and stops the start-up.
  try {
    step();
  } catch (const std::exception& e) {
    notices << QStringLiteral("%1: %2").arg(QString::fromUtf8(what),
                                            QString::fromStdString(TextoDoErro(e)));
  }
}

QString Shown(const std::string& text) {
  return QString::fromStdString(text);
}

// "home » ana » lotes" for /home/ana/lotes/x.xml.
QString FolderDescription(const QString& path) {
  // The leading separator of an absolute path would give an empty first part, which SkipEmptyParts
  // drops, so the result does not start with " » ". The file name is already gone, since
  // absolutePath() returns the folder.
  QStringList parts = QDir::toNativeSeparators(QFileInfo(path).absolutePath())
                          .split(QDir::separator(), Qt::SkipEmptyParts);
  return parts.join(QStringLiteral(" » "));
}

// Maps a validation result to the status number that picks the gallery icon, testing the gravest
// kind first so that one bad message outweighs milder ones. With two warnings and one error the
// result is 2, not 4; with no message of these three kinds it is 1. Status 0 is not given here: it
// marks a file just opened or being validated. The numbers are not in order of gravity, so they
// must not be compared by size.
int StatusOfResult(const TValidateArgs& args) {
  if (!args.ValidXml()) return 3;
  const auto has = [&](vexa::xml::TMessageType type) {
    return std::any_of(args.ValidationMessages().begin(), args.ValidationMessages().end(),
                       [&](const auto& message) { return message->MsgType() == type; });
  };
  if (has(vexa::xml::mtFatal)) return 3;
  if (has(vexa::xml::mtError)) return 2;
  if (has(vexa::xml::mtWarning)) return 4;
  return 1;
}

}  // namespace

// A null service, executor or validation function is replaced by a default, so the members can be
// used without null tests. The build order matters: the menus and the toolbar add actions that
// BuildActions creates, and BuildDocks adds entries to the Visualizar menu that BuildMenus
// creates. FormCreate comes last, when the widgets and the registry's observer are in place.
TFPrincipal::TFPrincipal(std::shared_ptr<IProgramServices> services,
                         vexa::platform::IExecutorPtr executor, TValidationRoad road,
                         QWidget* parent)
    : QMainWindow(parent),
      FServices(services ? std::move(services) : std::make_shared<IProgramServices>()),
      FExecutor(executor ? std::move(executor)
                         : std::make_shared<vexa::platform::qt::TQtExecutor>()),
      FRoad(road ? std::move(road) : vexa::tiss::document::ValidateSharedText) {
  setWindowIcon(Icon(TIcon::AbrirArquivos));
  // On the screen's free area, centred: a screen smaller than the window would leave its edges
  // off screen.
  const QRect area = screen()->availableGeometry();
  // The limit applies to width and height separately. A free area of 1920x1080 allows 1766x994, so
  // the window gets its full 1280x800; an area of 1366x768 allows 1257x707, and the window takes
  // that size.
  setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                  kPrimeiroTamanho.boundedTo(area.size() * kParteDaTela), area));
  BuildActions();
  BuildMenus();
  BuildToolBar();
  BuildDocks();

  FTabs = new QTabWidget;
  FTabs->setDocumentMode(true);
  FTabs->setTabsClosable(true);
  FTabs->setMovable(true);
  // QTabWidget only reports the click on a tab's close button and leaves the tab in place. The
  // editor decides through FecharJanela, which may refuse; the tab itself goes later, in
  // XmlEditorFormClose.
  connect(FTabs, &QTabWidget::tabCloseRequested, this, [this](int index) {
    if (auto* editor = qobject_cast<TFXmlEditor*>(FTabs->widget(index))) editor->FecharJanela();
  });
  // Also fires when the last tab goes, with no current editor: then the activation is skipped,
  // while the title and the status bar still fall back to their empty state.
  connect(FTabs, &QTabWidget::currentChanged, this, [this](int) {
    if (TFXmlEditor* editor = EditorAtivo()) XmlEditorActivate(editor);
    AtualizarTitulo();
    MostrarComandosEmEspera();
  });
  // The landing page must be added first: eventFilter, Forget and XmlEditorFormClose recognise it
  // or return to it by index 0.
  FCentral = new QStackedWidget;
  FCentral->addWidget(BuildLanding());
  FCentral->addWidget(FTabs);
  setCentralWidget(FCentral);

  auto* versao = new QLabel(QStringLiteral("Versão: %1").arg(QString::fromLatin1(kVersaoSistema)));
  versao->setContentsMargins(6, 0, 6, 0);
  statusBar()->addPermanentWidget(versao);
  AdicionarPainelSite();

  // From here on, each change the registry reports reaches ControllersChanged, which shows or
  // hides the panels and attaches or detaches the listeners. The returned handle is kept so that
  // the destructor can take the observer off.
  FControllersProc = FControllers.AtachObserver(
      [this](TControllerOperation operation, const IZelvanoControllerPtr& controller) {
        ControllersChanged(operation, controller);
      });
  FormCreate();
}

// Takes the window apart in the reverse sense of its use: first the signals and the observer that
// would call back into it, then the editors, then the map that points to them.
TFPrincipal::~TFPrincipal() {
  setAcceptDrops(false);
  // The panels hide as they are destroyed, after the record of the closed ones has gone.
  for (QDockWidget* dock : {FDockArquivos, FDockTiss}) dock->toggleViewAction()->disconnect(this);
  FControllers.DetachObserver(FControllersProc);
  // Document windows go before the registry that their controllers are in.
  for (auto& [controller, components] : FControllerComponents) delete components.FEditor;
  FControllerComponents.clear();
  // The inbox was given callbacks that hold a plain pointer to this window, and the services are
  // shared and may outlive it, so the inbox has to stop before the window is gone.
  FServices->StopInbox();
}

void TFPrincipal::BuildActions() {
  // The window is the parent of the created action and so owns it. It is also the context of the
  // connection, which ends with the window.
  const auto action = [this](TIcon icon, const QString& text, auto slot) {
    auto* created = new QAction(Icon(icon), text, this);
    connect(created, &QAction::triggered, this, slot);
    return created;
  };
  FAbrir = action(TIcon::Abrir, QStringLiteral("Abrir..."), [this] { AbrirDialogo(); });
  FAbrir->setShortcut(QKeySequence::Open);
  FSalvar = action(TIcon::Salvar, QStringLiteral("Salvar"), [this] { SalvarAtual(); });
  FSalvar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  FSalvarComo =
      action(TIcon::SalvarComo, QStringLiteral("Salvar como..."), [this] { SalvarComo(); });
  FSalvarTodos =
      action(TIcon::SalvarTodos, QStringLiteral("Salvar todos"), [this] { SalvarTodos(); });
  // Goes through FecharJanela like the tab's close button, so both ways of closing obey the same
  // refusal.
  FFechar = action(TIcon::Fechar, QStringLiteral("Fechar"), [this] {
    if (TFXmlEditor* editor = EditorAtivo()) editor->FecharJanela();
  });
  FFecharTodos =
      action(TIcon::FecharTodos, QStringLiteral("Fechar todos"), [this] { FecharTodos(); });
  FSair = action(TIcon::Sair, QStringLiteral("Sair"), [this] { close(); });
  FLocalizar = action(TIcon::Localizar, QStringLiteral("Localizar..."), [this] {
    if (TFXmlEditor* editor = EditorAtivo()) editor->HabilitarPainelSearch(true);
  });
  FLocalizar->setShortcuts(SearchKeys());
  FValidar =
      action(TIcon::Validar, QStringLiteral("Validar XML"), [this] { ValidarArquivoAtual(); });
  FFormatar = action(TIcon::Formatar, QStringLiteral("Formatar XML"), [this] {
    if (TFXmlEditor* editor = EditorAtivo()) editor->FormatarXML();
  });
  // Created without text on purpose: AtualizarContadorMensagens writes the unread counter there,
  // and the tooltip carries the name.
  FMensagens = action(TIcon::Mensagens, QString(), [this] { AbrirMensagens(); });
  FMensagens->setObjectName(QStringLiteral("tbtMensagens"));
  FMensagens->setToolTip(QStringLiteral("Mensagens"));
  FVerificarAtualizacoes =
      action(TIcon::Atualizacoes, QStringLiteral("Verificar se há atualizações..."),
             [this] { FServices->VerificarAtualizacoes(this); });
  FVerificarAtualizacoes->setObjectName(QStringLiteral("verifiquesehatualizaes1"));

  FConverterVersao = action(TIcon::ConverterVersao, QStringLiteral("Converter Versão"), [this] {
    if (TFXmlEditor* editor = EditorAtivo()) editor->ConverterVersao();
  });
  FConverterVersao->setObjectName(QStringLiteral("tbtConverterVersao"));

  // Shown only with a balloon; where the desktop has no tray, the counter alone tells.
  FTrayIconNovaMensagem = new QSystemTrayIcon(Icon(TIcon::Mensagens), this);
  FTrayIconNovaMensagem->setObjectName(QStringLiteral("TrayIconNovaMensagem"));
  // A click on the balloon puts the tray icon away again and leads to the same message window as
  // the toolbar button.
  connect(FTrayIconNovaMensagem, &QSystemTrayIcon::messageClicked, this, [this] {
    FTrayIconNovaMensagem->hide();
    AbrirMensagens();
  });
}

// Lays out the menu bar from the actions made earlier. Visualizar is still empty when this returns
// and gets its entries in BuildDocks. Janela is handed to FMainMenuController, through which
// documents are added, renamed and removed as they open, are saved under another name and close.
void TFPrincipal::BuildMenus() {
  QMenu* arquivo = menuBar()->addMenu(QStringLiteral("&Arquivo"));
  arquivo->addAction(FAbrir);
  arquivo->addSeparator();
  arquivo->addAction(FSalvar);
  arquivo->addAction(FSalvarComo);
  arquivo->addAction(FSalvarTodos);
  arquivo->addSeparator();
  arquivo->addAction(FFechar);
  arquivo->addAction(FFecharTodos);
  arquivo->addSeparator();
  arquivo->addAction(FSair);
  QMenu* configuracoes = menuBar()->addMenu(QStringLiteral("Configurações"));
  QAction* validacoes = configuracoes->addAction(QStringLiteral("Validações..."), this, [this] {
    FServices->OpenValidationSettings(this, {});
  });
  validacoes->setObjectName(QStringLiteral("MenuConfiguracaoValidacoes"));
  // Asked once, while the window is built; the entry does not follow a later change in the
  // services.
  validacoes->setEnabled(FServices->HasValidationSettings());
  QAction* proxy = configuracoes->addAction(QStringLiteral("Proxy..."), this, [this] {
    TFProxySettings dialog(this);
    dialog.exec();
  });
  proxy->setObjectName(QStringLiteral("MenuProxy"));
  FMenuLocalizar = menuBar()->addMenu(QStringLiteral("Localizar"));
  FMenuLocalizar->addAction(FLocalizar);
  FMenuVisualizar = menuBar()->addMenu(QStringLiteral("Visualizar"));
  FMenuJanela = menuBar()->addMenu(QStringLiteral("Janela"));
  FMainMenuController.RegisterMenuJanela(FMenuJanela);
  QMenu* ajuda = menuBar()->addMenu(QStringLiteral("&Ajuda"));
  ajuda->addAction(FVerificarAtualizacoes);
}

void TFPrincipal::BuildToolBar() {
  QToolBar* tools = addToolBar(QStringLiteral("Ferramentas"));
  tools->setObjectName(QStringLiteral("Ferramentas"));
  tools->setMovable(false);
  tools->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  tools->setIconSize(QSize(24, 24));
  for (QAction* action : {FAbrir, FSalvar, FSalvarTodos}) tools->addAction(action);
  tools->addSeparator();
  for (QAction* action : {FFechar, FFecharTodos}) tools->addAction(action);
  tools->addSeparator();
  for (QAction* action : {FLocalizar, FValidar, FFormatar, FConverterVersao}) {
    tools->addAction(action);
  }
  tools->addSeparator();
  tools->addAction(FVerificarAtualizacoes);
  tools->addAction(FMensagens);
}

void TFPrincipal::BuildDocks() {
  FGallery = new QListWidget;
  FGallery->setIconSize(QSize(16, 16));
  FGallery->setWordWrap(true);
  FGallery->setSpacing(2);
  // The gallery item holds no link to its document, so the map is searched for it. Changing the
  // tab fires currentChanged, and XmlEditorActivate then brings the menus and the inspector in
  // line.
  connect(FGallery, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    for (const auto& [controller, components] : FControllerComponents) {
      if (components.FGalleryItem == item) FTabs->setCurrentWidget(components.FEditor);
    }
  });
  FDockArquivos = new QDockWidget(QStringLiteral("Arquivos Abertos"), this);
  FDockArquivos->setObjectName(QStringLiteral("ArquivosAbertos"));
  FDockArquivos->setWidget(FGallery);
  FDockArquivos->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
  addDockWidget(Qt::LeftDockWidgetArea, FDockArquivos);

  FInspector = new QTreeWidget;
  FInspector->setColumnCount(2);
  FInspector->setHeaderHidden(true);
  FInspector->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FInspector->setAlternatingRowColors(true);
  FInspector->setRootIsDecorated(true);
  FInspector->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  auto* geral = new QTreeWidgetItem(FInspector, {QStringLiteral("Informações Gerais")});
  // ExibirDadosArquivo fills these rows by position: 0 is the name, 1 the folder and 2 the size. A
  // row added or moved here needs the same change there. The group itself must stay the first
  // top-level item, since ExibirInformacoesTiss removes the items after it.
  for (const char* row : {"Nome", "Endereço", "Tamanho"}) {
    new QTreeWidgetItem(geral, {QString::fromUtf8(row)});
  }
  geral->setExpanded(true);
  FDockTiss = new QDockWidget(QStringLiteral("Arquivo TISS"), this);
  FDockTiss->setObjectName(QStringLiteral("ArquivoTiss"));
  FDockTiss->setWidget(FInspector);
  FDockTiss->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
  addDockWidget(Qt::LeftDockWidgetArea, FDockTiss);
  splitDockWidget(FDockArquivos, FDockTiss, Qt::Vertical);
  resizeDocks({FDockArquivos, FDockTiss}, {FLarguraPaineis, FLarguraPaineis}, Qt::Horizontal);

  // Records which panels the user closed, so that MostrarPaineis does not bring them back with the
  // next document.
  for (QDockWidget* dock : {FDockArquivos, FDockTiss}) {
    connect(dock->toggleViewAction(), &QAction::toggled, this, [this, dock](bool shown) {
      // Showing or hiding a panel from code toggles the same action. Without this test, hiding
      // both panels after the last document closes would count as the user closing them, and they
      // would stay away for good.
      if (FMostrandoPaineis) return;
      if (shown) {
        FPaineisFechados.erase(dock);
      } else {
        FPaineisFechados.insert(dock);
      }
    });
  }
  QAction* arquivos = FDockArquivos->toggleViewAction();
  arquivos->setText(QStringLiteral("Arquivos Abertos"));
  QAction* tiss = FDockTiss->toggleViewAction();
  tiss->setText(QStringLiteral("Arquivo TISS"));
  // These are the docks' own toggle actions, so their check marks follow the panels without
  // further code.
  FMenuVisualizar->addAction(arquivos);
  FMenuVisualizar->addAction(tiss);
}

// Adds a link to the configured site to the status bar, or nothing when no site is set. An address
// written without a scheme parses with an empty host, and then the whole text is shown instead.
void TFPrincipal::AdicionarPainelSite() {
  const QString site = QString::fromStdString(CurrentWebSettings().WebSite);
  if (site.isEmpty()) return;
  const QString host = QUrl(site).host();
  // The href is only a fixed word: the handler opens the captured address, not the link's target.
  // The visible part is escaped because the label reads it as HTML.
  auto* pane = new QLabel(QStringLiteral("<a href=\"site\">%1</a>")
                              .arg((host.isEmpty() ? site : host).toHtmlEscaped()));
  pane->setObjectName(QStringLiteral("lblSite"));
  pane->setToolTip(site);
  pane->setContentsMargins(6, 0, 6, 0);
  pane->setTextFormat(Qt::RichText);
  connect(pane, &QLabel::linkActivated, this, [site] { TDialogUtils::AbrirEndereco(site); });
  statusBar()->addPermanentWidget(pane);
}

// Builds the page seen while no document is open. The filter goes on the page and on its three
// labels alike, so a click on the picture or the texts is handled as one on the empty space around
// them.
QWidget* TFPrincipal::BuildLanding() {
  auto* landing = new QWidget;
  landing->setObjectName(QStringLiteral("landing"));
  landing->setCursor(Qt::PointingHandCursor);
  auto* layout = new QVBoxLayout(landing);
  layout->addStretch(2);
  auto* picture = new QLabel;
  picture->setPixmap(Icon(TIcon::AbrirArquivos).pixmap(96, 96));
  picture->setAlignment(Qt::AlignCenter);
  auto* title =
      new QLabel(QStringLiteral("Clique aqui ou arraste os arquivos nessa área para abri-los."));
  QFont big = title->font();
  big.setPointSize(big.pointSize() + 5);
  big.setBold(true);
  title->setFont(big);
  title->setAlignment(Qt::AlignCenter);
  auto* text = new QLabel(QStringLiteral(
      "Para carregar um ou vários arquivos XML, basta clicar aqui ou arrasta-los para essa "
      "área. Você também pode usar o menu principal (Arquivo->Abrir) ou o botão correspondente "
      "na barra de ferramentas."));
  text->setWordWrap(true);
  text->setAlignment(Qt::AlignCenter);
  text->setFixedWidth(560);
  // A label that wraps has a height that depends on its width. With the width fixed at 560, the
  // height needed for it is reserved here, so that the layout does not cut off the last lines.
  text->setMinimumHeight(text->heightForWidth(560));
  text->setStyleSheet(QStringLiteral("color: palette(dark);"));
  layout->addWidget(picture);
  layout->addSpacing(12);
  layout->addWidget(title);
  layout->addSpacing(6);
  layout->addWidget(text, 0, Qt::AlignHCenter);
  layout->addStretch(3);
  for (QWidget* clickable : std::initializer_list<QWidget*>{landing, picture, title, text}) {
    clickable->installEventFilter(this);
  }
  return landing;
}

// Serves two sets of watched widgets: the parts of the landing page, where a mouse release opens
// the file dialog, and the parts of an editor that accept drops, which AbrirArquivo registers.
// Returning true ends the event there; otherwise the widget gets it as usual.
bool TFPrincipal::eventFilter(QObject* watched, QEvent* event) {
  // A file dropped on a part of a document window that takes drops of its own (the editor would
  // paste its name into the text) opens as it does on the rest of the window.
  if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
      event->type() == QEvent::Drop) {
    // One cast serves the three event types, since Qt derives the drag-enter and drag-move events
    // from QDropEvent. A drag without URLs, such as selected text, falls through, so moving text
    // inside the editor still works.
    auto* drag = static_cast<QDropEvent*>(event);
    if (drag->mimeData()->hasUrls()) {
      drag->acceptProposedAction();
      if (event->type() == QEvent::Drop) AbrirSoltos(*drag->mimeData());
      return true;
    }
  }
  // The index test limits this to the landing page, because the same filter also sits on editor
  // parts, where a click must reach the editor. Consuming the event also keeps it from passing
  // from a label to the page below and opening the dialog twice.
  if (event->type() == QEvent::MouseButtonRelease && FCentral->currentIndex() == 0 &&
      watched->isWidgetType()) {
    AbrirDialogo();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

// First half of the start-up, run from the constructor when there is no window on screen to show a
// message over. Failures therefore go to FStartupNotices, which FormShow takes over.
void TFPrincipal::FormCreate() {
  RunStep(
      "Configurações de validação",
      [this] {
        const TConfigAtStart config = LoadConfigAtStart();
        // A problem that did not stop the settings from loading comes back as a notice rather than
        // as an exception, and joins the same list.
        if (config.Notice) FStartupNotices << QString::fromStdString(*config.Notice);
      },
      FStartupNotices);
  // On failure FSchemaFolder stays null, and AbrirArquivo gives its controllers the fixed schema
  // directory instead.
  RunStep(
      "Extração dos schemas TISS",
      [this] { FSchemaFolder = std::make_unique<vexa::tiss::schemas::TSchemaFolder>(); },
      FStartupNotices);
  setAcceptDrops(true);
  RunStep(
      "Banco de dados local", [this] { FServices->UpdateDatabase(); }, FStartupNotices);
}

bool TFPrincipal::event(QEvent* event) {
  const bool handled = QMainWindow::event(event);
  // The panels' separator belongs to the window itself: a drag of it ends here, and the width
  // it leaves is the one the panels take back after the window was made small.
  if (event->type() == QEvent::MouseButtonRelease && FDockArquivos->isVisible()) {
    // Skipped while the panel is hidden, so that the remembered width comes from a panel the user
    // can see.
    FLarguraPaineis = FDockArquivos->width();
  }
  return handled;
}

// Restores the panels only when the window gets wider. With a remembered width of 300 and panels
// squeezed to 220, growing from 700 to 1000 asks for 300 again. Shrinking changes nothing here and
// leaves FLarguraPaineis alone, otherwise the squeezed width would replace the user's choice.
void TFPrincipal::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // A window made small squeezed the panels; as it grows again they take back their width.
  if (event->size().width() > event->oldSize().width() && FDockArquivos->isVisible() &&
      FDockArquivos->width() < FLarguraPaineis) {
    resizeDocks({FDockArquivos, FDockTiss}, {FLarguraPaineis, FLarguraPaineis}, Qt::Horizontal);
  }
}

void TFPrincipal::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Qt sends a show event again whenever a hidden window reappears; the flag keeps the update
  // check, the login record and the inbox from starting twice.
  if (FShown) return;
  FShown = true;
  FormShow();
}

// Shows or hides both panels from code, except that one the user closed stays closed. If "Arquivo
// TISS" was closed by hand, opening the next document brings back only "Arquivos Abertos". The
// flag around the loop tells the toggle handler not to record these changes.
void TFPrincipal::MostrarPaineis(bool mostrar) {
  FMostrandoPaineis = true;
  for (QDockWidget* dock : {FDockArquivos, FDockTiss}) {
    dock->setVisible(mostrar && !FPaineisFechados.contains(dock));
  }
  FMostrandoPaineis = false;
}

void TFPrincipal::FormShow() {
  MostrarPaineis(false);
  FMenuJanela->menuAction()->setVisible(false);
  AtualizarMenus();
  AtualizarTitulo();
  // The notices of the constructor's steps move to a local list, to which the steps below add
  // their own, so the user gets one message for the whole start-up.
  QStringList notices = FStartupNotices;
  FStartupNotices.clear();
  // From what is stored; the first background run refreshes it.
  AtualizarContadorMensagens();
  RunStep(
      "Verificação de atualizações", [this] { FServices->StartUpdateCheck(this); }, notices);
  RunStep(
      "Registro de uso", [this] { FServices->LogLogin(); }, notices);
  // The inbox gets two callbacks: one with the unread count, which raises the tray balloon, and
  // one that rereads the counter on the toolbar. Both use this window directly, so they rely on
  // StopInbox in the destructor.
  RunStep(
      "Caixa de mensagens",
      [this] {
        FServices->StartInbox({this, [this](int naoLidas) { NotificarNovasMensagens(naoLidas); },
                               [this] { AtualizarContadorMensagens(); }});
      },
      notices);
  if (notices.isEmpty()) return;
  // Told once, after the window is on screen.
  QTimer::singleShot(0, this, [notices] {
    TDialogUtils::ShowMessage(notices.join(QStringLiteral("\n\n")), TMsgDlgType::Warning);
  });
}

void TFPrincipal::AtualizarContadorMensagens() {
  int naoLidas = 0;
  try {
    naoLidas = FServices->QtdMensagensNaoLidas();
  } catch (const std::exception&) {
    // The counter stays empty when the database cannot tell.
  }
  // Zero is passed both when nothing is unread and when the count could not be read, so the two
  // look the same on the button.
  FMensagens->setText(QString::fromStdString(TInbox::TextoContador(naoLidas)));
}

void TFPrincipal::NotificarNovasMensagens(int naoLidas) {
  if (naoLidas <= 0 || !QSystemTrayIcon::isSystemTrayAvailable()) return;
  // The icon must be visible before it can carry a balloon. The last argument asks for ten
  // seconds, given in milliseconds; the desktop may treat it as a hint.
  FTrayIconNovaMensagem->show();
  FTrayIconNovaMensagem->showMessage(QString::fromUtf8(kCaption),
                                     QString::fromStdString(TInbox::TextoNotificacao(naoLidas)),
                                     QSystemTrayIcon::Information, 10000);
}

void TFPrincipal::AbrirMensagens() {
  // The callback may come after this window was destroyed, so it holds a QPointer, which turns
  // null by then, instead of a bare pointer.
  FServices->AbrirMensagens(this, [self = QPointer<TFPrincipal>(this)] {
    if (self) self->AtualizarContadorMensagens();
  });
}

// Starts the dialog in the folder of the active document, or with an empty folder when none is
// open. An empty list, as after a cancel, opens nothing.
void TFPrincipal::AbrirDialogo() {
  QString folder;
  if (TFXmlEditor* editor = EditorAtivo()) {
    folder = QFileInfo(Shown(editor->ZelvanoController()->FileName())).absolutePath();
  }
  const QStringList files = TDialogUtils::Dialogs().OpenTissFiles(this, folder);
  if (!files.isEmpty()) AbrirArquivos(files);
}

// Opens a batch. A file that fails does not stop the others, and the failures are told together in
// one message at the end. Errors found later, during loading, do not pass here: the callback given
// to LoadFromFile reports those.
void TFPrincipal::AbrirArquivos(const QStringList& paths) {
  QStringList failures;
  for (const QString& path : paths) {
    try {
      // The registry compares names as text, so a path is made absolute first; otherwise the same
      // file given once as relative and once as absolute would open twice.
      AbrirArquivo(QFileInfo(path).absoluteFilePath());
    } catch (const std::exception& e) {
      failures << QString::fromStdString(TextoDoErro(e));
    }
  }
  ValidarTodos();
  if (!failures.isEmpty()) {
    TDialogUtils::ShowMessage(failures.join(QLatin1Char('\n')), TMsgDlgType::Error);
  }
}

// Opens one file in a new tab, or brings its window to the front if it is already open. It throws
// when opening fails, after undoing what was done so far. On return the loading may still be under
// way, and its failure then arrives through the callback.
void TFPrincipal::AbrirArquivo(const QString& path) {
  if (FControllers.Contains(path.toStdString())) {
    FMainMenuController.FormBringToFront(path);
    return;
  }
  auto controller = TZelvanoController::Create(FExecutor, FRoad);
  controller->SetSchemaTissPath(FSchemaFolder ? FSchemaFolder->Path()
                                              : vexa::platform::TConstantes::SchemaTissDirectory());
  auto* editor = new TFXmlEditor(controller, *FServices, FExecutor,
                                 [this](TFXmlEditor* e) { XmlEditorFormClose(e); });
  // Tells the catch block whether the name reached the registry, so that Forget does not extract a
  // controller that was not added.
  bool registered = false;
  try {
    FMainMenuController.MenuJanelaAdd({path, editor});
    // The key is the bare controller pointer: it serves for lookup and does not keep the
    // controller alive.
    RControllerComponents& components = FControllerComponents[controller.get()];
    components.FEditor = editor;
    components.FGalleryItem = AdicionarItemArquivosAbertos(path);
    const int tab = FTabs->addTab(editor, Icon(TIcon::ArquivoXml), QFileInfo(path).fileName());
    FTabs->setTabToolTip(tab, path);
    for (QWidget* part : editor->findChildren<QWidget*>()) {
      if (part->acceptDrops()) part->installEventFilter(this);
    }
    connect(editor, &TFXmlEditor::WaitingStatusChanged, this, [this, editor] {
      if (editor == EditorAtivo()) MostrarComandosEmEspera();
    });
    // The index is looked up at each change because the user can move tabs. It is -1 once the tab
    // is gone, and then only the title is refreshed.
    connect(editor, &TFXmlEditor::CaptionChanged, this, [this, editor] {
      const int index = FTabs->indexOf(editor);
      if (index >= 0 && !editor->Caption().isEmpty()) FTabs->setTabText(index, editor->Caption());
      AtualizarTitulo();
    });
    FCentral->setCurrentWidget(FTabs);
    FTabs->setCurrentWidget(editor);
    // This must come after the map entry is filled and before loading. Adding notifies
    // ControllersChanged, whose Attach does nothing without an entry, and listeners attached after
    // LoadFromFile could miss the opening event.
    FControllers.AddController(path.toStdString(), controller);
    registered = true;
    controller->LoadFromFile(
        path.toStdString(),
        [this, weak = std::weak_ptr<IZelvanoController>(controller), path](std::exception_ptr e) {
          if (const IZelvanoControllerPtr opened = weak.lock()) Forget(opened, path, true);
          try {
            std::rethrow_exception(e);
          } catch (const std::exception& failure) {
            TDialogUtils::ShowMessage(QString::fromStdString(TextoDoErro(failure)),
                                      TMsgDlgType::Error);
          }
        });
  } catch (...) {
    // Nothing of a file that failed to open stays behind.
    Forget(controller, path, registered);
    // Passed on to AbrirArquivos, which adds the text to the batch's list of failures.
    throw;
  }
}

// Undoes an opening: registry, map entry, gallery item, menu entry, tab and editor. It serves both
// a failure inside AbrirArquivo and one reported later by the loader. A second call for the same
// controller finds no entry and stops early.
void TFPrincipal::Forget(const IZelvanoControllerPtr& controller, const QString& path,
                         bool registered) {
  if (registered) FControllers.ExtractController(path.toStdString());
  const auto found = FControllerComponents.find(controller.get());
  if (found == FControllerComponents.end()) return;
  // The pointers are copied out because the entry goes first. Removing the tab below can fire
  // currentChanged, whose handler walks the map, and it must not meet an item or editor that is
  // already deleted.
  RControllerComponents components = found->second;
  FControllerComponents.erase(found);
  Detach(controller);
  delete components.FGalleryItem;
  FMainMenuController.MenuJanelaRemove(components.FEditor);
  // removeTab takes the page out without destroying it, so the editor is deleted separately.
  FTabs->removeTab(FTabs->indexOf(components.FEditor));
  delete components.FEditor;
  if (FTabs->count() == 0) FCentral->setCurrentIndex(0);
  AtualizarMenus();
}

void TFPrincipal::ValidarTodos() {
  // A copy: a validation's listeners may open or close windows.
  std::vector<std::pair<IZelvanoControllerPtr, TFXmlEditor*>> open;
  for (const auto& [controller, components] : FControllerComponents) {
    open.emplace_back(components.FEditor->ZelvanoController(), components.FEditor);
  }
  for (const auto& [controller, editor] : open) {
    // Skips documents already validated, being validated, not open or still loading. This lets
    // AbrirArquivos call it after each batch: with three validated tabs and one new file, only the
    // new one can start.
    if (controller->FileStateFlags().Contains(sfValidado) ||
        controller->FileStateFlags().Contains(sfValidando) ||
        !controller->FileStateFlags().Contains(sfAberto) || editor->Loading()) {
      continue;
    }
    // The validation gets its own immutable copy of the text, so edits made meanwhile do not
    // change what it reads.
    controller->Validate(std::make_shared<const std::string>(editor->Text()),
                         TConfig::GetEnabledValidations());
  }
}

void TFPrincipal::ValidarArquivoAtual() {
  if (TFXmlEditor* editor = EditorAtivo()) editor->ExecutarNovoTeste();
}

// Saves through the editor found in the map; a controller without an entry is left alone.
void TFPrincipal::SalvarArquivo(const IZelvanoControllerPtr& controller) {
  if (RControllerComponents* components = ComponentsOf(controller.get())) {
    components->FEditor->Salvar();
  }
}

void TFPrincipal::SalvarAtual() {
  if (TFXmlEditor* editor = EditorAtivo()) SalvarArquivo(editor->ZelvanoController());
}

void TFPrincipal::SalvarTodos() {
  // A document nobody changed is left as its file is: a save may write its text otherwise than
  // it was read.
  for (std::size_t i = 0; i < FControllers.Count(); ++i) {
    const IZelvanoControllerPtr controller = FControllers.GetController(i);
    if (controller->Modified()) SalvarArquivo(controller);
  }
}

void TFPrincipal::SalvarComo() {
  TFXmlEditor* editor = EditorAtivo();
  if (editor == nullptr) return;
  const IZelvanoControllerPtr controller = editor->ZelvanoController();
  const std::string oldName = controller->FileName();
  const QString target = TDialogUtils::Dialogs().SaveFileName(
      this, Shown(oldName), QStringLiteral("Arquivo XML (*.xml)"), QStringLiteral("xml"));
  if (target.isEmpty()) return;
  // Made absolute just as in AbrirArquivos, so that the comparison with the registry's names below
  // is valid.
  const std::string newName = QFileInfo(target).absoluteFilePath().toStdString();
  // Two documents must not share one name in the registry. With a.xml and b.xml open, saving a.xml
  // as b.xml is refused, while saving it under its own name passes.
  if (newName != oldName && FControllers.Contains(newName)) {
    TDialogUtils::ShowMessage(
        QStringLiteral("O arquivo \"%1\" já está aberto em outra janela. Feche-o antes de "
                       "salvar com esse nome.")
            .arg(Shown(newName)),
        TMsgDlgType::Warning);
    return;
  }
  // The gallery, the menu and the registry take the new name only once the file was written.
  if (!editor->Salvar(newName)) return;
  if (RControllerComponents* components = ComponentsOf(controller.get())) {
    DescreverItem(components->FGalleryItem, Shown(newName));
  }
  FMainMenuController.UpdateFileName(editor, Shown(newName));
  FControllers.UpdateFileName(oldName, newName);
  // Only the tip is set here; the tab's text changes through the editor's CaptionChanged signal.
  FTabs->setTabToolTip(FTabs->indexOf(editor), Shown(newName));
}

// Closes the documents and tells whether none is left, which closeEvent uses as permission to
// close the window. It refuses at once while a validation runs. When one editor refuses, those
// closed before it stay closed and the rest remain open.
bool TFPrincipal::FecharTodos() {
  for (const auto& [controller, components] : FControllerComponents) {
    if (controller->FileStateFlags().Contains(sfValidando)) return false;
  }
  // Each close's question runs the event loop: a window may go meanwhile (its file failed to
  // read).
  QList<QPointer<TFXmlEditor>> editors;
  for (TFXmlEditor* editor : Editores()) editors << editor;
  // Before any file closes: an export running says so, and nothing closes.
  for (TFXmlEditor* editor : Editores()) {
    if (editor->AvisaExportacaoEmAndamento()) {
      FTabs->setCurrentWidget(editor);
      return false;
    }
  }
  // Runs from the last tab to the first. A pointer that became null belongs to an editor destroyed
  // during an earlier question and is skipped.
  for (auto editor = editors.rbegin(); editor != editors.rend(); ++editor) {
    if (*editor && !(*editor)->FecharJanela()) return false;
  }
  return FControllers.Count() == 0;
}

void TFPrincipal::closeEvent(QCloseEvent* event) {
  if (FecharTodos()) {
    event->accept();
  } else {
    // Ignoring the event keeps the window open with whatever documents are left.
    event->ignore();
  }
}

void TFPrincipal::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TFPrincipal::dropEvent(QDropEvent* event) {
  event->acceptProposedAction();
  AbrirSoltos(*event->mimeData());
}

// Keeps the local files among the dropped URLs and opens them; web links are left out. If three
// items are dropped and one is a link, two files open without a message, and the notice appears
// only when no local file remains.
void TFPrincipal::AbrirSoltos(const QMimeData& dropped) {
  QStringList files;
  for (const QUrl& url : dropped.urls()) {
    if (url.isLocalFile()) files << url.toLocalFile();
  }
  if (files.isEmpty()) {
    TDialogUtils::ShowMessage(QStringLiteral("Nenhum arquivo."), TMsgDlgType::Information);
    return;
  }
  // After the drop has ended, so that the source is not kept waiting.
  QTimer::singleShot(0, this, [this, files] { AbrirArquivos(files); });
}

// Null while the landing page is in front, even if the tab widget already holds a page, so callers
// must test the result.
TFXmlEditor* TFPrincipal::EditorAtivo() const {
  return FCentral->currentWidget() == FTabs ? qobject_cast<TFXmlEditor*>(FTabs->currentWidget())
                                            : nullptr;
}

// Follows the order of the tabs on screen, which the user may have changed by dragging.
QList<TFXmlEditor*> TFPrincipal::Editores() const {
  QList<TFXmlEditor*> editors;
  for (int i = 0; i < FTabs->count(); ++i) {
    if (auto* editor = qobject_cast<TFXmlEditor*>(FTabs->widget(i))) editors << editor;
  }
  return editors;
}

// Gives the status last set by DefinirImagemStatus, or -1 for an editor that is not in the map.
int TFPrincipal::StatusOf(const TFXmlEditor* editor) const {
  for (const auto& [controller, components] : FControllerComponents) {
    if (components.FEditor == editor) return components.FStatus;
  }
  return -1;
}

// The pointer leads into the map itself, so it must not be used after the entry is erased. Null
// means the controller has no entry.
TFPrincipal::RControllerComponents* TFPrincipal::ComponentsOf(
    const IZelvanoController* controller) {
  const auto found = FControllerComponents.find(controller);
  return found != FControllerComponents.end() ? &found->second : nullptr;
}

void TFPrincipal::AtualizarMenus() {
  const std::size_t open = FControllers.Count();
  TFXmlEditor* active = EditorAtivo();
  bool anyModified = false;
  for (std::size_t i = 0; i < open; ++i) {
    anyModified = anyModified || FControllers.GetController(i)->Modified();
  }
  // A document only shown has nothing to save but, held whole, a copy ("Salvar como").
  const bool editable = active != nullptr && active->Editable();
  FSalvar->setEnabled(editable && active->ZelvanoController()->Modified());
  FSalvarComo->setEnabled(active != nullptr && active->CanSaveAs());
  FFechar->setEnabled(open > 0);
  FFecharTodos->setEnabled(open > 0);
  FSalvarTodos->setEnabled(anyModified);
  FMenuLocalizar->menuAction()->setVisible(open > 0);
  FMenuVisualizar->menuAction()->setVisible(open > 0);
  FLocalizar->setEnabled(open > 0);
  FValidar->setEnabled(open > 0);
  FFormatar->setEnabled(editable);
  FConverterVersao->setEnabled(editable);
}

void TFPrincipal::MostrarComandosEmEspera() {
  const TFXmlEditor* editor = EditorAtivo();
  if (editor == nullptr || editor->WaitingStatus().isEmpty()) {
    statusBar()->clearMessage();
  } else {
    statusBar()->showMessage(editor->WaitingStatus());
  }
}

void TFPrincipal::AtualizarTitulo() {
  const TFXmlEditor* editor = EditorAtivo();
  const QString caption = QString::fromUtf8(kCaption);
  // Both values go into a single arg call, which replaces them in one pass; in chained calls a
  // caption containing "%2" could be taken for a placeholder.
  setWindowTitle(editor == nullptr || editor->Caption().isEmpty()
                     ? caption
                     : QStringLiteral("%1 - [%2]").arg(caption, editor->Caption()));
}

// Follows the registry: the panels are visible while it holds a controller. An added controller
// gets its listeners, and any other operation takes them off.
void TFPrincipal::ControllersChanged(TControllerOperation operation,
                                     const IZelvanoControllerPtr& controller) {
  MostrarPaineis(FControllers.Count() > 0);
  if (operation == coAdded) {
    Attach(controller);
  } else {
    Detach(controller);
  }
}

// Subscribes the window to a controller's five events. It needs the map entry to exist already,
// since the tokens are stored there. The listeners hold the controller weakly, because the
// controller's own events keep them and a shared pointer would form a cycle.
void TFPrincipal::Attach(const IZelvanoControllerPtr& controller) {
  RControllerComponents* components = ComponentsOf(controller.get());
  if (components == nullptr) return;
  const std::weak_ptr<IZelvanoController> weak = controller;
  TValidatorEvents& events = controller->Events();
  // Detach returns these tokens by position, in the order state, open, save, close, validate.
  // Adding or moving one means changing the indexes there and its test for five.
  components->FTokens = {
      events.OnStateChange().Attach([this, weak](const TStateChangeArgs& args) {
        AtualizarMenus();
        // Validation has just begun, so the icon returns to status 0 until ControllerValidate sets
        // the result.
        if (args.FileStateFlags().Contains(sfValidando)) DefinirImagemStatus(weak.lock(), 0);
      }),
      events.OnFileOpen().Attach([this, weak](const TFileOpenArgs& args) {
        ExibirDadosArquivoSeAtivo(weak.lock(), args.FileName());
      }),
      // A save leaves the file another size, and "Salvar como" under another name.
      events.OnFileSave().Attach([this, weak](const TFileSaveArgs& args) {
        ExibirDadosArquivoSeAtivo(weak.lock(), args.FileName());
      }),
      events.OnFileClose().Attach(
          [this, weak](TFileCloseArgs&) { ControllerFileClose(weak.lock()); }),
      events.OnValidate().Attach(
          [this, weak](const TValidateArgs& args) { ControllerValidate(weak.lock(), args); }),
  };
}

void TFPrincipal::Detach(const IZelvanoControllerPtr& controller) {
  RControllerComponents* components = ComponentsOf(controller.get());
  // An entry that was never attached, or was detached before, has no tokens, so a repeated call
  // does nothing.
  if (components == nullptr || components->FTokens.size() != 5) return;
  TValidatorEvents& events = controller->Events();
  events.OnStateChange().Detach(components->FTokens[0]);
  events.OnFileOpen().Detach(components->FTokens[1]);
  events.OnFileSave().Detach(components->FTokens[2]);
  events.OnFileClose().Detach(components->FTokens[3]);
  events.OnValidate().Detach(components->FTokens[4]);
  components->FTokens.clear();
}

// The gallery icon is updated for any document, but the inspector only when the validated one is
// in front; otherwise a validation in the background would replace the details of the document
// being read.
void TFPrincipal::ControllerValidate(const IZelvanoControllerPtr& controller,
                                     const TValidateArgs& args) {
  if (!controller) return;
  const TFXmlEditor* active = EditorAtivo();
  if (active != nullptr && active->ZelvanoController() == controller) {
    ExibirInformacoesTiss(&active->ArquivoTissInformations());
  }
  DefinirImagemStatus(controller, StatusOfResult(args));
}

void TFPrincipal::ControllerFileClose(const IZelvanoControllerPtr& controller) {
  if (!controller) return;
  // Extraction comes before the erase below: it notifies ControllersChanged, whose Detach still
  // needs the tokens in the map entry. The editor and its tab are not touched here;
  // XmlEditorFormClose removes them.
  FControllers.ExtractController(controller->FileName());
  const auto found = FControllerComponents.find(controller.get());
  if (found == FControllerComponents.end()) return;
  delete found->second.FGalleryItem;
  FControllerComponents.erase(found);
}

// Brings the Janela menu, the gallery, the commands and the inspector in line with the editor now
// in front. Selecting the gallery item here does not loop back, since the gallery reacts to
// clicks, not to a change of its current item.
void TFPrincipal::XmlEditorActivate(TFXmlEditor* editor) {
  FMainMenuController.MarcarMenuByForm(editor);
  for (const auto& [controller, components] : FControllerComponents) {
    if (components.FEditor == editor) FGallery->setCurrentItem(components.FGalleryItem);
  }
  AtualizarMenus();
  ExibirInformacoesTiss(&editor->ArquivoTissInformations());
  ExibirDadosArquivo(Shown(editor->ZelvanoController()->FileName()));
}

void TFPrincipal::XmlEditorFormClose(TFXmlEditor* editor) {
  FMainMenuController.MenuJanelaRemove(editor);
  FTabs->removeTab(FTabs->indexOf(editor));
  // The editor calls this as part of its own closing, so destroying it at once would pull the
  // object from under the code still running in it. Deletion waits for the event loop.
  editor->deleteLater();
  if (FTabs->count() == 0) {
    FCentral->setCurrentIndex(0);
    // With no document left, null clears the TISS groups and blanks the general rows too.
    ExibirInformacoesTiss(nullptr);
  }
  AtualizarMenus();
  AtualizarTitulo();
}

// The list owns the new item. The caller keeps the pointer in the map entry and must drop that
// entry when the item is deleted.
QListWidgetItem* TFPrincipal::AdicionarItemArquivosAbertos(const QString& path) {
  auto* item = new QListWidgetItem(FGallery);
  DescreverItem(item, path);
  item->setIcon(FileStatusIcon(0));
  // The file opened last is the one in front.
  FGallery->setCurrentItem(item);
  return item;
}

void TFPrincipal::DescreverItem(QListWidgetItem* item, const QString& path) {
  // Two lines in one item: x.xml in /home/ana/lotes shows "x.xml" above "home » ana » lotes".
  item->setText(QFileInfo(path).fileName() + QLatin1Char('\n') + FolderDescription(path));
  item->setToolTip(path);
}

// Number and icon change together here, so StatusOf agrees with what the gallery shows. A null
// controller, from a weak pointer that expired, is ignored.
void TFPrincipal::DefinirImagemStatus(const IZelvanoControllerPtr& controller, int status) {
  if (!controller) return;
  if (RControllerComponents* components = ComponentsOf(controller.get())) {
    components->FStatus = status;
    components->FGalleryItem->setIcon(FileStatusIcon(status));
  }
}

// Fills the second column of the three general rows by position. An empty path blanks them;
// without the tests, the folder row would show the current directory for it.
void TFPrincipal::ExibirDadosArquivo(const QString& path) {
  QTreeWidgetItem* geral = FInspector->topLevelItem(0);
  const QFileInfo file(path);
  geral->child(0)->setText(1, file.fileName());
  geral->child(1)->setText(1, path.isEmpty() ? QString() : file.absolutePath() + QDir::separator());
  geral->child(2)->setText(
      1, path.isEmpty() ? QString()
                        : Shown(vexa::platform::TFuncoes::GetTamanhoArquivo(path.toStdString())));
}

// Loading and saving also happen in tabs that are not in front; their events must not overwrite
// the data of the active file.
void TFPrincipal::ExibirDadosArquivoSeAtivo(const IZelvanoControllerPtr& controller,
                                            const std::string& fileName) {
  const TFXmlEditor* active = EditorAtivo();
  if (controller && active != nullptr && active->ZelvanoController() == controller) {
    ExibirDadosArquivo(Shown(fileName));
  }
}

// Replaces the TISS groups in the inspector. Items are taken from position 1 until one is left, so
// the general group at 0 survives with its rows. An empty list leaves just that group, while null
// also blanks its values.
void TFPrincipal::ExibirInformacoesTiss(const vexa::tiss::TInformationGroupList* groups) {
  while (FInspector->topLevelItemCount() > 1) delete FInspector->takeTopLevelItem(1);
  if (groups == nullptr) {
    ExibirDadosArquivo({});
    return;
  }
  for (const auto& group : *groups) {
    auto* top = new QTreeWidgetItem(FInspector, {Shown(group->Name())});
    for (const auto& value : group->Values()) {
      new QTreeWidgetItem(top, {Shown(value->Description()), Shown(value->Value())});
    }
    top->setExpanded(true);
  }
}

}  // namespace zelvano::ui
