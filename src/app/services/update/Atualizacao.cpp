/*
 * Fetches the version list from the configured site, stores it in the cache folder and answers
 * with the versions read back from that file. VerifyNewVersion builds on LastVersions and turns
 * its list into a verdict. Checks share the object's one context, so a new one displaces the one
 * before; the outcome is recorded in the object before the callback runs, which can therefore read
 * Error and ErrorText.
 */
#include "app/services/update/Atualizacao.h"

#include <fmt/format.h>

#include <QStandardPaths>
#include <exception>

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
  // A folder that cannot be made is not reported here; the write in LastVersions then fails and is
  // told as a failed connection.
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

std::filesystem::path TAtualizacao::ChangelogFileName() {
  return CacheDirectory() / "changelog.ini";
}

void TAtualizacao::SetOutcome(bool error, std::string text) {
  FError = error;
  FErrorText = std::move(text);
}

void TAtualizacao::LastVersions(TVersionsDone done) {
  FContext.Reset();
  const TWebSettings settings = CurrentWebSettings();
  // VersionListPath starts with a slash, so those at the end of the site are removed first. An
  // empty site leaves Address empty, and the failure comes through the callback like the others.
  std::string site = settings.WebSite;
  while (!site.empty() && site.back() == '/') site.pop_back();
  TNetworkRequest request;
  if (!site.empty()) request.Address = site + VersionListPath;
  request.FollowRedirects = true;
  request.Proxy = settings.Proxy;
  request.Timeout = settings.Timeout;
  request.MaxBytes = kMaxListBytes;
  Network().Send(FContext, std::move(request),
                 [this, done = std::move(done)](TNetworkResult result) {
                   const int status = result.Head.Status;
                   bool written = false;
                   // The list is a file of the program's own among the user's: where something
                   // of the user's stands at its name, it takes the next.
                   const std::filesystem::path list =
                       vexa::platform::FreeOwnFileName(ChangelogFileName());
                   // Anything else skips the write and leaves a list stored earlier untouched.
                   if (status == 200 && result.Ok()) {
                     try {
                       vexa::platform::WriteFileSafely(list, result.Body,
                                                       vexa::platform::TDurability::Synced,
                                                       vexa::platform::TLinks::Keep);
                       written = true;
                     } catch (const std::exception&) {
                       // told below as a failed connection
                     }
                   }
                   if (!written) {
                     // Only a status other than 200 adds detail: 404 appends its code and reason,
                     // while no status (0) or a failed write after 200 gives the plain message.
                     SetOutcome(true, status != 0 && status != 200
                                          ? fmt::format("{}\r\nCódigo: {}\r\nErro: {}",
                                                        kConexaoFalhou, status, result.Head.Reason)
                                          : kConexaoFalhou);
                     return done(true, {});
                   }
                   SetOutcome(false, {});
                   std::string text;
                   try {
                     text = vexa::platform::ReadRegularFile(list, kMaxListBytes,
                                                            vexa::platform::TLinks::Keep);
                   } catch (const std::exception&) {
                     // A list that cannot be read back reads as empty: no newer version.
                   }
                   done(false, LerVersoes(text));
                 });
}

void TAtualizacao::VerifyNewVersion(TProcVerifyNewVersion callback) {
  LastVersions([callback = std::move(callback)](bool failed, const TVersionList& versions) {
    if (failed) return callback(false, {}, true, false);
    // front() relies on LerVersoes returning at least one entry. A failed check passes an empty
    // list, so failed has to be tested first.
    callback(IsNewerThanCurrent(versions.front().versao), versions, false,
             ContainMandatoryVersions(versions));
  });
}

TAtualizacao& GetAtualizacao() {
  static TAtualizacao instance;
  return instance;
}

}  // namespace zelvano
