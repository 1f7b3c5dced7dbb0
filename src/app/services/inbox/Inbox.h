#pragma once

#include <functional>
#include <string>

#include "app/services/web/NetworkClient.h"

// The inbox of the maker's notices, without its windows: the synchronisation with the web
// service, the background job and the texts of the counter and of the balloon.
namespace zelvano {

class TInbox {
 public:
  TInbox() = delete;

  // The job's period.
  static constexpr int PeriodSeconds = 3600;

  // The unread notices stored once a synchronisation has ended.
  using TSincronizado = std::function<void(int naoLidas)>;

  // Fetches the notices from the service ("Util" model, unknown members ignored) and stores the
  // new ones on a worker, logging "MENSAGEM" / "SINCRONIZACAO" with their number when there are
  // any; then done runs on the application's thread. Every failure (no endpoint set, the
  // network, the service, the database) is swallowed: done still runs, with what is stored,
  // unless context has ended by then.
  static void SincronizarMensagens(const TNetworkContext& context, TSincronizado done) noexcept;

  // The periodic run: synchronises; when notices are unread, calls notify with their number and
  // logs "MENSAGEM" / "NOTIFICACAO"; then calls refreshCounter. Both run on the application's
  // thread. Never raises.
  static void ExecutarJob(const TNetworkContext& context, std::function<void(int)> notify,
                          std::function<void()> refreshCounter) noexcept;

  // The unread notices stored; 0 when the database cannot tell.
  static int QtdNaoLidas() noexcept;

  // "1 mensagem não lida", "%d mensagens não lidas", empty for none.
  static std::string TextoContador(int naoLidas);
  // "Você tem 1 nova mensagem." / "Você tem %d novas mensagens." and, on the next line,
  // "Clique aqui para abri-la" / "Clique aqui para abri-las".
  static std::string TextoNotificacao(int naoLidas);
};

}  // namespace zelvano
