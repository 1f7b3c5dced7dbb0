#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <utility>
#include <vector>

namespace vexa::platform {

// What Attach returns, to detach the listener with.
using TListenerToken = std::uint64_t;

// A list of listeners to one kind of notification. Listeners are called in the order in which
// they were attached, duplicates included. A listener is detached by the token that Attach
// returned, since a std::function cannot be compared. Notify calls the listeners of a copy of
// the list, so a listener may attach or detach listeners (itself included) while it runs; the
// change applies to the next notification. The lock is held only while the list is read or
// changed, never while a listener runs.
template <class... TArgs>
class TObservable {
 public:
  using TListener = std::function<void(TArgs...)>;
  using TToken = TListenerToken;

  TObservable() = default;
  TObservable(const TObservable&) = delete;
  TObservable& operator=(const TObservable&) = delete;

  TToken Attach(TListener listener) {
    std::unique_lock lock(FMutex);
    const TToken token = ++FLastToken;
    FListeners.push_back({token, std::make_shared<const TListener>(std::move(listener))});
    return token;
  }

  // Removes the listener of that token; an unknown token changes nothing.
  void Detach(TToken token) {
    std::unique_lock lock(FMutex);
    for (auto entry = FListeners.begin(); entry != FListeners.end(); ++entry) {
      if (entry->Token == token) {
        FListeners.erase(entry);
        return;
      }
    }
  }

  std::size_t Count() const {
    std::shared_lock lock(FMutex);
    return FListeners.size();
  }

  // An exception of a listener ends the notification and reaches the caller.
  void Notify(TArgs... args) const {
    std::vector<TEntry> listeners;
    {
      std::shared_lock lock(FMutex);
      listeners = FListeners;
    }
    for (const TEntry& entry : listeners) (*entry.Listener)(args...);
  }

 private:
  struct TEntry {
    TToken Token;
    std::shared_ptr<const TListener> Listener;
  };

  mutable std::shared_mutex FMutex;
  std::vector<TEntry> FListeners;
  TToken FLastToken = 0;
};

}  // namespace vexa::platform
