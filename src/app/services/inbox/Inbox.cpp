#include "app/services/inbox/Inbox.h"

#include <fmt/format.h>

#include <memory>
#include <vector>

#include "app/services/database/DataService.h"
#include "app/services/log/LogManager.h"
#include "app/services/web/ApiClient.h"
#include "app/services/web/NetworkClient.h"
#include "app/services/web/WebServices.h"

namespace zelvano {

namespace {

// Stores the notices fetched (none after a failure) on a worker, then tells done the unread ones.
void Guardar(std::vector<TMensagemDTO> mensagens, const TInbox::TSincronizado& done) {
  auto naoLidas = std::make_shared<int>(0);
  Network().Executor()->Run(
      [mensagens = std::move(mensagens), naoLidas] {
        try {
          TDataService::SincronizarMensagens(mensagens, [](int novas) {
            if (novas > 0) TLogManager::Log("MENSAGEM", "SINCRONIZACAO", std::to_string(novas));
          });
        } catch (...) {
          // The counter and the balloon use what is stored.
        }
        *naoLidas = TInbox::QtdNaoLidas();
      },
      [naoLidas, done] {
        if (done) done(*naoLidas);
      });
}

}  // namespace

void TInbox::SincronizarMensagens(const TNetworkContext& context, TSincronizado done) noexcept {
  try {
    // The store's end, like the answer, comes only while the context lives.
    done = context.Guarded(std::move(done));
    TApiClient client("Util", true);
    client.SetUri(client.ServiceAddress(kUtilServicePath));
    if (client.Uri().empty()) return Guardar({}, done);  // no service set: no connection at all
    TMensagemService(client, context)
        .ListMensagens([done](const std::string&, std::vector<TMensagemDTO> mensagens) {
          Guardar(std::move(mensagens), done);
        });
  } catch (...) {
    // Nothing could be started: nothing to tell.
  }
}

void TInbox::ExecutarJob(const TNetworkContext& context, std::function<void(int)> notify,
                         std::function<void()> refreshCounter) noexcept {
  SincronizarMensagens(context, [notify = std::move(notify),
                                 refreshCounter = std::move(refreshCounter)](int naoLidas) {
    if (naoLidas > 0) {
      if (notify) notify(naoLidas);
      TLogManager::Log("MENSAGEM", "NOTIFICACAO", std::to_string(naoLidas));
    }
    if (refreshCounter) refreshCounter();
  });
}

int TInbox::QtdNaoLidas() noexcept {
  try {
    return TDataService::QtdMensagensNaoLidas();
  } catch (...) {
    return 0;
  }
}

std::string TInbox::TextoContador(int naoLidas) {
  if (naoLidas == 1) return "1 mensagem não lida";
  if (naoLidas > 1) return fmt::format("{} mensagens não lidas", naoLidas);
  return {};
}

std::string TInbox::TextoNotificacao(int naoLidas) {
  if (naoLidas == 1) return "Você tem 1 nova mensagem.\nClique aqui para abri-la";
  return fmt::format("Você tem {} novas mensagens.\nClique aqui para abri-las", naoLidas);
}

}  // namespace zelvano
