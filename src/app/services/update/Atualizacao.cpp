#include "app/services/update/Atualizacao.h"

#include <fmt/format.h>

#include <QCoreApplication>
#include <QStandardPaths>
#include <exception>

#include "app/services/web/HttpGet.h"
#include "platform/Files.h"

namespace zelvano {

namespace {

constexpr const char* kConexaoFalhou =
    "Erro ao estabelecer conexão com o servidor de atualizações.";
// A list is a few kilobytes; a larger answer is not a list.
constexpr std::size_t kMaxListBytes = 1024 * 1024;

}  // namespace

std::filesystem::path TAtualizacao::CacheDirectory() {
  const std::filesystem::path folder =
      QStandardPaths::writableLocation(QStandardPaths::CacheLocation).toStdString();
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

std::filesystem::path TAtualizacao::ChangelogFileName() {
  return CacheDirectory() / "changelog.ini";
}

TAtualizacao::~TAtualizacao() {
  {
    std::lock_guard lock(FMutex);
    FAnswer.reset();
  }
  if (FThreadTask.joinable()) {
    FThreadTask.request_stop();
    FThreadTask.join();
  }
}

void TAtualizacao::SetOutcome(bool error, std::string text) {
  std::lock_guard lock(FMutex);
  FError = error;
  FErrorText = std::move(text);
}

bool TAtualizacao::Error() const {
  std::lock_guard lock(FMutex);
  return FError;
}

std::string TAtualizacao::ErrorText() const {
  std::lock_guard lock(FMutex);
  return FErrorText;
}

void TAtualizacao::DownloadChangelog(std::stop_token stopToken) {
  THttpHead head;
  std::string bytes;
  try {
    const TWebSettings settings = CurrentWebSettings();
    std::string site = settings.WebSite;
    while (!site.empty() && site.back() == '/') site.pop_back();
    if (site.empty()) throw EHttpError("O endereço do site não está configurado.");
    THttpGet http(settings);
    head = http.Get(
        site + VersionListPath, [](const THttpHead&) {},
        [&](std::string_view piece) {
          bytes += piece;
          if (bytes.size() > kMaxListBytes) throw EHttpError("A lista de versões é grande demais.");
        },
        stopToken);
    if (head.Status == 200) {
      vexa::platform::WriteFileSafely(ChangelogFileName(), bytes);
    }
  } catch (const std::exception&) {
    SetOutcome(true, kConexaoFalhou);
    throw EConexaoInternet(kConexaoFalhou);
  }
  if (head.Status != 200) {
    std::string text =
        fmt::format("{}\r\nCódigo: {}\r\nErro: {}", kConexaoFalhou, head.Status, head.Reason);
    SetOutcome(true, text);
    throw EConexaoInternet(text);
  }
  SetOutcome(false, {});
}

TVersionList TAtualizacao::LastVersions(std::stop_token stopToken) {
  DownloadChangelog(stopToken);
  std::string text;
  try {
    text = vexa::platform::ReadRegularFile(ChangelogFileName(), kMaxListBytes);
  } catch (const std::exception&) {
    // A list that cannot be read back reads as empty: no newer version.
  }
  return LerVersoes(text);
}

void TAtualizacao::VerifyNewVersion(TProcVerifyNewVersion callback) {
  if (FThreadTask.joinable()) {
    FThreadTask.request_stop();
    FThreadTask.join();
  }
  auto answer = std::make_shared<TAnswer>(TAnswer{std::move(callback)});
  {
    std::lock_guard lock(FMutex);
    FAnswer = answer;
  }
  FThreadTask = std::jthread([this, weak = std::weak_ptr<TAnswer>(answer)](
                                 std::stop_token stopToken) { Check(stopToken, weak); });
}

void TAtualizacao::Check(std::stop_token stopToken, std::weak_ptr<TAnswer> answer) {
  bool newer = false;
  bool failed = false;
  bool mandatory = false;
  TVersionList versions;
  try {
    versions = LastVersions(stopToken);
    newer = IsNewerThanCurrent(versions.front().versao);
    mandatory = ContainMandatoryVersions(versions);
  } catch (const EConexaoInternet&) {
    failed = true;
    versions.clear();
  } catch (const std::exception&) {
    return;  // nothing else is expected; no answer rather than a wrong one
  }
  if (stopToken.stop_requested() || QCoreApplication::instance() == nullptr) return;
  // Delivered on the application's thread; dropped when the check object went meanwhile.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [answer, newer, versions = std::move(versions), failed, mandatory] {
        if (const std::shared_ptr<TAnswer> alive = answer.lock()) {
          alive->Callback(newer, versions, failed, mandatory);
        }
      },
      Qt::QueuedConnection);
}

TAtualizacao& GetAtualizacao() {
  static std::mutex mutex;
  static std::unique_ptr<TAtualizacao> instance;
  std::lock_guard lock(mutex);
  if (!instance) {
    instance = std::make_unique<TAtualizacao>();
    // Its check thread ends while the application still runs.
    if (QCoreApplication::instance() != nullptr) {
      qAddPostRoutine([] {
        std::lock_guard end(mutex);
        instance.reset();
      });
    }
  }
  return *instance;
}

}  // namespace zelvano
