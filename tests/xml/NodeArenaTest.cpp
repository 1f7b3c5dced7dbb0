/*
 * Checks the lifetime rules of TNodeArena: objects are allocated from the arena of the innermost
 * open scope, yet may outlive both scope and arena, and may be released in any order and on
 * another thread. Make does all the allocating, so each test only chooses which scope is open.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "xml/XmlNodeArena.h"

namespace vexa::xml {
namespace {

struct TItem {
  explicit TItem(int number) : Number(number), Text(std::to_string(number) + " in a text") {}
  int Number;
  std::string Text;
};

std::shared_ptr<TItem> Make(int number) {
  // allocate_shared puts the object and its reference counts in one block. The allocator is given
  // no arena, it depends on the open scope, and without one this throws std::logic_error.
  return std::allocate_shared<TItem>(TNodeAllocator<TItem>(), number);
}

// The sanitizers watch this: a block released too early is a use after free, one never released
// a leak.
TEST(NodeArena, ObjectsOutliveTheArenaAndGoInAnyOrderOnAnyThread) {
  std::vector<std::shared_ptr<TItem>> items;
  std::vector<std::weak_ptr<TItem>> watchers;
  {
    TNodeArena arena;
    const TNodeArena::TScope scope(arena);
    // Many blocks, from regions of every size up to the largest.
    for (int i = 0; i < 100000; ++i) items.push_back(Make(i));
    for (int i = 0; i < 100000; i += 7) watchers.push_back(items[i]);
  }
  for (int i = 0; i < 100000; ++i) ASSERT_EQ(items[i]->Number, i);

  std::vector<std::shared_ptr<TItem>> odd;
  for (std::size_t i = 1; i < items.size(); i += 2) odd.push_back(std::move(items[i]));
  // Releases every second object away from the thread that made it; the join ends that before the
  // neighbours left are read.
  std::thread([released = std::move(odd)]() mutable { released.clear(); }).join();
  for (std::size_t i = 0; i < items.size(); i += 2) {
    ASSERT_EQ(items[i]->Text, std::to_string(i) + " in a text");
  }
  items.clear();
  for (const auto& watcher : watchers) EXPECT_TRUE(watcher.expired());
}

TEST(NodeArena, ScopesNestAndNothingIsTakenOutsideOne) {
  EXPECT_THROW(Make(1), std::logic_error);
  TNodeArena outer;
  const TNodeArena::TScope outerScope(outer);
  std::shared_ptr<TItem> fromInner;
  {
    TNodeArena inner;
    const TNodeArena::TScope innerScope(inner);
    fromInner = Make(2);
  }
  // Closing the inner scope makes the outer arena current again; otherwise this would throw.
  const auto fromOuter = Make(3);
  EXPECT_EQ(fromInner->Number + fromOuter->Number, 5);
}

}  // namespace
}  // namespace vexa::xml
