#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/services/update/Changelog.h"
#include "app/services/web/NetworkClient.h"

// The update check: the version list of the maker's site, fetched into the per-user cache
// folder and read there, through the program's network client.
namespace zelvano {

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

  // The list as read, or nothing with failed set (ErrorText then says why).
  using TVersionsDone = std::function<void(bool failed, const TVersionList& versions)>;

  TAtualizacao() = default;
  TAtualizacao(const TAtualizacao&) = delete;
  TAtualizacao& operator=(const TAtualizacao&) = delete;

  // GETs the list (https only, plain http only to the loopback host) into changelog.ini (or the
  // next of its names, where something of the user's stands at it: see
  // platform::OwnFileNames), reads it back (see LerVersoes) and answers on the application's
  // thread. A failure gives ErrorText: no web site set, the network, a status other than 200
  // ("Código: %d" and "Erro: %s" on the lines after the first), a failed write.
  void LastVersions(TVersionsDone done);

  bool Error() const { return FError; }
  const std::string& ErrorText() const { return FErrorText; }

  // Runs a check and answers through callback on the application's thread, once. A new check
  // replaces one still running, whose answer is dropped.
  void VerifyNewVersion(TProcVerifyNewVersion callback);

 private:
  void SetOutcome(bool error, std::string text);

  bool FError = false;
  std::string FErrorText;
  // The check in progress: it ends, its answer dropped, when a new one starts or the object
  // goes.
  TNetworkContext FContext;
};

// The process-wide check object of the update window, made on first use on the application's
// thread; it lives until the program ends.
TAtualizacao& GetAtualizacao();

}  // namespace zelvano
