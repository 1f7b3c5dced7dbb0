#pragma once

#include "app/services/web/WebSettings.h"

// The start and the end of the program's background services: the database writer and the
// usage log, each one worker thread.
namespace zelvano {

// Called once on the main thread after the Qt application exists: installs where the web
// clients take their settings, and makes sure the workers stop before the application goes.
void IniciarServicos(TWebSettingsSource source);

// Lets the database worker finish its rows (a busy database included), gives the usage log at
// most 2 s, then stops and joins both workers. Idempotent; no worker thread outlives it.
void EncerrarServicos() noexcept;

}  // namespace zelvano
