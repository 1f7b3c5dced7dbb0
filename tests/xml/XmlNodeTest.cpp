/*
 * Checks the node tree on trees built by hand, with no text parsed: ids, names, values, links
 * between nodes, walks in document order, and release. Each test gets a fresh document from the
 * fixture and grows it with Element, which creates a node under its parent and then adds it to the
 * parent's children. The two steps are distinct: the parent link exists from creation, while
 * siblings come from the parent's list. Adding children also changes the parent, which loses its
 * own text value.
 */
#include <gtest/gtest.h>

#include "xml/XmlExceptions.h"
#include "xml/XmlNode.h"

using namespace vexa::xml;

namespace {

// Builds trees by hand: a document, and elements added under a parent.
class TreeTest : public ::testing::Test {
 protected:
  IXmlDocumentNodePtr doc = std::make_shared<TXmlDocumentNode>(TXmlMappingContext::Create(nullptr));

  // With a null value the element has no text value at all, whereas "" sets an empty one, which
  // counts as a value. The value is set before the node joins its parent.
  IXmlTagNodePtr Element(const IXmlNodePtr& parent, const std::string& name,
                         const char* value = nullptr) {
    auto node = std::make_shared<TXmlTagNode>(parent, name);
    if (value) node->SetNodeValue(value);
    parent->AddChild(node);
    return node;
  }
};

// Ids count up from the document's 1 in order of creation, so root is 2 and child 3. Levels give
// the depth, with the document at 0.
TEST_F(TreeTest, IdsAndLevelsFollowCreation) {
  auto root = Element(doc, "ans:root");
  auto child = Element(root, "ans:child");
  EXPECT_EQ(doc->Id(), 1);
  EXPECT_EQ(root->Id(), 2);
  EXPECT_EQ(child->Id(), 3);
  EXPECT_EQ(doc->Level(), 0);
  EXPECT_EQ(child->Level(), 2);
  EXPECT_EQ(child->OwnerDocument(), doc);
  EXPECT_EQ(doc->DocumentElement(), root);
  // Created with root as its parent but not added to root's children, so the two kinds of link can
  // be told apart.
  auto detached = std::make_shared<TXmlTagNode>(root, "x");
  EXPECT_EQ(detached->OwnerDocument(), doc) << "the parent link is set at creation";
  EXPECT_EQ(detached->NextSibling(), nullptr) << "a node not in the list has no siblings";
}

TEST_F(TreeTest, NameParts) {
  struct Case {
    const char* name;
    const char* prefix;
    const char* local;
    const char* newPrefix;
    const char* renamed;
  };
  // The name splits at its first colon: "a:b:c" has prefix "a" and local name "b:c", and a new
  // prefix "x" makes it "x:b:c". A prefix of blanks removes both the old prefix and its colon.
  const Case cases[] = {
      {"ans:guia", "ans", "guia", "  ", "guia"},
      {"guia", "", "guia", "ds", "ds:guia"},
      {"a:b:c", "a", "b:c", "x", "x:b:c"},
      {"Signature", "", "Signature", "ds", "ds:Signature"},
  };
  for (const auto& c : cases) {
    auto node = Element(doc, c.name);
    EXPECT_EQ(node->Prefix(), c.prefix) << c.name;
    EXPECT_EQ(node->LocalName(), c.local) << c.name;
    node->SetPrefix(c.newPrefix);
    EXPECT_EQ(node->Name(), c.renamed) << c.name;
  }
}

// The text value of an element is held apart from its children: TextNode() shows it as a node one
// level deeper, yet HasChilds() stays false. It is dropped at the moment a child is added, not
// barred by having children.
TEST_F(TreeTest, TextValueRule) {
  auto element = Element(doc, "a");
  std::string text = "unchanged";
  EXPECT_FALSE(element->TryGetValue(text)) << "an element without text value";
  EXPECT_EQ(text, "unchanged");

  element->SetNodeValue("1");
  int number = 0;
  EXPECT_TRUE(element->TryGetValue(number));
  EXPECT_EQ(number, 1);
  ASSERT_NE(element->TextNode(), nullptr);
  EXPECT_EQ(element->TextNode()->Level(), element->Level() + 1);
  EXPECT_FALSE(element->HasChilds()) << "the text value is not a child";

  Element(element, "b");
  EXPECT_EQ(element->TextNode(), nullptr) << "adding a child drops the text value";
  EXPECT_EQ(element->NodeValue(), "");

  element->SetNodeValue("kept");
  EXPECT_EQ(element->NodeValue(), "kept") << "a value set on an element with children stays";
}

TEST_F(TreeTest, TypedReadsNeverRaise) {
  struct Case {
    const char* text;
    bool readsBool;
    bool boolValue;
    bool readsInt;
  };
  // "1" and "0" read both as Boolean and as integer, "true" and "TRUE" as Boolean only, and "sim",
  // "" and "12x" as neither.
  const Case cases[] = {
      {"true", true, true, false}, {"1", true, true, true},      {"false", true, false, false},
      {"0", true, false, true},    {"sim", false, false, false}, {"TRUE", true, true, false},
      {"", false, false, false},   {"12x", false, false, false},
  };
  for (const auto& c : cases) {
    auto element = Element(doc, "v", c.text);
    // Starts as the opposite of the expected value, so a read that returns true without writing
    // the flag fails the test.
    bool flag = !c.boolValue;
    EXPECT_EQ(element->TryGetValue(flag), c.readsBool) << c.text;
    if (c.readsBool) {
      EXPECT_EQ(flag, c.boolValue) << c.text;
    }
    // No row holds 77, so finding it afterwards proves that the failed read left the variable
    // alone.
    int number = 77;
    EXPECT_EQ(element->TryGetValue(number), c.readsInt) << c.text;
    if (!c.readsInt) {
      EXPECT_EQ(number, 77) << "unchanged on failure: " << c.text;
    }
  }
}

// The schema collapses the white space of its number, date, time and Boolean types, so a value
// written with blanks around it is the value itself; a blank inside it is not.
TEST_F(TreeTest, TypedReadsTakeTheValueAsTheSchemaCollapsesIt) {
  auto amount = Element(doc, "valorProcedimento", " 120.50 ");
  double number = 0;
  EXPECT_TRUE(amount->TryGetValue(number));
  // 120.5 has an exact binary form, so comparing for equality is sound here.
  EXPECT_EQ(number, 120.5);
  auto quantity = Element(doc, "quantidade", "\r\n\t42\n");
  int integer = 0;
  EXPECT_TRUE(quantity->TryGetValue(integer));
  EXPECT_EQ(integer, 42);
  auto day = Element(doc, "dataExecucao", "  2023-07-07\n");
  TDate date;
  EXPECT_TRUE(day->TryGetValue(date));
  EXPECT_EQ(date, (TDate{2023, 7, 7}));
  auto moment = Element(doc, "dataHora", " 2023-07-07T10:20:30 ");
  TDateTime dateTime;
  EXPECT_TRUE(moment->TryGetValue(dateTime));
  EXPECT_EQ(dateTime, (TDateTime{{2023, 7, 7}, {10, 20, 30, 0}}));
  auto hour = Element(doc, "horaInicial", "\t10:20:30 ");
  TTime time;
  EXPECT_TRUE(hour->TryGetValue(time));
  EXPECT_EQ(time, (TTime{10, 20, 30, 0}));
  auto flag = Element(doc, "indicador", " true\n");
  bool boolean = false;
  EXPECT_TRUE(flag->TryGetValue(boolean));
  EXPECT_TRUE(boolean);

  // "1 2" has a blank inside, "   " collapses to nothing, and "120,50 " has a comma where the
  // decimal point belongs. Each read fails and leaves the 7.
  for (const char* text : {"1 2", "   ", "120,50 "}) {
    auto element = Element(doc, "v", text);
    double unchanged = 7;
    EXPECT_FALSE(element->TryGetValue(unchanged)) << text;
    EXPECT_EQ(unchanged, 7) << text;
  }
  std::string kept;
  EXPECT_TRUE(amount->TryGetValue(kept));
  EXPECT_EQ(kept, " 120.50 ") << "the text itself stays as written";
}

TEST_F(TreeTest, TextJoinsTheValuesOfTheSubtree) {
  auto root = Element(doc, "r");
  Element(root, "a", "12");
  auto b = Element(root, "b");
  Element(b, "c", "34");
  Element(root, "d");
  // The values join in document order with nothing between them: "12" from a, then "34" from c
  // inside b. The element d has no value and adds nothing.
  EXPECT_EQ(root->Text(), "1234");
  EXPECT_EQ(b->Text(), "34");
}

TEST_F(TreeTest, DocumentOrderWalks) {
  // r( e( x( y ) ), f )
  auto r = Element(doc, "r");
  auto e = Element(r, "e");
  auto x = Element(e, "x");
  auto y = Element(x, "y");
  auto f = Element(r, "f");

  // y has no child, and neither y nor x has a next sibling, so the walk climbs to e and goes on to
  // its sibling f.
  EXPECT_EQ(y->NextNode(), f);
  EXPECT_EQ(y->NextNode(e.get()), nullptr) << "the walk stops at the end of the root's subtree";
  // The limit does not keep the walk from going down from the limit node itself.
  EXPECT_EQ(e->NextNode(e.get()), x);
  EXPECT_EQ(f->NextNode(), nullptr);

  EXPECT_EQ(e->PreviousNode(), r) << "first child: its parent";
  EXPECT_EQ(f->PreviousNode(), y) << "the deepest last descendant of the previous sibling";
  EXPECT_EQ(f->PreviousSibling(), e);
  EXPECT_EQ(e->NextSibling(), f);
  EXPECT_EQ(doc->PreviousNode(), nullptr);

  std::vector<std::string> visited;
  TXmlMappingScanner::Scan(
      r, [&](const IXmlNodePtr& node, bool&) { visited.push_back(node->Name()); });
  EXPECT_EQ(visited, (std::vector<std::string>{"r", "e", "x", "y", "f"}));

  visited.clear();
  TXmlMappingScanner::Scan(r, [&](const IXmlNodePtr& node, bool& stop) {
    visited.push_back(node->Name());
    // Setting the flag ends the scan after the node in hand, so neither the children of r nor
    // anything later is visited.
    stop = true;
  });
  EXPECT_EQ(visited, (std::vector<std::string>{"r"}));
}

TEST_F(TreeTest, SiblingsStayCorrectAfterEdits) {
  auto r = Element(doc, "r");
  auto a = Element(r, "a");
  auto c = Element(r, "c");
  auto b = std::make_shared<TXmlTagNode>(r, "b");
  // Index 1 puts b between a at 0 and c, which moves on to 2. The siblings on both sides must
  // follow.
  r->InsertChild(1, b);
  EXPECT_EQ(a->NextSibling(), b);
  EXPECT_EQ(b->NextSibling(), c);
  EXPECT_EQ(c->PreviousSibling(), b);
  EXPECT_TRUE(r->RemoveChild(b.get()));
  // The second removal finds b no longer in the list and returns false. The shared pointer still
  // keeps b alive, now without siblings.
  EXPECT_FALSE(r->RemoveChild(b.get()));
  EXPECT_EQ(a->NextSibling(), c);
  EXPECT_EQ(b->NextSibling(), nullptr);
}

TEST_F(TreeTest, KindCastsNameTheNode) {
  auto comment = std::make_shared<TXmlComment>(doc, "note");
  doc->AddChild(comment);
  EXPECT_TRUE(comment->IsCommentNode());
  EXPECT_FALSE(comment->IsTagNode());
  EXPECT_EQ(comment->AsCommentNode()->Comment(), "note");
  // Caught by hand because the message is checked as well as the type: it gives the node's name
  // and the interface asked for.
  try {
    comment->AsTagNode();
    FAIL() << "expected EInvalidCast";
  } catch (const EInvalidCast& e) {
    EXPECT_STREQ(e.what(), "Node \"#comment\" not support IXmlTagNode interface.");
  }
  EXPECT_THROW(doc->AsTextNode(), EInvalidCast);
  EXPECT_NO_THROW(doc->AsDocumentNode());
}

TEST_F(TreeTest, ValuesOfTheOtherKinds) {
  auto declaration = std::make_shared<TXmlDeclaration>(doc);
  declaration->Attributes().emplace_back("version", "1.0");
  EXPECT_FALSE(declaration->HasEncoding());
  // The attribute name is matched whatever its case, so "ENCODING" counts as the encoding.
  declaration->Attributes().emplace_back("ENCODING", "ISO-8859-1");
  EXPECT_TRUE(declaration->HasEncoding());

  // A document and a declaration have no value and return false. A processing instruction returns
  // true with an empty string, even though it was made with "data", and a CDATA section gives its
  // raw text.
  std::string value = "x";
  EXPECT_FALSE(doc->TryGetValue(value));
  EXPECT_FALSE(declaration->TryGetValue(value));
  auto pi = std::make_shared<TXmlProcessingInstruction>(doc, "target", "data");
  EXPECT_TRUE(pi->TryGetValue(value));
  EXPECT_EQ(value, "");
  EXPECT_EQ(pi->Name(), "target");
  auto cdata = std::make_shared<TXmlCDataSection>(doc, "<raw>");
  EXPECT_TRUE(cdata->TryGetValue(value));
  EXPECT_EQ(value, "<raw>");
}

TEST_F(TreeTest, ChildsAddedTogetherAreOneChange) {
  auto r = Element(doc, "r", "value");
  // The version counts changes of the child list, not nodes: three nodes added in one call raise
  // it by 1, an empty list by 0.
  const uint64_t before = r->ChildsVersion();
  r->AddChilds({});
  EXPECT_EQ(r->ChildsVersion(), before) << "adding nothing changes nothing";
  EXPECT_EQ(r->NodeValue(), "value");

  TXmlNodeList added = {std::make_shared<TXmlTagNode>(r, "a"),
                        std::make_shared<TXmlTagNode>(r, "b"),
                        std::make_shared<TXmlComment>(r, "c")};
  // A copy to compare with, whatever AddChilds does with the list it is given.
  const TXmlNodeList expected = added;
  r->AddChilds(added);
  EXPECT_EQ(TXmlNodeList(r->Childs().begin(), r->Childs().end()), expected);
  EXPECT_EQ(r->ChildsVersion(), before + 1);
  EXPECT_FALSE(r->HasTextValue()) << "children drop the text value";
  EXPECT_EQ(expected[0]->NextSibling(), expected[1]);
  EXPECT_EQ(expected[2]->PreviousSibling(), expected[1]);
  EXPECT_EQ(r->IndexOfChild(expected[2].get()), 2u);
}

// Values are kept by the context, so they outlive the document and every change of them.
TEST_F(TreeTest, TextValuesOfEverySize) {
  // Lengths from 0 to 100 KB, followed by 5000 short values of 1 to 43 characters, such as "1039"
  // with 39 letters after it.
  std::vector<std::string> values = {"", "x", std::string(15, 'a'), std::string(16 * 1024, 'b'),
                                     std::string(100 * 1024, 'c')};
  for (int i = 0; i < 5000; ++i) values.push_back(std::to_string(i) + std::string(i % 40, 'd'));
  std::vector<IXmlTagNodePtr> elements;
  for (const auto& value : values) elements.push_back(Element(doc, "v", value.c_str()));
  // A view, not a copy: it points at the stored characters, which must stay in place when the
  // element gets another value.
  const std::string_view before = elements[1]->TextValue();
  elements[1]->SetNodeValue("changed");
  EXPECT_EQ(before, "x") << "a view of the value stays valid after a change";
  values[1] = "changed";
  // The vector still holds the elements, and each must give its text without the fixture's
  // document. The empty string at index 0 must still count as a value.
  doc.reset();
  for (std::size_t i = 0; i < values.size(); ++i) {
    ASSERT_TRUE(elements[i]->HasTextValue()) << i;
    ASSERT_EQ(elements[i]->TextValue(), values[i]) << i;
  }
}

TEST_F(TreeTest, ADeepTreeIsReleasedWithoutRecursion) {
  IXmlNodePtr parent = Element(doc, "root");
  // Each pass nests one level deeper, which makes a single chain 200000 nodes long.
  for (int i = 0; i < 200000; ++i) parent = Element(parent, "n");
  // Drops the handle to the deepest node first, so that the chain hangs from the document alone.
  // If each node released its child inside its own destructor, the calls would nest as deep as the
  // tree.
  parent.reset();
  doc.reset();  // must not overflow the stack
  SUCCEED();
}

}  // namespace
