#include "app/services/BackgroundServices.h"

#include <QCoreApplication>
#include <chrono>

#include "app/services/database/DataService.h"
#include "app/services/database/Database.h"
#include "app/services/web/NetworkClient.h"

namespace zelvano {

using namespace std::chrono_literals;

void IniciarServicos(TWebSettingsSource source) {
  SetWebSettingsSource(std::move(source));
  Network();  // made here, on the application's thread that serves it
  // Runs while the application is being destroyed, before its event machinery goes.
  qAddPostRoutine([] { EncerrarServicos(); });
}

void EncerrarServicos() noexcept {
  // The rows first: writing one may still start its summary for the log.
  TDataService::Encerrar(TDatabase::BusyTimeout + 1s);
  // The usage events still in flight are dropped.
  Network().Shutdown();
}

}  // namespace zelvano
