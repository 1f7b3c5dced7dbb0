/*
 * Checks the registry of open files, which pairs a file name with a controller and refuses a
 * repeat of either, and, apart from it, a list of listeners that may change while it is being
 * notified. Each test builds its own registry or observable, so no state passes between them.
 */
#include <gtest/gtest.h>

#include "app/zelvano/Controller.h"
#include "app/zelvano/ControllerManager.h"
#include "app/zelvano/Exceptions.h"

namespace zelvano::test {
namespace {

// Turns the expected exception into its text for comparison. An exception of another type passes
// through and fails the test.
std::string ErrorText(const std::function<void()>& action) {
  try {
    action();
  } catch (const EDuplicateController& e) {
    return e.what();
  }
  return "no error";
}

TEST(ControllerManagerTest, RefusesDuplicatesWithTheirTexts) {
  TControllerManager registry;
  const IZelvanoControllerPtr first = TZelvanoController::Create();
  registry.AddController("/a.xml", first);
  EXPECT_EQ(ErrorText([&] { registry.AddController("/a.xml", TZelvanoController::Create()); }),
            "Duplicates filename not allowed.");
  EXPECT_EQ(ErrorText([&] { registry.AddController("/b.xml", first); }),
            "Duplicates controllers not allowed.");
  // Both refused calls must leave the registry as it was.
  EXPECT_EQ(registry.Count(), 1u);
}

TEST(ControllerManagerTest, ObserversSeeTheRegistryAfterEachChange) {
  TControllerManager registry;
  std::vector<std::string> seen;
  registry.AtachObserver(
      [&](TControllerOperation operation, const IZelvanoControllerPtr& controller) {
        ASSERT_NE(controller, nullptr);
        seen.push_back(std::to_string(operation) + ":" + std::to_string(registry.Count()));
      });
  const IZelvanoControllerPtr controller = TZelvanoController::Create();
  registry.AddController("/a.xml", controller);
  // An unregistered name gives null and notifies no one, so seen holds two entries: "0:1" for the
  // add and "1:0" for the extraction, each with the count read after the change.
  EXPECT_EQ(registry.ExtractController("/nada.xml"), nullptr);
  EXPECT_EQ(registry.ExtractController("/a.xml"), controller);
  EXPECT_EQ(seen, (std::vector<std::string>{"0:1", "1:0"}));
}

TEST(ControllerManagerTest, UpdateFileNameKeepsEveryOpenFileRegistered) {
  TControllerManager registry;
  const IZelvanoControllerPtr a = TZelvanoController::Create();
  const IZelvanoControllerPtr b = TZelvanoController::Create();
  registry.AddController("/a.xml", a);
  registry.AddController("/b.xml", b);
  EXPECT_EQ(ErrorText([&] { registry.UpdateFileName("/a.xml", "/b.xml"); }),
            "Duplicates filename not allowed.");
  // The refused rename must not have dropped the old name first.
  EXPECT_TRUE(registry.Contains("/a.xml"));
  registry.UpdateFileName("/a.xml", "/c.xml");
  EXPECT_FALSE(registry.Contains("/a.xml"));
  EXPECT_EQ(registry.ExtractController("/c.xml"), a);
  EXPECT_EQ(registry.GetController(0), b);
}

TEST(ObservableTest, ListenersMayDetachThemselvesDuringANotification) {
  vexa::platform::TObservable<int> observable;
  std::vector<std::string> calls;
  vexa::platform::TObservable<int>::TToken self = 0;
  const auto log = [&](const char* name) {
    return [&calls, name](int n) { calls.push_back(name + std::to_string(n)); };
  };
  observable.Attach(log("a"));
  // The listener captures self by reference, since its token is known only once Attach returns.
  self = observable.Attach([&](int n) {
    calls.push_back("self" + std::to_string(n));
    observable.Detach(self);
    observable.Attach(log("late"));
  });
  observable.Attach(log("a"));  // duplicates are kept

  // This call reaches the listeners attached when it began, including the second "a" after self
  // has detached; "late", attached meanwhile, is first heard in the next call, where self is gone.
  observable.Notify(1);
  observable.Notify(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "self1", "a1", "a2", "a2", "late2"}));
}

}  // namespace
}  // namespace zelvano::test
