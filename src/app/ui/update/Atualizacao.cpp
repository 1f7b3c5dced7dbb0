/*
 * Runs the update window, a dialog of five stacked pages that offers a newer version, downloads
 * its package and opens the folder it landed in. showEvent() starts on the offer; BaixarInstalar()
 * then leads through Download(), OnProgress() and DownloadFinished() to the finished or the error
 * page, where TentarNovamente() repeats the check. The first entry of FVersions is the one
 * downloaded. FPackage is created before FDownloader, which is built on it, and is released after
 * it. Closing goes through done(), which can postpone it for a running download or drop it while a
 * mandatory version is pending.
 */
#include "app/ui/update/Atualizacao.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <exception>

#include "app/services/log/LogManager.h"
#include "app/services/update/Atualizacao.h"
#include "app/services/update/FileDownloader.h"
#include "app/services/web/WebSettings.h"
#include "app/ui/DialogUtils.h"
#include "app/ui/Icons.h"
#include "app/util/ProgramVersion.h"
#include "platform/Files.h"

namespace zelvano::ui {

namespace {

// Holds accented letters, so it is turned into a QString with fromUtf8(), not fromLatin1().
constexpr const char* kCaption = "Atualização do Zelvano TISS";

// The services speak std::string and the widgets QString; the bytes are read as UTF-8.
QString Shown(const std::string& text) {
  return QString::fromStdString(text);
}

QLabel* Title(const QString& text) {
  auto* label = new QLabel(text);
  QFont font = label->font();
  font.setBold(true);
  font.setPointSizeF(font.pointSizeF() * 1.35);
  label->setFont(font);
  label->setWordWrap(true);
  return label;
}

// Plain text is forced because QLabel otherwise guesses the format, and a message or path that
// looks like markup would be rendered instead of shown as written. A name is given only to labels
// that must be found later by objectName.
QLabel* Text(const QString& text, const char* name = nullptr) {
  auto* label = new QLabel(text);
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  if (name != nullptr) label->setObjectName(QString::fromLatin1(name));
  return label;
}

// Auto-default is off so that merely focusing a button does not make it the one Return presses;
// ShowPage() makes that choice itself.
QPushButton* Button(const QString& text, const char* name) {
  auto* button = new QPushButton(text);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  return button;
}

// A page with its content on top and its buttons at the bottom right.
QWidget* Page(const char* name, const QList<QWidget*>& content,
              const QList<QPushButton*>& buttons) {
  auto* page = new QWidget;
  page->setObjectName(QString::fromLatin1(name));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(18, 16, 18, 14);
  layout->setSpacing(10);
  for (QWidget* widget : content) layout->addWidget(widget);
  layout->addStretch();
  auto* row = new QHBoxLayout;
  row->addStretch();
  for (QPushButton* button : buttons) row->addWidget(button);
  layout->addLayout(row);
  return page;
}

// The package's name in the cache folder: the last part of its address, or one of our own.
QString PackageFileName(const RVersion& version) {
  // QUrl::path() leaves out the query, so a path /pacotes/abc.deb followed by ?v=2 gives abc.deb,
  // while a path ending in a slash gives an empty name.
  const QString name = QFileInfo(QUrl(Shown(version.link_download)).path()).fileName();
  // "." and ".." would stand for the cache folder itself or its parent, not for a file in it. With
  // versao 3.2 the substitute name is zezoveduroz-3.2.
  if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..")) {
    return QStringLiteral("zezoveduroz-%1").arg(Shown(version.versao));
  }
  return name;
}

}  // namespace

// The package as it arrives: the temporary file of a replacement of the package's name, which
// is a file of the program's own (what else stands at the name, a folder or a link, is refused,
// never replaced nor written through), put in place by Commit only when whole; dropped when it
// goes uncommitted.
class TPackageFile : public QFile {
 public:
  explicit TPackageFile(const QString& path)
      : FReplacement(path.toStdString(), vexa::platform::TDurability::Synced,
                     vexa::platform::TLinks::Keep) {
    // The descriptor belongs to FReplacement; with DontCloseHandle, closing the QFile leaves it
    // open for the Commit that follows.
    open(FReplacement.Descriptor(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle);
  }

  // The failure, empty when the package is in place.
  QString Commit(const QString& path) {
    // QFile buffers its writes, so they are flushed to the descriptor first: bytes still in the
    // buffer would otherwise be missing from the file put in place. A failed flush returns before
    // the replacement is committed.
    if (!flush()) return QStringLiteral("Erro ao gravar %1: %2").arg(path, errorString());
    close();
    try {
      FReplacement.Commit();
    } catch (const vexa::platform::EFileError& error) {
      return QStringLiteral("Erro ao gravar %1: %2")
          .arg(path, QString::fromStdString(vexa::platform::ReasonText(error.Reason())));
    }
    return {};
  }

 private:
  vexa::platform::TFileReplacement FReplacement;
};

// The order in which pages are added carries no meaning, since ShowPage() finds them by object
// name. The first one added is merely current until showEvent() picks the page to open on.
TFAtualizacao::TFAtualizacao(TVersionList versions, TAtualizacao& check,
                             std::function<void()> closeProgram, QWidget* parent)
    : QDialog(parent),
      FVersions(std::move(versions)),
      FCheck(check),
      FCloseProgram(std::move(closeProgram)) {
  setWindowTitle(QString::fromUtf8(kCaption));
  setWindowIcon(Icon(TIcon::Atualizacoes));
  FPages = new QStackedWidget;
  FPages->addWidget(BuildBaixando());
  FPages->addWidget(BuildConcluido());
  FPages->addWidget(BuildErro());
  FPages->addWidget(BuildCarregando());
  FPages->addWidget(BuildNovaVersao());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FPages);
  setFixedSize(600, 420);
}

// A download still running ends with the downloader, and its partial file is dropped.
TFAtualizacao::~TFAtualizacao() = default;

QWidget* TFAtualizacao::BuildBaixando() {
  FVelocidade = Text(QStringLiteral("0 KB/s"), "lbVelocidade");
  FRecebidos = Text(QStringLiteral("0 MB"), "lbRecebidos");
  FProgresso = new QProgressBar;
  FProgresso->setObjectName(QStringLiteral("progresso"));
  FProgresso->setRange(0, 100);
  FProgresso->setValue(0);
  auto* numbers = new QWidget;
  auto* grid = new QHBoxLayout(numbers);
  grid->setContentsMargins(0, 6, 0, 0);
  // The two values get stretch 1 and their captions 0, so the spare width goes to the numbers and
  // the captions stay put as the numbers grow.
  for (QLabel* label : {Text(QStringLiteral("Taxa de Transferência:")), FVelocidade,
                        Text(QStringLiteral("Dados Recebidos:")), FRecebidos}) {
    label->setWordWrap(false);  // one line each: the numbers change many times a second
    grid->addWidget(label, label == FVelocidade || label == FRecebidos ? 1 : 0);
  }
  QPushButton* cancelar =
      Button(QStringLiteral("Cancelar o download [ESC]"), "btnCancelarDownload");
  // Takes the same road as Esc and the window's close button: reject() ends in done(), which
  // cancels the running download before it lets the window close.
  connect(cancelar, &QPushButton::clicked, this, [this] { reject(); });
  return Page(PageBaixando,
              {Title(QStringLiteral("Recebendo atualização...")),
               Text(QStringLiteral("O pacote da nova versão fica na pasta de downloads do "
                                   "Zelvano TISS, que será aberta ao fim: o instalador do "
                                   "sistema o instala a partir dela.")),
               numbers, FProgresso},
              {cancelar});
}

// This page serves two endings: DownloadFinished() fills it with the package's path and shows
// FInstalar, ShowLatest() fills it with the current version and hides the button again. It is
// built hidden, so whoever shows the page decides on the button.
QWidget* TFAtualizacao::BuildConcluido() {
  FConcluido1 = Title(QStringLiteral("Concluído"));
  FConcluido1->setObjectName(QStringLiteral("lbConcluido1"));
  FConcluido2 = Text(QStringLiteral("Concluído"), "lbConcluido2");
  FConcluido2->setTextInteractionFlags(Qt::TextSelectableByMouse);
  FInstalar = Button(QStringLiteral("Instalar a nova versão do Zelvano TISS"), "btnInstalar");
  FInstalar->hide();
  connect(FInstalar, &QPushButton::clicked, this, [this] { Instalar(); });
  return Page(PageConcluido, {FConcluido1, FConcluido2}, {FInstalar});
}

QWidget* TFAtualizacao::BuildErro() {
  FErro = Text({}, "lbErro");
  FErro->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QPushButton* tentar = Button(QStringLiteral("Tentar novamente"), "btnTentarNovamente");
  connect(tentar, &QPushButton::clicked, this, [this] { TentarNovamente(); });
  QPushButton* cancelar = Button(QStringLiteral("Cancelar"), "btnCancelar");
  connect(cancelar, &QPushButton::clicked, this, [this] { reject(); });
  return Page(PageErro, {Title(QStringLiteral("Erro!")), FErro}, {tentar, cancelar});
}

QWidget* TFAtualizacao::BuildCarregando() {
  auto* busy = new QProgressBar;
  // An equal minimum and maximum turn QProgressBar into a busy indicator without a percentage.
  busy->setRange(0, 0);  // moves while the information comes
  busy->setTextVisible(false);
  auto* aguarde = Text(QStringLiteral("Aguarde, obtendo informações..."));
  aguarde->setAlignment(Qt::AlignCenter);
  auto* page = Page(PageCarregando, {busy, aguarde}, {});
  // Page() already puts a stretch below the content; one more above it centres the bar and its
  // text vertically. The cast holds because Page() always lays out with a QVBoxLayout.
  static_cast<QVBoxLayout*>(page->layout())->insertStretch(0);
  return page;
}

QWidget* TFAtualizacao::BuildNovaVersao() {
  FNovaVersao = Text({}, "lb_nova_versao1");
  FNotas = new QPlainTextEdit;
  FNotas->setObjectName(QStringLiteral("memo_notas"));
  FNotas->setReadOnly(true);
  FNotas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FNotas->setMinimumHeight(170);
  FLinkSite =
      Text(QStringLiteral("Clique aqui para fazer o download diretamente pelo site"), "lbLinkSite");
  // FLinkSite is an ordinary label; eventFilter() gives it the look and the click of a link.
  FLinkSite->installEventFilter(this);
  QPushButton* baixar = Button(QStringLiteral("Baixar / Instalar"), "btnBaixarInstalar");
  baixar->setDefault(true);
  connect(baixar, &QPushButton::clicked, this, [this] { BaixarInstalar(); });
  FLembrar = Button(QStringLiteral("Lembrar Mais Tarde"), "btnLembrarMaisTarde");
  connect(FLembrar, &QPushButton::clicked, this, [this] {
    TLogManager::Log("ATUALIZACAO", "LEMBRAR MAIS TARDE", "");
    reject();
  });
  return Page(PageNovaVersao,
              {Title(QStringLiteral("Uma nova versão do Zelvano TISS está disponível!")),
               FNovaVersao, Text(QStringLiteral("Notas de Lançamento:")), FNotas, FLinkSite},
              {baixar, FLembrar});
}

QString TFAtualizacao::CurrentPage() const {
  return FPages->currentWidget()->objectName();
}

// A name that matches no page leaves the current one in place. Set the visibility of a page's
// buttons before calling this, because the focus is chosen here from what is hidden at that
// moment.
void TFAtualizacao::ShowPage(const char* name) {
  if (auto* page = FPages->findChild<QWidget*>(QString::fromLatin1(name))) {
    FPages->setCurrentWidget(page);
    // The keyboard goes to the page's first visible button, which Return presses.
    for (auto* button : page->findChildren<QPushButton*>()) {
      // isHidden() looks at the button's own state; isVisible() would also be false for a button
      // whose page or window is not on screen yet.
      if (!button->isHidden()) {
        button->setDefault(true);
        button->setFocus();
        break;
      }
    }
  }
}

// Clears FFormClosed so that answers to a check are accepted again after an earlier closing, and
// returns to the offer whatever page was left open.
void TFAtualizacao::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FFormClosed = false;
  // Decided from the list that the check found: no second fetch on the UI thread.
  FLembrar->setVisible(!ContainMandatoryVersions(FVersions));
  ShowPage(PageNovaVersao);
  ShowReleaseNotes(FVersions);
}

void TFAtualizacao::ShowReleaseNotes(const TVersionList& versions) {
  FNovaVersao->setText(Shown(LinhaNovaVersao(versions)));
  FNotas->setPlainText(Shown(NotasDeLancamento(versions)));
}

void TFAtualizacao::ShowError(const QString& text) {
  FErro->setText(text);
  ShowPage(PageErro);
}

// Without a version, or with one that has no package address, the user is sent to the site
// instead. The empty() test comes first because front() on an empty list is undefined.
void TFAtualizacao::BaixarInstalar() {
  TLogManager::Log("ATUALIZACAO", "BAIXAR/INSTALAR", "");
  if (FVersions.empty() || FVersions.front().link_download.empty()) {
    OpenDownloadPage();
    return;
  }
  Download(FVersions.front());
}

void TFAtualizacao::Download(const RVersion& version) {
  // The waiting page stays up until the first progress report below 100 arrives, when OnProgress()
  // switches to the download page.
  ShowPage(PageCarregando);
  const QString folder = QString::fromStdString(TAtualizacao::CacheDirectory().string());
  // Where something of the user's stands at the package's name, the package takes the next.
  const QString path = QString::fromStdString(
      vexa::platform::FreeOwnFileName(QDir(folder).filePath(PackageFileName(version)).toStdString())
          .string());
  try {
    // Creating the package opens its temporary file, so a folder that cannot be written to is
    // reported here, before any transfer begins.
    FPackage = std::make_unique<TPackageFile>(path);
  } catch (const vexa::platform::EFileError& error) {
    ShowError(QStringLiteral("Não foi possível criar o arquivo %1: %2")
                  .arg(path, QString::fromStdString(vexa::platform::ReasonText(error.Reason()))));
    return;
  }
  // The downloader's handlers and end run only while it is here, as a member of this window.
  FDownloader = std::make_unique<TFileDownloader>(*FPackage);
  FDownloader->AddObserver(
      std::make_shared<TDownloadProgressObserver>([this](int percent) { OnProgress(percent); }));
  FDownloader->AddObserver(std::make_shared<TBytesDownloadedObserver>(
      [this](const std::string& text) { FRecebidos->setText(Shown(text)); }));
  FDownloader->AddObserver(std::make_shared<TDownloadSpeedObserver>(
      [this](const std::string& text) { FVelocidade->setText(Shown(text)); }));
  // The package is committed only after a transfer without error. A failed commit becomes the
  // failure text, so DownloadFinished() handles both kinds of error alike; path and folder are
  // copied because Download() has returned by then.
  FDownloader->Get(version.link_download, [this, path, folder](const std::string& error) {
    QString failure = QString::fromStdString(error);
    if (failure.isEmpty()) failure = FPackage->Commit(path);
    DownloadFinished(failure, path, folder);
  });
}

void TFAtualizacao::DownloadFinished(const QString& failure, const QString& path,
                                     const QString& folder) {
  // done() takes a non-null FDownloader for a running download, so it is cleared before reject()
  // below; otherwise the window would ask for another cancel instead of closing. It also goes
  // before the package it was built on.
  FDownloader.reset();
  FPackage.reset();
  // Set by done() when the user closed the window mid-download. The flag is cleared first, then
  // the closing is tried again, and the outcome of the transfer is no longer shown.
  if (FCloseAfterDownload) {
    FCloseAfterDownload = false;
    reject();
    return;
  }
  if (!failure.isEmpty()) {
    ShowError(failure);
    return;
  }
  FDownloadedFile = path;
  FConcluido1->setText(QStringLiteral("Download concluído!"));
  FConcluido2->setText(path);
  // Shown before ShowPage(), so that the button is found there and receives the keyboard focus.
  FInstalar->show();
  ShowPage(PageConcluido);
  // The package is installed with the system's installer, from its folder.
  TDialogUtils::AbrirPasta(folder);
}

void TFAtualizacao::OnProgress(int percent) {
  // Completion only fills the bar; the move to the next page is left to DownloadFinished(), which
  // knows whether the file was also put in place.
  if (percent == 100) {
    FProgresso->setRange(0, 100);
    FProgresso->setValue(100);
    return;
  }
  if (CurrentPage() != QLatin1String(PageBaixando)) ShowPage(PageBaixando);
  // A negative value means the share is unknown and switches to the busy bar. The normal range is
  // set again with each known value, so a report of -1 followed by 42 goes from the moving bar to
  // 42 of 100.
  if (percent < 0) {
    FProgresso->setRange(0, 0);
  } else {
    FProgresso->setRange(0, 100);
    FProgresso->setValue(percent);
  }
}

void TFAtualizacao::Instalar() {
  // The file may have been moved or deleted since the download ended, so it is looked up again
  // before the program is closed for it.
  if (!QFileInfo::exists(FDownloadedFile)) {
    TDialogUtils::ShowMessage(QStringLiteral("Atualizador não localizado!"), TMsgDlgType::Error);
    return;
  }
  // The program does not install anything itself: it closes, and the system's installer takes
  // the package from its folder.
  const QString folder = QFileInfo(FDownloadedFile).absolutePath();
  if (!TDialogUtils::JanelaSimNao(
          QStringLiteral("Confirmação"),
          QStringLiteral("O pacote da nova versão está em %1.\rO Zelvano TISS será fechado e a "
                         "pasta do pacote aberta, para que o instalador do sistema o instale."
                         "\rDeseja fechar o programa agora?")
              .arg(QDir::toNativeSeparators(FDownloadedFile)),
          bSim)) {
    return;
  }
  TDialogUtils::AbrirPasta(folder);
  // Must be set before accept(), which runs done(): without it a mandatory version would bring up
  // the question whether to update now, just as the user is doing so.
  FClosingToInstall = true;
  accept();
  if (FCloseProgram) FCloseProgram();
}

void TFAtualizacao::TentarNovamente() {
  ShowPage(PageCarregando);
  // The answer may come after this window has been destroyed; the QPointer is null by then and the
  // answer is dropped. A window closed but still alive is covered by FFormClosed in
  // OnVerifyNewVersion().
  const QPointer<TFAtualizacao> self(this);
  FCheck.VerifyNewVersion(
      [self](bool newer, const TVersionList& versions, bool failed, bool /*mandatory*/) {
        if (self) self->OnVerifyNewVersion(newer, versions, failed);
      });
}

// A failure is tested before newer, so a failed check leaves FVersions as it was. A newer list
// replaces it, and with it both the package that BaixarInstalar() takes and the mandatory rule
// applied in done().
void TFAtualizacao::OnVerifyNewVersion(bool newer, const TVersionList& versions, bool failed) {
  if (FFormClosed) return;
  if (failed) {
    ShowError(Shown(FCheck.ErrorText()));
  } else if (newer) {
    FVersions = versions;
    // A mandatory version cannot be put off, so the button to be reminded later disappears when
    // the list contains one.
    FLembrar->setVisible(!ContainMandatoryVersions(FVersions));
    ShowPage(PageNovaVersao);
    ShowReleaseNotes(FVersions);
  } else {
    ShowLatest();
  }
}

void TFAtualizacao::ShowLatest() {
  FConcluido1->setText(QStringLiteral("O Zelvano TISS está atualizado."));
  FConcluido2->setText(
      QStringLiteral("Versão %1 é a mais recente disponível.").arg(QLatin1String(kVersaoSistema)));
  FInstalar->hide();
  ShowPage(PageConcluido);
}

void TFAtualizacao::OpenDownloadPage() {
  std::string site = CurrentWebSettings().WebSite;
  while (!site.empty() && site.back() == '/') site.pop_back();
  if (site.empty()) {
    TDialogUtils::ShowMessage(QStringLiteral("O endereço do site não está configurado."),
                              TMsgDlgType::Warning);
    return;
  }
  TDialogUtils::AbrirEndereco(Shown(site + "/download/"));
}

// Closing has three outcomes. With a download running it is put off: the flag is set before
// Cancel(), so it is already in place whenever DownloadFinished() runs and calls reject(), which
// comes back here without a downloader. With a mandatory version pending, the user either stays in
// the window or leaves the whole program. Otherwise the dialog simply closes.
void TFAtualizacao::done(int result) {
  if (FDownloader) {
    // Closed once the download has given up, and its partial file is gone.
    FCloseAfterDownload = true;
    FDownloader->Cancel();
    return;
  }
  if (!FClosingToInstall && ContainMandatoryVersions(FVersions)) {
    if (TDialogUtils::JanelaSimNao(QStringLiteral("Confirmação"),
                                   QStringLiteral("Uma nova versão está disponível e o zelvano "
                                                  "precisa ser atualizado para continuar. "
                                                  "Atualizar agora?"),
                                   bSim)) {
      // Answering yes keeps the window open, since QDialog::done() is not reached.
      return;
    }
    // Set before the dialog ends, so that a check still under way finds the window closed and does
    // not change its pages.
    FFormClosed = true;
    QDialog::done(result);
    if (FCloseProgram) FCloseProgram();
    return;
  }
  FFormClosed = true;
  QDialog::done(result);
}

bool TFAtualizacao::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FLinkSite) {
    switch (event->type()) {
      case QEvent::Enter:
        FLinkSite->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
        FLinkSite->setCursor(Qt::PointingHandCursor);
        break;
      case QEvent::Leave:
        FLinkSite->setStyleSheet(QStringLiteral("color: black;"));
        FLinkSite->unsetCursor();
        break;
      case QEvent::MouseButtonRelease:
        OpenDownloadPage();
        // The release is consumed here; the hover events above only restyle the label and continue
        // to the default handling.
        return true;
      default:
        break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace zelvano::ui
