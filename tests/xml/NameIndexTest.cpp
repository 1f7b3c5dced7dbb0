/*
 * Checks TNameIndex, a map from names to positions, where looking up an absent name gives nullopt
 * instead of an error.
 */
#include <gtest/gtest.h>

#include <string>

#include "xml/XmlNameIndex.h"

using namespace vexa::xml;

namespace {

TEST(NameIndexTest, FindsEveryNameAddedAcrossGrowthAndNothingElse) {
  TNameIndex index;
  EXPECT_EQ(index.Find("a"), std::nullopt) << "an empty index";
  // Enough names to grow the table several times.
  for (std::size_t i = 0; i < 100; ++i) index.Add("name" + std::to_string(i), i);
  for (std::size_t i = 0; i < 100; ++i) EXPECT_EQ(index.Find("name" + std::to_string(i)), i);
  EXPECT_EQ(index.Find("name100"), std::nullopt);
  EXPECT_EQ(index.Find(""), std::nullopt);
  // A trailing blank makes another name: the match is on the whole text.
  EXPECT_EQ(index.Find("name1 "), std::nullopt);
}

TEST(NameIndexTest, KeepsTheFirstIndexOfANameAndForgetsAllOnClear) {
  TNameIndex index;
  index.Add("numeroGuia", 3);
  // The second Add of a name is ignored without an error, so 3 stays.
  index.Add("numeroGuia", 7);
  index.Add("", 1);
  EXPECT_EQ(index.Find("numeroGuia"), 3u);
  EXPECT_EQ(index.Find(""), 1u) << "the empty name is a name like any other";
  index.Clear();
  EXPECT_EQ(index.Find("numeroGuia"), std::nullopt);
  // A new position, 2, shows that no trace of the old 3 outlived Clear.
  index.Add("numeroGuia", 2);
  EXPECT_EQ(index.Find("numeroGuia"), 2u);
}

}  // namespace
