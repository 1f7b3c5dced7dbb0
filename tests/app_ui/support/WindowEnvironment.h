#pragma once

#include <QThreadPool>
#include <chrono>
#include <memory>

#include "app/services/database/DataService.h"
#include "support/RecordingDialogs.h"
#include "support/TempFolder.h"

namespace zelvano::ui::test {

// What one window test runs in: fresh per-user data, settings and cache folders, and dialogs
// that answer from the test's script.
class TWindowEnvironment {
 public:
  TWindowEnvironment() : FDialogs(new TRecordingDialogs) {
    TDialogUtils::SetDialogs(std::unique_ptr<IDialogs>(FDialogs));
  }
  // The history rows that the windows handed to the database's worker, and the jobs they left
  // on the thread pool, write into this folder from their own threads: they are waited for, as
  // the program's own end waits for them, before the folder goes.
  ~TWindowEnvironment() {
    TDialogUtils::SetDialogs(nullptr);
    QThreadPool::globalInstance()->waitForDone(30000);
    TDataService::AguardarGravacoes(std::chrono::seconds(30));
  }
  TWindowEnvironment(const TWindowEnvironment&) = delete;
  TWindowEnvironment& operator=(const TWindowEnvironment&) = delete;

  const std::filesystem::path& Folder() const { return FFolder.Path(); }
  TRecordingDialogs& Dialogs() { return *FDialogs; }

 private:
  vexa::test::TempFolder FFolder;
  vexa::test::ScopedEnv FData{"XDG_DATA_HOME", (FFolder.Path() / "data").string()};
  vexa::test::ScopedEnv FConfig{"XDG_CONFIG_HOME", (FFolder.Path() / "config").string()};
  vexa::test::ScopedEnv FCache{"XDG_CACHE_HOME", (FFolder.Path() / "cache").string()};
  TRecordingDialogs* FDialogs;
};

}  // namespace zelvano::ui::test
