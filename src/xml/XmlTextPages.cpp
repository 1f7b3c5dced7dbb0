#include "xml/XmlTextPages.h"

#include <algorithm>

#include "platform/MemoryPages.h"

namespace vexa::xml {

void TTextPages::Passed(TReader reader, std::size_t offset) {
  std::atomic<std::size_t>& passed = FPassed[static_cast<std::size_t>(reader)];
  if (offset <= passed.load(std::memory_order_relaxed)) return;
  // The reader's reads before offset happen before the store, and so before any giving back
  // by a thread that loads it. Both orders are sequentially consistent: of two readers telling
  // at once, at least one sees how far the other has passed.
  passed.store(offset);
  const std::size_t behindBoth = std::min(FPassed[0].load(), FPassed[1].load());
  const std::lock_guard lock(FGivingBack);
  if (behindBoth <= FGivenBack || !HeldAlone()) return;
  const char* text = FText->data();
  FGivenBack = static_cast<std::size_t>(
      platform::GiveBackPages(text + FGivenBack, text + behindBoth) - text);
}

std::size_t TTextPages::PassedBy(TReader reader) const {
  return FPassed[static_cast<std::size_t>(reader)].load();
}

bool TTextPages::HeldAlone() const {
  if (FText.use_count() != 1) return false;
  // The count is read relaxed. An owner lets its share go with a release; the fence after
  // seeing the count at one makes what every other owner did with the text happen before its
  // pages go.
  std::atomic_thread_fence(std::memory_order_acquire);
  return true;
}

}  // namespace vexa::xml
