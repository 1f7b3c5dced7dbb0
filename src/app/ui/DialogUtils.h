#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QDialog;
class QUrl;
class QWidget;

namespace zelvano::ui {

// The kinds of the program's message box.
enum class TMsgDlgType { Warning, Error, Information, Confirmation, Custom };

// The button that a yes/no question selects by default.
enum TBotao { bSim = 0, bNao = 1 };

enum class TSaveAnswer { Sim, Nao, Cancelar };

// Every modal box and file dialog the windows open; tests replace it so that no test runs a
// modal loop.
class IDialogs {
 public:
  virtual ~IDialogs() = default;

  enum class TIcon { Information, Warning, Error, Question };

  virtual void ShowMessage(const QString& caption, const QString& text, TIcon icon) = 0;
  virtual bool AskYesNo(const QString& caption, const QString& text, bool yesIsDefault) = 0;
  // Sim, Não, Cancelar, Cancelar the default.
  virtual TSaveAnswer AskSave(const QString& caption, const QString& text) = 0;
  // The TISS files chosen to open (none when cancelled).
  virtual QStringList OpenTissFiles(QWidget* parent, const QString& folder) = 0;
  // A file name to save under, filter and default extension given (empty when cancelled); asks
  // before overwriting.
  virtual QString SaveFileName(QWidget* parent, const QString& initialPath, const QString& filter,
                               const QString& extension) = 0;
  // The position of the chosen fix among their descriptions, the first preselected; -1 for
  // Cancelar.
  virtual int ChooseSolver(QWidget* parent, const QStringList& descriptions) = 0;
  // Shows one of the program's own dialogs modally; true when it closed with OK.
  virtual bool Execute(QDialog& dialog) = 0;
  // Hands an address that the caller has checked to the desktop (the browser, the file
  // manager for a folder) without waiting on the window's thread; when no program opens it, the
  // user is told so afterwards.
  virtual void OpenUrl(const QUrl& url) = 0;
  // Hands a file the program has just written to its default program, as OpenUrl does; when
  // none opens it, the user is told that it was written, where, and that it could not be opened.
  virtual void OpenWrittenFile(const QString& fileName) = 0;
};

// The program's standard boxes, through the dialogs in use.
class TDialogUtils {
 public:
  TDialogUtils() = delete;

  // An OK box captioned "Atenção", "Erro" or "Informação"; the confirmation and custom kinds
  // show nothing.
  static void ShowMessage(const QString& mensagem, TMsgDlgType tipo);
  // True when the user answered Sim.
  static bool JanelaSimNao(const QString& titulo, const QString& mensagem, TBotao BotaoSelecionado);

  // Opens a web address in the browser when it is http or https with a host; any other address
  // (another scheme, a local file) is not opened and the user is told so. True when opened.
  static bool AbrirEndereco(const QString& endereco);
  // Shows a folder of the program's own in the file manager.
  static void AbrirPasta(const QString& pasta);

  static IDialogs& Dialogs();
  // Replaces the dialogs in use (the real ones when given nothing); returns the previous ones.
  static std::unique_ptr<IDialogs> SetDialogs(std::unique_ptr<IDialogs> dialogs);
};

// The real boxes.
class TQtDialogs : public IDialogs {
 public:
  void ShowMessage(const QString& caption, const QString& text, TIcon icon) override;
  bool AskYesNo(const QString& caption, const QString& text, bool yesIsDefault) override;
  TSaveAnswer AskSave(const QString& caption, const QString& text) override;
  QStringList OpenTissFiles(QWidget* parent, const QString& folder) override;
  QString SaveFileName(QWidget* parent, const QString& initialPath, const QString& filter,
                       const QString& extension) override;
  int ChooseSolver(QWidget* parent, const QStringList& descriptions) override;
  bool Execute(QDialog& dialog) override;
  void OpenUrl(const QUrl& url) override;
  void OpenWrittenFile(const QString& fileName) override;
};

}  // namespace zelvano::ui
