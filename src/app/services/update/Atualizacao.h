#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <thread>

#include "app/services/update/Changelog.h"

// The update check: the version list of the maker's site, fetched into the per-user cache
// folder and read there, and the check that runs on a thread of its own.
namespace zelvano {

// The version list could not be fetched; the text is the one the update window shows.
class EConexaoInternet : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Whether the newest entry is newer than the running version, the list, whether the check
// failed, and whether the list holds a mandatory newer version.
using TProcVerifyNewVersion =
    std::function<void(bool newer, const TVersionList& versions, bool failed, bool mandatory)>;

class TAtualizacao {
 public:
  // The list's path on the maker's site.
  static constexpr const char* VersionListPath = "/atualizacoes/zezoveduroz.txt";
  // Where the list is kept and the packages are downloaded: the per-user cache folder.
  static std::filesystem::path CacheDirectory();
  static std::filesystem::path ChangelogFileName();

  TAtualizacao() = default;
  // Asks a check in progress to give up and waits for its thread; an answer not delivered yet
  // is dropped.
  ~TAtualizacao();
  TAtualizacao(const TAtualizacao&) = delete;
  TAtualizacao& operator=(const TAtualizacao&) = delete;

  // GETs the list (https only, plain http only to the loopback host) into changelog.ini.
  // EConexaoInternet with ErrorText on any failure: no web site set, the network, a status
  // other than 200 ("Código: %d" and "Erro: %s" on the lines after the first), a failed write.
  void DownloadChangelog(std::stop_token stopToken = {});
  // Fetches the list again and reads it (see LerVersoes).
  TVersionList LastVersions(std::stop_token stopToken = {});

  bool Error() const;
  std::string ErrorText() const;

  // Runs a check on a new thread and answers through callback on the UI thread (the thread of
  // the Qt application), once. A new check replaces one still running, whose answer is dropped.
  void VerifyNewVersion(TProcVerifyNewVersion callback);

 private:
  struct TAnswer {
    TProcVerifyNewVersion Callback;
  };

  void SetOutcome(bool error, std::string text);
  void Check(std::stop_token stopToken, std::weak_ptr<TAnswer> answer);

  mutable std::mutex FMutex;
  bool FError = false;
  std::string FErrorText;
  std::shared_ptr<TAnswer> FAnswer;
  std::jthread FThreadTask;
};

// The process-wide check object of the update window, made on first use; it lives until the
// program ends.
TAtualizacao& GetAtualizacao();

}  // namespace zelvano
