/*
 * Creates messages through TXmlMessage::CreateInfo and checks the ids they get: their form, that
 * 10000 of them differ, and that later ones compare greater as plain strings.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/Patterns.h"
#include "xml/XmlMessage.h"

namespace {

using namespace vexa::xml;

TEST(MessageTest, IdsAreUniqueBracedGuids) {
  const vexa::test::TPattern guid(
      "\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}");
  // A set drops duplicates, so one repeated id leaves fewer than 10000.
  std::set<std::string> ids;
  for (int i = 0; i < 10000; ++i) {
    auto message = TXmlMessage::CreateInfo("r", "", 0, 0, 0);
    ASSERT_TRUE(guid.Matches(message->Id())) << message->Id();
    ids.insert(message->Id());
  }
  EXPECT_EQ(ids.size(), 10000u);
}

TEST(MessageTest, IdsSortByCreationTime) {
  std::vector<std::string> ids;
  for (int i = 0; i < 5; ++i) {
    ids.push_back(TXmlMessage::CreateInfo("r", "", 0, 0, 0)->Id());
    // The pause asks for order between different moments only.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  for (std::size_t i = 1; i < ids.size(); ++i) EXPECT_LT(ids[i - 1], ids[i]);
}

}  // namespace
