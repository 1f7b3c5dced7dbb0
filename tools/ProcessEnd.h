#pragma once

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

// What a tool built for its last file and no longer needs: the system takes a large tree back
// in one step when the process ends, far sooner than it is freed node by node.
namespace vexa::tools {

// Keeps the value alive until the process ends. Only for the last results of a run: what is
// kept here is never released before then.
template <class T>
void KeepUntilProcessEnd(T value) {
  static std::mutex guard;
  // Reachable to the end, so a leak checker does not take it for lost.
  static auto* const kept = new std::vector<std::shared_ptr<void>>();
  auto held = std::make_shared<T>(std::move(value));
  const std::lock_guard lock(guard);
  kept->push_back(std::move(held));
}

}  // namespace vexa::tools
