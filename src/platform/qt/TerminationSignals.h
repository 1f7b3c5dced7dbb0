#pragma once

class QCoreApplication;

namespace vexa::platform::qt {

// Ends the application's event loop, as closing its window does, when the process is asked to
// end (SIGTERM, SIGINT, SIGHUP), so that what a run removes at its end (the private schema copy)
// is removed then too; the status is then 128 plus the signal's number, as a shell shows a run
// ended by it. A second such signal ends the process at once, as it would without this.
void QuitOnTerminationSignals(QCoreApplication& application);

}  // namespace vexa::platform::qt
