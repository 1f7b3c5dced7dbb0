#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "app/zelvano/Interfaces.h"
#include "platform/Observable.h"

namespace zelvano {

enum TControllerOperation { coAdded = 0, coRemoved = 1 };

// The open files by full path (compared exactly), with observers told of every controller that
// comes or goes.
class TControllerManager {
 public:
  using TObservers =
      vexa::platform::TObservable<TControllerOperation, const IZelvanoControllerPtr&>;

  TObservers::TToken AtachObserver(TObservers::TListener observer) {
    return FObservers.Attach(std::move(observer));
  }
  void DetachObserver(TObservers::TToken token) { FObservers.Detach(token); }

  // Raises EDuplicateController when the name or the controller is already registered.
  void AddController(const std::string& Filename, IZelvanoControllerPtr Controller);
  // Takes the entry out, then tells the observers; nothing (and no observer call) for a name
  // that is not registered.
  IZelvanoControllerPtr ExtractController(const std::string& Filename);
  void RemoveController(const std::string& Filename) { ExtractController(Filename); }
  bool Contains(const std::string& Filename) const { return FControllers.contains(Filename); }
  // The controller at that position of the registry's own order (not registration order).
  IZelvanoControllerPtr GetController(std::size_t Index) const;
  std::size_t Count() const { return FControllers.size(); }
  // Re-keys an entry without telling the observers. Raises EDuplicateController, changing
  // nothing, when the new name belongs to another open file.
  void UpdateFileName(const std::string& OldFileName, const std::string& NewFileName);

 private:
  std::map<std::string, IZelvanoControllerPtr> FControllers;
  TObservers FObservers;
};

}  // namespace zelvano
