/*
 * Checks how a path picks nodes from a small tree that is built afresh for each test. A path
 * starts at a source node, gains one step per GetNodeName and does its work when one of the Select
 * methods runs. That run also uses up the steps, so a test that selects again builds a new path.
 * The expected lists are in document order and name the nodes themselves, for which the fixture
 * keeps handles.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "xml/HandBuiltTree.h"
#include "xml/XmlXPath.h"

using namespace vexa::xml;
using namespace vexa::xml::testing;

namespace {

// s
//   a (id a1)      b, c, ans:b
//   a (id a2)      no children
//   x              a (nested, never a first-step match)
//   ans:a          b
//   ds:a           b
//   A              b
class XPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s = AddElement(doc, "s");
    a1 = AddElement(s, "a");
    b1 = AddElement(a1, "b", "1");
    AddElement(a1, "c");
    ansB = AddElement(a1, "ans:b", "2");
    a2 = AddElement(s, "a");
    // A search that went deeper than the children would return this inner a as a fifth match for
    // "a".
    AddElement(AddElement(s, "x"), "a");
    ansA = AddElement(s, "ans:a");
    // Has the same value as b1 under a differently prefixed parent, so the predicate test expects
    // exactly these two.
    bOfAnsA = AddElement(ansA, "b", "1");
    dsA = AddElement(s, "ds:a");
    AddElement(dsA, "b", "3");
    AddElement(AddElement(s, "A"), "b");
  }

  IXmlDocumentNodePtr doc = NewDocument();
  IXmlTagNodePtr s, a1, b1, ansB, a2, ansA, bOfAnsA, dsA;
};

TEST_F(XPathTest, StepsSelectAmongTheChildrenOfThePreviousMatches) {
  EXPECT_EQ(s->XPath("a")->SelectNodes(), (TXmlNodeList{a1, a2, ansA, dsA}))
      << "a step without prefix matches any prefix; the nested a under x is not a child";
  // Matches come parent by parent: both b of a1, then the one under ans:a, then the one under
  // ds:a.
  EXPECT_EQ(s->XPath("a")->GetNodeName("b")->SelectNodes(),
            (TXmlNodeList{b1, ansB, bOfAnsA, dsA->Childs()[0]}))
      << "a2 has no children, so the next step drops it";
  EXPECT_EQ(s->XPath("ans:a")->GetNodeName("b")->SelectNodes(), TXmlNodeList{bOfAnsA});
  EXPECT_EQ(s->XPath("a")->GetNodeName("ans:b")->SelectNodes(), TXmlNodeList{ansB});
  // Index 1 is c, which SetUp adds between b and ans:b.
  EXPECT_EQ(doc->XPath("s")->GetNodeName("a")->GetNodeName("c")->SelectNodes(),
            TXmlNodeList{a1->Childs()[1]});
}

TEST_F(XPathTest, NamesCompareExactly) {
  // Ignoring case would give five nodes here: the four named a and A itself.
  EXPECT_EQ(s->XPath("A")->SelectNodes().size(), 1u);
  EXPECT_TRUE(s->XPath("ANS:a")->SelectNodes().empty());
  EXPECT_TRUE(s->XPath("B")->SelectNodes().empty());
}

TEST_F(XPathTest, NothingMatched) {
  EXPECT_TRUE(s->XPath("none")->GetNodeName("b")->SelectNodes().empty());
  EXPECT_EQ(s->XPath("none")->SelectSingleNode(), nullptr);
  EXPECT_EQ(s->XPath("a")->GetNodeName("none")->SelectNode(), nullptr);
}

TEST_F(XPathTest, SingleNodeIsTheFirstInDocumentOrder) {
  EXPECT_EQ(s->XPath("a")->GetNodeName("b")->SelectSingleNode(), b1);
  EXPECT_EQ(s->XPath("a")->SelectNode(), a1);
}

TEST_F(XPathTest, PredicateFiltersTheMatches) {
  // The value counts only if it converts to int; the b nodes holding 2 and 3 convert and then fail
  // the comparison.
  const auto valueIsOne = [](const IXmlNodePtr& node) {
    int value = 0;
    return node->TryGetValue(value) && value == 1;
  };
  EXPECT_EQ(s->XPath("a")->GetNodeName("b", valueIsOne)->SelectNodes(),
            (TXmlNodeList{b1, bOfAnsA}));
  // Create gives a path without steps, so the predicate can go on the first one.
  EXPECT_EQ(TXmlXPath::Create(s)->GetNodeName("a", valueIsOne)->SelectNodes(), TXmlNodeList{})
      << "no a has the value 1";
}

TEST_F(XPathTest, APathRunsOnce) {
  auto path = s->XPath("a")->GetNodeName("b");
  ASSERT_EQ(path->Selectors().size(), 2u);
  // Levels count from 1, so the step at index 1 has level 2.
  EXPECT_EQ(path->Selectors()[1]->Level(), 2);
  path->SelectNodes();
  EXPECT_TRUE(path->Selectors().empty());
  EXPECT_THROW(path->SelectNodes(), std::out_of_range);

  // The return type is spelled out because a body that only throws would be deduced as void.
  auto failing = s->XPath("a")->GetNodeName(
      "b", [](const IXmlNodePtr&) -> bool { throw std::runtime_error("predicate failed"); });
  EXPECT_THROW(failing->SelectNodes(), std::runtime_error);
  EXPECT_TRUE(failing->Selectors().empty()) << "an error empties the steps too";
}

TEST_F(XPathTest, ASourceWithoutChildrenSelectsOnlyItself) {
  EXPECT_EQ(a2->XPath("a")->SelectNodes(), TXmlNodeList{a2})
      << "the following siblings ans:a and ds:a also match the name, but are never selected";
  EXPECT_TRUE(a2->XPath("x")->SelectNodes().empty());
  EXPECT_EQ(b1->XPath("b")->SelectNodes(), TXmlNodeList{b1}) << "ans:b follows b1";
}

TEST_F(XPathTest, StepsParseThePrefix) {
  auto path = TXmlXPath::Create(s);
  // The steps are read from path afterwards, as GetNodeName extends the path it is called on.
  path->GetNodeName("ans:guia")->GetNodeName("plain");
  const auto& steps = path->Selectors();
  EXPECT_TRUE(steps[0]->CheckNamespaceName());
  EXPECT_EQ(steps[0]->NamespaceName(), "ans");
  EXPECT_EQ(steps[0]->LocalName(), "guia");
  EXPECT_EQ(steps[0]->Level(), 1);
  EXPECT_FALSE(steps[1]->CheckNamespaceName());
  EXPECT_EQ(steps[1]->NamespaceName(), "");
  EXPECT_EQ(steps[1]->LocalName(), "plain");
  EXPECT_TRUE(steps[1]->CheckLocalName());
}

TEST_F(XPathTest, TheScannerSeesEveryExaminedNode) {
  auto path = TXmlXPath::Create(a1);
  std::vector<std::string> seen;
  path->SetInternalNodesScanner([&](const IXmlNodePtr& node) { seen.push_back(node->Name()); });
  path->GetNodeName("b")->SelectNodes();
  // c is reported although it does not match: the scanner gets nodes before they are filtered by
  // name.
  EXPECT_EQ(seen, (std::vector<std::string>{"b", "c", "ans:b"}));
}

TEST_F(XPathTest, APathDoesNotKeepItsTreeAlive) {
  // With the tree alive this path would select b1 itself, so an empty result shows that its source
  // is gone.
  auto path = TXmlXPath::Create(b1)->GetNodeName("b");
  s.reset(), a1.reset(), b1.reset(), ansB.reset(), a2.reset(), ansA.reset(), bOfAnsA.reset(),
      dsA.reset();
  doc.reset();
  EXPECT_TRUE(path->SelectNodes().empty());
}

}  // namespace
