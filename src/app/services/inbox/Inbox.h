#pragma once

#include <functional>
#include <stop_token>
#include <string>

// The inbox of the maker's notices, without its windows: the synchronisation with the web
// service, the background job and the texts of the counter and of the balloon.
namespace zelvano {

class TInbox {
 public:
  TInbox() = delete;

  // The job's period.
  static constexpr int PeriodSeconds = 3600;

  // Fetches the notices from the service ("Util" model, unknown members ignored) and stores the
  // new ones, logging "MENSAGEM" / "SINCRONIZACAO" with their number when there are any. Every
  // failure (no endpoint set, the network, the service, the database) is swallowed.
  static void SincronizarMensagens(std::stop_token stopToken = {}) noexcept;

  // The background run: synchronises; when notices are unread, calls notify with their number
  // and logs "MENSAGEM" / "NOTIFICACAO"; then calls refreshCounter. Runs on the job runner's
  // thread; the two calls are the caller's to bring to the UI thread. Never raises.
  static void ExecutarJob(std::stop_token stopToken, const std::function<void(int)>& notify,
                          const std::function<void()>& refreshCounter) noexcept;

  // The unread notices stored; 0 when the database cannot tell.
  static int QtdNaoLidas() noexcept;

  // "1 mensagem não lida", "%d mensagens não lidas", empty for none.
  static std::string TextoContador(int naoLidas);
  // "Você tem 1 nova mensagem." / "Você tem %d novas mensagens." and, on the next line,
  // "Clique aqui para abri-la" / "Clique aqui para abri-las".
  static std::string TextoNotificacao(int naoLidas);
};

}  // namespace zelvano
