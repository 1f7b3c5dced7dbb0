#include <gtest/gtest.h>

#include "xml/LineEnds.h"
#include "xml/XmlUtils.h"

namespace vexa::xml {
namespace {

TEST(LineEndsTest, ARewriteTakesTheOriginalsBreaksAndLastBreak) {
  struct TCase {
    const char* Original;
    const char* Rewritten;
    const char* Expected;
  };
  const TCase cases[] = {
      {"<a>\r\n<b/>\r\n</a>\r\n", "<a>\r\n  <b/>\r\n</a>", "<a>\r\n  <b/>\r\n</a>\r\n"},
      {"<a>\n<b/>\n</a>\n", "<a>\r\n  <b/>\r\n</a>", "<a>\n  <b/>\n</a>\n"},
      {"<a>\n<b/>\n</a>", "<a>\r\n  <b/>\r\n</a>\r\n", "<a>\n  <b/>\n</a>"},
      {"<a>\r<b/>\r</a>\r", "<a>\n  <b/>\n</a>", "<a>\r  <b/>\r</a>\r"},
      {"<a><b/></a>", "<a>\r\n  <b/>\r\n</a>", "<a>\r\n  <b/>\r\n</a>"},
      {"<a>\r\n</a>\r\n", "<a/>", "<a/>\r\n"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(KeepLineEnds(c.Original, c.Rewritten), c.Expected) << c.Original;
  }
}

// The formatter writes CR LF and no last break: a file of LF lines ending in one keeps both.
TEST(LineEndsTest, FormattingAFileOfLfLinesKeepsThem) {
  const std::string original = "<a>\n<b>x</b>\n</a>\n";
  EXPECT_EQ(KeepLineEnds(original, TXmlUtils::IndentXML(original)), "<a>\n  <b>x</b>\n</a>\n");
}

}  // namespace
}  // namespace vexa::xml
