/*
 * Runs DocumentHead over a table of texts and compares the result with the expected head, or with
 * nullopt where there is none. The head is the text as written up to the end of the root's first
 * child, closed with the root's end tag. Each row runs as a test of its own.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "xml/XmlHead.h"

namespace vexa::xml {
namespace {

struct THeadCase {
  const char* Name;
  std::string Text;
  // nullopt means that no head can be given, which is not the same as an empty head.
  std::optional<std::string> Head;
};

// The case's name, where gtest would print the struct's raw bytes (its heap addresses too).
void PrintTo(const THeadCase& c, std::ostream* os) {
  *os << c.Name;
}

// Must stand before kCases: both are initialized at run time, in the order written.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n";

// clang-format off
const THeadCase kCases[] = {
    {"CutAfterTheFirstChild",
     kDeclaration + "<a:m xmlns:a=\"urn:x\">\r\n  <a:c><a:v>1</a:v></a:c>\r\n  <a:d>2</a:d>\r\n</a:m>",
     kDeclaration + "<a:m xmlns:a=\"urn:x\">\r\n  <a:c><a:v>1</a:v></a:c></a:m>"},
    {"MarkupBeforeTheRootStays", "<!-- c --><?p x?><m><c/><d/></m>", "<!-- c --><?p x?><m><c/></m>"},
    {"TheRestNeedNotBeWellFormed", "<m><c>1</c><d>", "<m><c>1</c></m>"},
    {"ARootWithoutChildHasNoHead", "<m>text</m>", std::nullopt},
    {"AnEmptyRootHasNoHead", "<m/>", std::nullopt},
    {"MalformedBeforeTheEndOfTheFirstChild", "<m><c>1</d></m>", std::nullopt},
    {"AnExternalEntityIsRefused",
     "<!DOCTYPE m [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><m><c>&e;</c></m>", std::nullopt},
    {"NoText", "", std::nullopt},
};
// clang-format on

class DocumentHeadTest : public testing::TestWithParam<THeadCase> {};

TEST_P(DocumentHeadTest, IsTheTextUpToTheEndOfTheRootsFirstChild) {
  EXPECT_EQ(DocumentHead(GetParam().Text), GetParam().Head);
}

INSTANTIATE_TEST_SUITE_P(Texts, DocumentHeadTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<THeadCase>& testInfo) {
                           // gtest accepts only letters, digits and underscores here, and no two
                           // rows may share a name.
                           return std::string(testInfo.param.Name);
                         });

}  // namespace
}  // namespace vexa::xml
