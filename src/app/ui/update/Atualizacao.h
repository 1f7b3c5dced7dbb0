#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "app/services/update/Changelog.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace zelvano {
class TAtualizacao;
class TFileDownloader;
}  // namespace zelvano

namespace zelvano::ui {

class TPackageFile;

// The update window: the news of the newer versions, the download of the newest one's package
// into the per-user cache folder, and the way out of the program so that the user installs it.
// Nothing downloaded is ever run: the folder with the package is opened for the system's
// installer. A mandatory newer version leaves the choice between updating and leaving.
class TFAtualizacao : public QDialog {
  Q_OBJECT

 public:
  // The five pages, by name.
  static constexpr const char* PageBaixando = "baixando";
  static constexpr const char* PageConcluido = "concluido";
  static constexpr const char* PageErro = "erro";
  static constexpr const char* PageCarregando = "carregando";
  static constexpr const char* PageNovaVersao = "nova_versao";

  // versions: the list of the check that found a newer version. check: the check object of
  // "Tentar novamente". closeProgram: ends the program through the main window's close road
  // (which asks about unsaved files and may refuse).
  TFAtualizacao(TVersionList versions, TAtualizacao& check, std::function<void()> closeProgram,
                QWidget* parent = nullptr);
  ~TFAtualizacao() override;

  QString CurrentPage() const;
  // The downloaded package, once complete.
  const QString& DownloadedFile() const { return FDownloadedFile; }

 public slots:
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildBaixando();
  QWidget* BuildConcluido();
  QWidget* BuildErro();
  QWidget* BuildCarregando();
  QWidget* BuildNovaVersao();
  void ShowPage(const char* name);
  void ShowReleaseNotes(const TVersionList& versions);
  void ShowError(const QString& text);
  void BaixarInstalar();
  void Download(const RVersion& version);
  void Instalar();
  void TentarNovamente();
  void OnVerifyNewVersion(bool newer, const TVersionList& versions, bool failed);
  void ShowLatest();
  void DownloadFinished(const QString& failure, const QString& path, const QString& folder);
  void OnProgress(int percent);
  void OpenDownloadPage();

  TVersionList FVersions;
  TAtualizacao& FCheck;
  std::function<void()> FCloseProgram;
  bool FFormClosed = false;
  // Set while a download runs; a close request meanwhile cancels it. The package is written
  // under a temporary name and put in place only when complete; the downloader, which writes
  // it and tells this window, goes first.
  std::unique_ptr<TPackageFile> FPackage;
  std::unique_ptr<TFileDownloader> FDownloader;
  bool FCloseAfterDownload = false;
  // Set when the user chose to close the program to install.
  bool FClosingToInstall = false;
  QString FDownloadedFile;

  QStackedWidget* FPages = nullptr;
  QLabel* FVelocidade = nullptr;
  QLabel* FRecebidos = nullptr;
  QProgressBar* FProgresso = nullptr;
  QLabel* FConcluido1 = nullptr;
  QLabel* FConcluido2 = nullptr;
  QPushButton* FInstalar = nullptr;
  QLabel* FErro = nullptr;
  QLabel* FNovaVersao = nullptr;
  QPlainTextEdit* FNotas = nullptr;
  QPushButton* FLembrar = nullptr;
  QLabel* FLinkSite = nullptr;
};

}  // namespace zelvano::ui
