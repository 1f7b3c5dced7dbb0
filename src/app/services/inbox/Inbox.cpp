#include "app/services/inbox/Inbox.h"

#include <fmt/format.h>

#include <exception>

#include "app/services/database/DataService.h"
#include "app/services/log/LogManager.h"
#include "app/services/web/ApiClient.h"
#include "app/services/web/WebServices.h"

namespace zelvano {

void TInbox::SincronizarMensagens(std::stop_token stopToken) noexcept {
  try {
    TApiClient client("Util", true);
    client.SetUri(client.ServiceAddress(kUtilServicePath));
    if (client.Uri().empty()) return;  // no service set: no connection at all
    const std::vector<TMensagemDTO> mensagens = TMensagemService(client).ListMensagens(stopToken);
    TDataService::SincronizarMensagens(mensagens, [](int novas) {
      if (novas > 0) TLogManager::Log("MENSAGEM", "SINCRONIZACAO", std::to_string(novas));
    });
  } catch (...) {
    // The counter and the balloon use what is stored.
  }
}

void TInbox::ExecutarJob(std::stop_token stopToken, const std::function<void(int)>& notify,
                         const std::function<void()>& refreshCounter) noexcept {
  try {
    SincronizarMensagens(stopToken);
    if (stopToken.stop_requested()) return;
    if (const int naoLidas = QtdNaoLidas(); naoLidas > 0) {
      if (notify) notify(naoLidas);
      TLogManager::Log("MENSAGEM", "NOTIFICACAO", std::to_string(naoLidas));
    }
    if (refreshCounter) refreshCounter();
  } catch (...) {
    // A background run never ends the runner.
  }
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
