#pragma once

#include <QMainWindow>
#include <QStringList>
#include <map>
#include <memory>
#include <set>

#include "app/ui/MainMenuController.h"
#include "app/zelvano/ControllerManager.h"
#include "platform/Executor.h"
#include "tiss/model/TissInformation.h"

class QAction;
class QDockWidget;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QMimeData;
class QStackedWidget;
class QSystemTrayIcon;
class QTabWidget;
class QTreeWidget;

namespace vexa::tiss::schemas {
class TSchemaFolder;
}

namespace zelvano::ui {

class IProgramServices;
class TFXmlEditor;

// The program's frame: the open documents as tabs, the open-files list, the summary of the
// active file, the file commands, the "Janela" menu; it opens, validates, saves and closes.
class TFPrincipal : public QMainWindow {
  Q_OBJECT

 public:
  // By default the core's document road validates on Qt's thread pool; tests give an inline
  // executor and, where they script the findings, their own road.
  explicit TFPrincipal(std::shared_ptr<IProgramServices> services = nullptr,
                       vexa::platform::IExecutorPtr executor = nullptr, TValidationRoad road = {},
                       QWidget* parent = nullptr);
  ~TFPrincipal() override;

  // Opens each file (a file that cannot be opened is reported and the others still open), then
  // validates every open file not validated yet.
  void AbrirArquivos(const QStringList& paths);
  void AbrirDialogo();
  void ValidarTodos();
  void ValidarArquivoAtual();
  void SalvarAtual();
  void SalvarComo();
  void SalvarTodos();
  // False when a validation runs or a window refused to close.
  bool FecharTodos();

  TFXmlEditor* EditorAtivo() const;
  QList<TFXmlEditor*> Editores() const;
  const TControllerManager& Controllers() const { return FControllers; }
  QMenu* MenuJanela() const { return FMenuJanela; }
  QListWidget* Gallery() const { return FGallery; }
  // The status code (0 to 4) shown for a file in the open-files list.
  int StatusOf(const TFXmlEditor* editor) const;
  QTreeWidget* Inspector() const { return FInspector; }
  // The unread counter's button ("tbtMensagens") and the tray icon of the new-notice balloon.
  QAction* Mensagens() const { return FMensagens; }
  QSystemTrayIcon* TrayIconNovaMensagem() const { return FTrayIconNovaMensagem; }

  // The inbox: the counter, the balloon, and the inbox window after a synchronisation.
  void AtualizarContadorMensagens();
  void NotificarNovasMensagens(int naoLidas);
  void AbrirMensagens();

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Opens the local files of a drop; "Nenhum arquivo." when it holds none.
  void AbrirSoltos(const QMimeData& dropped);

 private:
  struct RControllerComponents {
    QListWidgetItem* FGalleryItem = nullptr;
    TFXmlEditor* FEditor = nullptr;
    int FStatus = 0;
    std::vector<vexa::platform::TListenerToken> FTokens;
  };

  void FormCreate();
  void FormShow();
  void BuildActions();
  void BuildMenus();
  void BuildToolBar();
  void BuildDocks();
  QWidget* BuildLanding();
  // The status bar's pane that opens the maker's web site, when one is configured.
  void AdicionarPainelSite();
  // Shows the dock panels while files are open, except those that the user closed.
  void MostrarPaineis(bool mostrar);
  void AbrirArquivo(const QString& path);
  void SalvarArquivo(const IZelvanoControllerPtr& controller);
  void AtualizarMenus();
  void AtualizarTitulo();
  // The status bar says which commands of the active document wait for its validation.
  void MostrarComandosEmEspera();
  void ControllersChanged(TControllerOperation operation, const IZelvanoControllerPtr& controller);
  void Attach(const IZelvanoControllerPtr& controller);
  void Detach(const IZelvanoControllerPtr& controller);
  void ControllerValidate(const IZelvanoControllerPtr& controller, const TValidateArgs& args);
  void ControllerFileClose(const IZelvanoControllerPtr& controller);
  void XmlEditorActivate(TFXmlEditor* editor);
  void XmlEditorFormClose(TFXmlEditor* editor);
  QListWidgetItem* AdicionarItemArquivosAbertos(const QString& path);
  void DescreverItem(QListWidgetItem* item, const QString& path);
  void DefinirImagemStatus(const IZelvanoControllerPtr& controller, int status);
  void ExibirDadosArquivo(const QString& path);
  // The file as a read or a save of the controller has just left it, shown when its tab is the
  // one in front: reads end in any order, and another file's data wait for its tab to come
  // forward.
  void ExibirDadosArquivoSeAtivo(const IZelvanoControllerPtr& controller,
                                 const std::string& fileName);
  void ExibirInformacoesTiss(const vexa::tiss::TInformationGroupList* groups);
  RControllerComponents* ComponentsOf(const IZelvanoController* controller);
  // Takes every trace of a file that failed to open away.
  void Forget(const IZelvanoControllerPtr& controller, const QString& path, bool registered);

  std::shared_ptr<IProgramServices> FServices;
  vexa::platform::IExecutorPtr FExecutor;
  TValidationRoad FRoad;
  // The schemas that every file validates with: the per-user folder, or a private copy while the
  // data folder cannot be written. Kept until the documents have gone.
  std::unique_ptr<vexa::tiss::schemas::TSchemaFolder> FSchemaFolder;
  TControllerManager FControllers;
  vexa::platform::TListenerToken FControllersProc = 0;
  std::map<const IZelvanoController*, RControllerComponents> FControllerComponents;
  TMainMenuController FMainMenuController;

  QStackedWidget* FCentral = nullptr;
  QTabWidget* FTabs = nullptr;
  QDockWidget* FDockArquivos = nullptr;
  QDockWidget* FDockTiss = nullptr;
  std::set<const QDockWidget*> FPaineisFechados;
  bool FMostrandoPaineis = false;
  // The left panels' width, as the user last left it.
  int FLarguraPaineis = 300;
  QListWidget* FGallery = nullptr;
  QTreeWidget* FInspector = nullptr;
  QMenu* FMenuJanela = nullptr;
  QMenu* FMenuLocalizar = nullptr;
  QMenu* FMenuVisualizar = nullptr;
  QAction* FAbrir = nullptr;
  QAction* FSalvar = nullptr;
  QAction* FSalvarComo = nullptr;
  QAction* FSalvarTodos = nullptr;
  QAction* FFechar = nullptr;
  QAction* FFecharTodos = nullptr;
  QAction* FSair = nullptr;
  QAction* FLocalizar = nullptr;
  QAction* FValidar = nullptr;
  QAction* FFormatar = nullptr;
  QAction* FMensagens = nullptr;
  QAction* FVerificarAtualizacoes = nullptr;
  QSystemTrayIcon* FTrayIconNovaMensagem = nullptr;
  QAction* FConverterVersao = nullptr;

  bool FShown = false;
  QStringList FStartupNotices;
};

}  // namespace zelvano::ui
