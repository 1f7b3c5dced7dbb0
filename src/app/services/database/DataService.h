#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/services/database/Entities.h"
#include "tiss/model/BindingInterfaces.h"

namespace zelvano {

// What the windows and the inbox job ask of the per-user database. Every call opens its own
// connection and closes it before it returns.
class TDataService {
 public:
  TDataService() = delete;

  // Records one validation of a bound file and sends its summary to the usage log. The
  // summary is read from the binding on the calling thread; the row is written, and the summary
  // sent, on the database's own worker, so the window never waits for a busy database (the
  // worker waits for it up to the busy timeout). Never raises.
  static void SalvarValidacaoInfo(const vexa::tiss::binding::IArquivoTissPtr& arquivoTiss,
                                  const std::string& filename, std::int64_t elapsedTime) noexcept;

  // Stores the notices whose identifier (letter case counts) is not stored yet, in the order
  // received, and calls onNewMessages (when given) with the number actually stored. A notice
  // that cannot be converted or stored is skipped. An error in opening the database or reading
  // the stored notices reaches the caller, after onNewMessages got the count reached.
  static void SincronizarMensagens(const std::vector<TMensagemDTO>& mensagens,
                                   const std::function<void(int)>& onNewMessages);

  // The number of stored notices not read yet, hidden ones included.
  static int QtdMensagensNaoLidas();

  // Writes one validation row on the calling thread, giving it a new key; what
  // SalvarValidacaoInfo's worker does. Raises SQLite's error.
  static void GravarValidacaoInfo(TValidacaoInfo& validacaoInfo);

  // True once every row handed to the worker before the call is written.
  static bool AguardarGravacoes(std::chrono::milliseconds timeout);
  // At exit: lets the worker finish its rows for at most timeout, then stops it.
  static void Encerrar(std::chrono::milliseconds timeout) noexcept;
};

}  // namespace zelvano
