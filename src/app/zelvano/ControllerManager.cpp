/*
 * Registers the controllers of open files under their file names and tells the observers after an
 * addition or a removal. A name and a controller may each occur only once, so additions and
 * renames check before they touch the map. An unknown name or position gives null instead of
 * raising.
 */
#include "app/zelvano/ControllerManager.h"

#include <algorithm>
#include <iterator>

#include "app/zelvano/Exceptions.h"

namespace zelvano {

namespace {

constexpr const char* kDuplicateFileName = "Duplicates filename not allowed.";

}  // namespace

void TControllerManager::AddController(const std::string& Filename,
                                       IZelvanoControllerPtr Controller) {
  if (FControllers.contains(Filename)) throw EDuplicateController(kDuplicateFileName);
  // The map is keyed by name, so a controller held under another name is found only by walking the
  // entries.
  const bool registered =
      std::any_of(FControllers.begin(), FControllers.end(),
                  [&](const auto& entry) { return entry.second == Controller; });
  if (registered) throw EDuplicateController("Duplicates controllers not allowed.");
  FControllers.emplace(Filename, Controller);
  FObservers.Notify(coAdded, Controller);
}

IZelvanoControllerPtr TControllerManager::ExtractController(const std::string& Filename) {
  const auto entry = FControllers.find(Filename);
  if (entry == FControllers.end()) return nullptr;
  // Taken out before the erase destroys the entry; the observers then find the map already without
  // it.
  IZelvanoControllerPtr controller = std::move(entry->second);
  FControllers.erase(entry);
  FObservers.Notify(coRemoved, controller);
  return controller;
}

IZelvanoControllerPtr TControllerManager::GetController(std::size_t Index) const {
  if (Index >= FControllers.size()) return nullptr;
  return std::next(FControllers.begin(), static_cast<std::ptrdiff_t>(Index))->second;
}

void TControllerManager::UpdateFileName(const std::string& OldFileName,
                                        const std::string& NewFileName) {
  if (OldFileName == NewFileName) return;
  if (FControllers.contains(NewFileName)) throw EDuplicateController(kDuplicateFileName);
  // Re-keying the extracted node keeps its controller in place; an unknown old name gives an empty
  // node.
  auto entry = FControllers.extract(OldFileName);
  if (entry.empty()) return;
  entry.key() = NewFileName;
  FControllers.insert(std::move(entry));
}

}  // namespace zelvano
