/*
 * Checks TXmlChildList, the list in which a node keeps its children, first alone and then through
 * TXmlNode. The tests follow four things: the entries and their order, the room held, a version
 * number that goes up once per change, and when the shared pointers are let go. Weak pointers show
 * the release, and a plain vector given the same changes serves as the model. The last two tests
 * cover extremes: a tree too deep for recursive destruction, and growth that runs out of memory
 * and must leave the list untouched.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Sanitizers.h"
#include "xml/HandBuiltTree.h"
#include "xml/XmlChildList.h"
#include "xml/XmlNode.h"

using namespace vexa::xml;

namespace {

class ChildListTest : public ::testing::Test {
 protected:
  IXmlDocumentNodePtr doc = vexa::xml::testing::NewDocument();

  // The node is built on doc but not added to its children, so only the test's own pointers and
  // the list under test keep it alive.
  IXmlNodePtr NewNode() { return std::make_shared<TXmlTagNode>(doc, "n"); }

  // The copies share ownership, so a stored result would keep erased nodes alive. Comparing two
  // results compares pointers, that is, the same nodes and not equal ones.
  static std::vector<IXmlNodePtr> Entries(const TXmlChildList& list) {
    return {list.begin(), list.end()};
  }
};

TEST_F(ChildListTest, GrowsByDoublingAndReservesExactly) {
  TXmlChildList list;
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.begin(), list.end());
  EXPECT_EQ(list.Room(), 0u);
  EXPECT_EQ(list.Version(), 0u) << "a list that never changed";

  list.Reserve(3);
  EXPECT_EQ(list.Room(), 3u);
  EXPECT_EQ(list.Version(), 0u) << "room is no change";

  std::vector<IXmlNodePtr> added;
  for (int i = 0; i < 100; ++i) {
    // Taken before the push to notice a growth. From a room of 3, the fourth push must bring it to
    // 6 or more.
    const std::size_t room = list.Room();
    added.push_back(NewNode());
    list.PushBack(added.back());
    if (list.Room() != room) {
      EXPECT_GE(list.Room(), 2 * room) << "a full list at least doubles, at " << i;
    }
  }
  EXPECT_EQ(Entries(list), added);
  EXPECT_EQ(list.Version(), 100u);

  const std::size_t room = list.Room();
  list.Reserve(list.size());
  EXPECT_EQ(list.Room(), room) << "reserving never shrinks";
  list.Reserve(300);
  EXPECT_EQ(list.Room(), 300u);
  EXPECT_EQ(Entries(list), added) << "the entries move with the list";
  EXPECT_EQ(list.Version(), 100u);

  std::vector<IXmlNodePtr> appended(250);
  for (auto& node : appended) node = NewNode();
  // Append moves the pointers out and leaves nulls in appended, so the expected nodes have to be
  // copied beforehand.
  const std::vector<IXmlNodePtr> expectedTail = appended;
  list.Append(appended);
  // 100 entries and 250 more do not fit in 300, and the new room is 350, not a doubled 600.
  EXPECT_EQ(list.Room(), 350u) << "appending grows the list once, to fit exactly";
  EXPECT_EQ(list.Version(), 101u) << "one change";
  EXPECT_EQ(list.size(), 350u);
  EXPECT_EQ(list[100], expectedTail.front());
  EXPECT_EQ(list.back(), expectedTail.back());
  EXPECT_EQ(appended.front(), nullptr) << "the nodes are moved";
  list.Append({});
  EXPECT_EQ(list.Version(), 101u) << "appending nothing changes nothing";
}

// The list and a vector given the same random changes hold the same entries at every step;
// each change counts once and an erased entry is released.
TEST_F(ChildListTest, ChangesAtTheEndsAndInTheMiddle) {
  // A fixed seed repeats the same sequence of changes in each run, so a step number in a failure
  // can be reproduced.
  std::mt19937 random(15);
  std::vector<std::weak_ptr<TXmlNode>> released;
  {
    TXmlChildList list;
    std::vector<IXmlNodePtr> model;
    for (uint64_t step = 1; step <= 2000; ++step) {
      const std::size_t size = model.size();
      const std::size_t places[] = {0, size / 2, size};
      const std::size_t at = places[random() % 3];
      // Below three entries the list only grows, so an erase has something to take. Otherwise
      // three steps in five grow it, and it gets longer over the run.
      const bool grows = size < 3 || random() % 5 < 3;
      // Half of the additions at the end go through PushBack. The rest reach Insert with an index
      // equal to the size, which must work too.
      if (grows && at == size && random() % 2) {
        model.push_back(NewNode());
        list.PushBack(model.back());
      } else if (grows) {
        const IXmlNodePtr node = NewNode();
        model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), node);
        list.Insert(at, node);
      } else {
        // The end position is valid for an insert but not for an erase. With 10 entries the places
        // are 0, 5 and 10, and the last becomes 9.
        const std::size_t index = std::min(at, size - 1);
        // The model lets go of the node first, so the list holds the last reference. If Erase left
        // a stale copy in its storage, the weak pointer would not expire.
        const std::weak_ptr<TXmlNode> erased = model[index];
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(index));
        list.Erase(index);
        ASSERT_TRUE(erased.expired()) << "step " << step;
      }
      ASSERT_EQ(Entries(list), model) << "step " << step;
      // Each step makes exactly one change, so the version must equal the step number.
      ASSERT_EQ(list.Version(), step);
      ASSERT_GE(list.Room(), list.size());
    }
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front(), model.front());
    EXPECT_EQ(list.back(), model.back());
    for (const auto& node : model) released.push_back(node);
  }
  for (const auto& node : released) EXPECT_TRUE(node.expired()) << "the list releases its entries";
}

TEST_F(ChildListTest, AReferenceToTheChildsSeesEveryChange) {
  static_assert(std::is_same_v<decltype(doc->Childs()), const TXmlChildList&>,
                "callers hold the list itself, never a copy");
  const IXmlNodePtr root = NewNode();
  // Taken while the node has no children and used to the end, so it must stay valid while the
  // storage behind it is replaced.
  const auto& childs = root->Childs();
  EXPECT_EQ(root->ChildsVersion(), 0u);
  std::vector<IXmlNodePtr> added;
  for (int i = 0; i < 1000; ++i) {
    added.push_back(std::make_shared<TXmlTagNode>(root, "c"));
    root->AddChild(added.back());
  }
  EXPECT_EQ(Entries(childs), added) << "seen through every growth of the list";
  const auto first = std::make_shared<TXmlTagNode>(root, "first");
  root->InsertChild(0, first);
  EXPECT_EQ(childs.front(), first);
  EXPECT_EQ(childs.size(), 1001u);
  ASSERT_TRUE(root->RemoveChild(added[500].get()));
  // The node inserted in front had moved added[500] to index 501. Once it is removed, added[501]
  // slides into that place.
  EXPECT_EQ(childs[501], added[501]);
  // 1000 additions, one insertion and one removal.
  EXPECT_EQ(root->ChildsVersion(), 1002u);
  EXPECT_EQ(childs.back()->PreviousSibling(), added[998]);
}

// The tree goes without recursion, and a node still held elsewhere keeps its subtree.
TEST_F(ChildListTest, ADeepTreeIsReleasedAndAHeldSubtreeStays) {
  // Deep enough that destroying one node inside another's destructor would risk exhausting the
  // stack.
  constexpr int kLevels = 200000;
  IXmlNodePtr held;
  IXmlNodePtr parent = doc;
  for (int level = 1; level <= kLevels; ++level) {
    auto node = std::make_shared<TXmlTagNode>(parent, "n");
    parent->AddChild(node);
    // Added after the chain node, so front() leads down the chain in the walk below. The leaf
    // makes the release deal with siblings as well as depth.
    parent->AddChild(std::make_shared<TXmlTagNode>(parent, "leaf"));
    if (level == kLevels / 2) held = node;
    parent = std::move(node);
  }
  const std::weak_ptr<TXmlNode> deepest = parent;
  // The loop leaves parent on the deepest node. It has to be dropped, or that node would outlive
  // the tree whatever the list did.
  parent.reset();
  doc.reset();
  ASSERT_FALSE(deepest.expired()) << "below the held node";
  int levels = 0;
  // Walks with raw pointers, so that held remains the only owner. Counting from the held node at
  // level 100000 to the last one with children, at 199999, gives 100000 levels.
  for (const TXmlNode* node = held.get(); node->HasChilds(); node = node->Childs().front().get()) {
    ASSERT_EQ(node->Childs().size(), 2u);
    ++levels;
  }
  EXPECT_EQ(levels, kLevels / 2);
  held.reset();
  EXPECT_TRUE(deepest.expired());
}

// Address space limited in a child process, so that a large block cannot be had: the change
// raises and the list is as it was. The child is a new run of the tests, so that no memory
// freed by earlier tests is left to grow into.
TEST_F(ChildListTest, AFailedGrowthLeavesTheListAsItWas) {
#if ZEZ_ADDRESS_SANITIZER || ZEZ_THREAD_SANITIZER
  GTEST_SKIP() << "the sanitizers end the process when memory runs out";
#else
  constexpr std::size_t kFull = 1 << 20;  // a 16 MB block; growing it takes 32 MB more
  // Less than the 32 MB a doubled block needs, yet enough for small allocations such as the next
  // node.
  constexpr std::size_t kHeadroom = 16 << 20;
  const auto outcome = [&] {
    TXmlChildList list;
    const IXmlNodePtr node = NewNode();
    list.Reserve(kFull);
    // One node is shared by all entries, so the memory goes to the list's block and not to a
    // million nodes.
    for (std::size_t i = 0; i < kFull; ++i) list.PushBack(node);
    const IXmlNodePtr* entries = list.begin();
    const uint64_t version = list.Version();

    long pages = 0;
    // The first number in statm is the total size of the process in pages. It is read after the
    // list is full, so the limit allows just the headroom on top.
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t limit = static_cast<rlim_t>(pages) * ::sysconf(_SC_PAGESIZE) + kHeadroom;
    const rlimit addressSpace{limit, limit};
    if (::setrlimit(RLIMIT_AS, &addressSpace) != 0) return "setrlimit failed";

    const IXmlNodePtr other = NewNode();
    // True only if the change raised bad_alloc and left size, room, storage address, version and
    // last entry as they were. A use count of 1 shows that no copy of other stayed behind.
    const auto refused = [&](auto change) {
      try {
        change();
      } catch (const std::bad_alloc&) {
        return list.size() == kFull && list.Room() == kFull && list.begin() == entries &&
               list.Version() == version && list.back() == node && other.use_count() == 1;
      }
      return false;
    };
    if (!refused([&] { list.PushBack(other); })) return "push back";
    if (!refused([&] { list.Insert(kFull / 2, other); })) return "insert";
    if (!refused([&] { list.Reserve(4 * kFull); })) return "reserve";
    // Erasing makes space for one entry within the existing room, so the push needs no new block
    // and must work under the limit.
    list.Erase(0);
    list.PushBack(other);
    return list.back() == other ? "as it was" : "changed after";
  };
  // The flag is global to the test program, so its old value is put back for later tests.
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The outcome travels through stderr, where the pattern must match it whole, so a failure names
  // the change at fault. _Exit leaves without running static destructors or exit handlers under
  // the memory limit.
  EXPECT_EXIT(
      {
        std::fputs(outcome(), stderr);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "^as it was$");
  GTEST_FLAG_SET(death_test_style, style);
#endif
}

}  // namespace
