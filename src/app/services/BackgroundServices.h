#pragma once

#include "app/services/web/WebSettings.h"

// The start and the end of the program's background services: the database writer (one worker
// thread) and the network client.
namespace zelvano {

// Called once on the main thread after the Qt application exists: installs where the web
// clients take their settings, and makes sure the workers stop before the application goes.
void IniciarServicos(TWebSettingsSource source);

// Lets the database worker finish its rows (a busy database included) and joins it, then ends
// the network's transfers (usage events still in flight are dropped). Idempotent; no worker
// thread outlives it.
void EncerrarServicos() noexcept;

}  // namespace zelvano
