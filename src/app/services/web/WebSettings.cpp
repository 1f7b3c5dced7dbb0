/*
 * Keeps the one process-wide settings source behind a mutex and asks it anew on each read.
 */
#include "app/services/web/WebSettings.h"

#include <mutex>
#include <utility>

namespace zelvano {

namespace {

std::mutex& SourceMutex() {
  static std::mutex mutex;
  return mutex;
}

TWebSettingsSource& Source() {
  static TWebSettingsSource source;
  return source;
}

}  // namespace

void SetWebSettingsSource(TWebSettingsSource source) {
  std::lock_guard lock(SourceMutex());
  Source() = std::move(source);
}

TWebSettings CurrentWebSettings() {
  TWebSettingsSource source;
  {
    std::lock_guard lock(SourceMutex());
    // Copied so that source() runs unlocked and may itself call SetWebSettingsSource without a
    // deadlock.
    source = Source();
  }
  return source ? source() : TWebSettings{};
}

}  // namespace zelvano
