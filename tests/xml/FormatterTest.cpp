/*
 * Checks the exact text TXmlFormatter::Indent returns and the errors it throws. The table of cases
 * runs through one parameterized test, each case with a fresh formatter, and compares the whole
 * output, so a changed blank or line end fails it. Errors have tests of their own, because they
 * also pin the Portuguese message with its line and column. The expected texts use two blanks a
 * level, CR LF between lines and no break after the last one, whatever line ends the input has.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "support/CaseNames.h"
#include "xml/XmlBuilder.h"
#include "xml/XmlExceptions.h"
#include "xml/XmlFormatter.h"

using namespace vexa::xml;

namespace {

// One row of the table: an input and the complete output expected for it. The label names the case
// both in the test's name and in failure messages, so it must stay distinct, since gtest refuses
// two cases of one name.
struct TFormatCase {
  const char* Label;
  const char* Xml;
  // Empty keeps the declaration as it is. A value replaces the declared encoding or is added after
  // the version, but a text without a declaration does not gain one: "<r/>" forced to UTF-8 stays
  // "<r/>".
  const char* ForceEncoding;
  const char* Expected;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of TFormatCase.
// Without it a failing case would be printed as the raw bytes of its four pointers.
void PrintTo(const TFormatCase& c, std::ostream* os) {
  *os << c.Label;
}

class FormatterTest : public ::testing::TestWithParam<TFormatCase> {};

TEST_P(FormatterTest, IndentsTokenByToken) {
  const TFormatCase& c = GetParam();
  EXPECT_EQ(TXmlFormatter().Indent(c.Xml, c.ForceEncoding), c.Expected) << c.Label;
}

// The last two cases show that the declared encoding decides which characters stay raw. The bytes
// C3 A7 are U+00E7 (231), which ISO-8859-1 holds, and C4 81 are U+0101 (257), which it lacks. With
// that declaration only the second becomes a reference, &#257;, while without a declaration both
// do, &#231;&#257;.
INSTANTIATE_TEST_SUITE_P(
    Xml, FormatterTest,
    ::testing::Values(
        TFormatCase{"declaration and two text-only children",
                    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r><a>1</a><b>2</b></r>", "",
                    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<r>\r\n  <a>1</a>\r\n"
                    "  <b>2</b>\r\n</r>"},
        TFormatCase{"nesting, empty elements and attributes",
                    "<r>\n  <a><b/><c></c></a>\n  <d x='1\"' y=\"&lt;\"/>\n</r>", "",
                    "<r>\r\n  <a>\r\n    <b/>\r\n    <c></c>\r\n  </a>\r\n"
                    "  <d x=\"1&quot;\" y=\"&lt;\"/>\r\n</r>"},
        TFormatCase{"a comment as the only content goes one level deeper", "<r><!--c--></r>", "",
                    "<r>\r\n  <!--c--></r>"},
        TFormatCase{"a comment between children", "<r><a>1</a><!--c--><b/></r>", "",
                    "<r>\r\n  <a>1</a>\r\n  <!--c-->\r\n  <b/>\r\n</r>"},
        TFormatCase{"text before a child element is dropped", "<r>text<a>1</a>tail</r>", "",
                    "<r>\r\n  <a>1</a>\r\n</r>"},
        TFormatCase{"line breaks inside values are LF, references to them stay, markup is escaped",
                    "<r><a>x &amp; y\r\nz &gt;&#13;&#10;</a></r>", "",
                    "<r>\r\n  <a>x &amp; y\nz &gt;&#13;&#10;</a>\r\n</r>"},
        TFormatCase{"a lone CDATA section stays on its element's line",
                    "<r><a><![CDATA[<x>]]></a></r>", "", "<r>\r\n  <a><![CDATA[<x>]]></a>\r\n</r>"},
        TFormatCase{"a value split by markup stays on its element's line as it is",
                    "<r><a>Alta <!-- nota --> melhorado <![CDATA[a<b]]><?p q?> "
                    "fim</a><b>1<![CDATA[2]]></b></r>",
                    "",
                    "<r>\r\n  <a>Alta <!-- nota --> melhorado <![CDATA[a<b]]><?p q?> "
                    "fim</a>\r\n  <b>1<![CDATA[2]]></b>\r\n</r>"},
        TFormatCase{"markup among blanks is laid out on its own line", "<r><a> <!--c--> </a></r>",
                    "", "<r>\r\n  <a>\r\n    <!--c--> </a>\r\n</r>"},
        TFormatCase{"nothing after the root element is read", "<r/><!--after--> not xml", "",
                    "<r/>"},
        TFormatCase{"forced encoding added to a declaration without one",
                    "<?xml version=\"1.0\"?><r/>", "UTF-8",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r/>"},
        TFormatCase{"forced encoding replaces the declared one",
                    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?><r/>",
                    "UTF-8",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<r/>"},
        TFormatCase{"no declaration, nothing forced", "<r/>", "UTF-8", "<r/>"},
        TFormatCase{"processing instruction before the root", "<?xml version=\"1.0\"?><?pi a?><r/>",
                    "", "<?xml version=\"1.0\"?>\r\n<?pi a?>\r\n<r/>"},
        TFormatCase{"characters outside the code page",
                    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>a\xC3\xA7\xC4\x81</r>", "",
                    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<r>a\xC3\xA7&#257;</r>"},
        TFormatCase{"characters a UTF-8 document does not carry so", "<r>a\xC3\xA7\xC4\x81</r>", "",
                    "<r>a&#231;&#257;</r>"}),
    vexa::test::TNamedByLabel());

TEST(FormatterErrorTest, MalformedTextRaisesWithThePlace) {
  try {
    TXmlFormatter().Indent("<r>\n<a></r>", "");
    FAIL() << "a malformed text was formatted";
  } catch (const EXmlException& e) {
    EXPECT_STREQ(e.what(),
                 "A marca de fechamento </r> não corresponde ao elemento aberto <a>. "
                 "(linha 2, coluna 6)");
  }
  // An empty text is an error, not an empty result.
  EXPECT_THROW(TXmlFormatter().Indent("", ""), EXmlException);
  // Only the exception's type is checked here, so the test holds whichever part of the DTD or the
  // entity reference is refused first.
  EXPECT_THROW(TXmlFormatter().Indent("<!DOCTYPE r [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                                      "<r>&e;</r>",
                                      ""),
               EXmlException);
}

// Every level indents the lines below it, so a file's depth is bounded as the tree builder's
// is: 100,000 levels (700 KB) would otherwise grow into gigabytes.
TEST(FormatterErrorTest, NestingDeeperThanTheTreeBuildersLimitIsRefused) {
  constexpr int kLevels = 100000;
  std::string deep;
  // Every tag opened is closed below, so the text is well formed and its depth is the one reason
  // to refuse it.
  for (int i = 0; i < kLevels; ++i) deep += "<a>";
  for (int i = 0; i < kLevels; ++i) deep += "</a>";
  try {
    TXmlFormatter().Indent(deep, "");
    FAIL() << "a text deeper than the limit was formatted";
  } catch (const EXmlException& e) {
    // The error points at the first tag past the limit. Each "<a>" takes three columns, so with a
    // limit of 10000 the allowed tags fill columns 1 to 30000 and the next one starts at 30001.
    EXPECT_EQ(std::string(e.what()),
              fmt::format("O documento tem elementos aninhados em mais de {} níveis. (linha 1, "
                          "coluna {})",
                          TXmlMappingBuilder::kMaxDepth, 3 * TXmlMappingBuilder::kMaxDepth + 1));
  }
}

}  // namespace
