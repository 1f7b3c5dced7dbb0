#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/RefPtr.h"

namespace vexa::platform {
namespace {

// Counts the objects alive, so that a test sees exactly when the last owner let go.
class TCounted : public TRefCounted {
 public:
  explicit TCounted(int& alive) : FAlive(alive) { ++FAlive; }
  ~TCounted() { --FAlive; }

 private:
  int& FAlive;
};

TEST(RefPtrTest, TheObjectGoesWithItsLastOwner) {
  int alive = 0;
  TRefPtr<TCounted> first = MakeRef<TCounted>(alive);
  {
    TRefPtr<TCounted> copy = first;
    TRefPtr<TCounted> moved = std::move(copy);
    EXPECT_FALSE(copy) << "a moved-from owner owns nothing";
    EXPECT_EQ(moved, first);
    first = nullptr;
    EXPECT_EQ(alive, 1) << "the moved share still holds it";
  }
  EXPECT_EQ(alive, 0);
}

TEST(RefPtrTest, AssignmentLetsGoOfTheOldObjectAndSelfAssignmentKeepsIt) {
  int alive = 0;
  TRefPtr<TCounted> a = MakeRef<TCounted>(alive);
  TRefPtr<TCounted> b = MakeRef<TCounted>(alive);
  a = b;
  EXPECT_EQ(alive, 1);
  const TRefPtr<TCounted>& same = a;  // through a reference: the compiler warns of a = a
  a = same;
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(a, b);
  a = {};
  b = {};
  EXPECT_EQ(alive, 0);
}

// Owners that let go on several threads at once release the object exactly once.
TEST(RefPtrTest, OwnersOnManyThreadsReleaseTheObjectOnce) {
  int alive = 0;
  {
    TRefPtr<TCounted> shared = MakeRef<TCounted>(alive);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
      threads.emplace_back([owner = shared]() mutable {
        for (int i = 0; i < 10000; ++i) {
          TRefPtr<TCounted> copy = owner;
        }
        owner = nullptr;
      });
    }
    shared = nullptr;
    for (auto& thread : threads) thread.join();
  }
  EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace vexa::platform
