/*
 * Tests the binding layer between declarations and the XML tree: where created elements land,
 * which operations may change a document, how names are matched, and how a later declaration
 * version alters an earlier one. Most tests parse a small document with Parse and Wrap, bind its
 * root by one of the declarations below, act through the bindings and then inspect the tree or its
 * rendering. The declarations are shared static objects, so tests that patch one work on a copy.
 * Placement is checked twice, by fixed cases and by random edits compared with a fresh walk over
 * the children.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "support/CaseNames.h"
#include "xml/XmlBinding.h"
#include "xml/XmlBindingOrder.h"
#include "xml/XmlBuilder.h"
#include "xml/XmlExceptions.h"
#include "xml/XmlWriter.h"

using namespace vexa::xml;

namespace {

// ---- declarations used by the tests ----

const TXmlBindingDeclaration& TGrupo() {
  // x is declared before y, so a test that writes y first can see whether x still ends up in
  // front.
  static const TXmlBindingDeclaration declaration(
      "TGrupo", nullptr, Sequence({SimpleElement("ans:x"), SimpleElement("ans:y")}));
  return declaration;
}

const TXmlBindingDeclaration& TOutroGrupo() {
  // Shares no element name with TGrupo, so a successful lookup of z proves that the re-pointed
  // class is in use.
  static const TXmlBindingDeclaration declaration("TOutroGrupo", nullptr,
                                                  Sequence({SimpleElement("ans:z")}));
  return declaration;
}

// a, b, c, a group g, then a repeated simple l.
const TXmlBindingDeclaration& TRaiz() {
  // l comes after g, so a group created in a document that already has an l must be put in front
  // of it.
  static const TXmlBindingDeclaration declaration(
      "TRaiz", nullptr,
      Sequence({SimpleElement("ans:a"), SimpleElement("ans:b"), SimpleElement("ans:c"),
                ComplexElement("ans:g", TGrupo), SimpleElementList("ans:l")}));
  return declaration;
}

// A later version: g re-pointed to another class.
const TXmlBindingDeclaration& TRaizV2() {
  // The copy is patched, not the object behind TRaiz(), because both versions are used side by
  // side.
  static const TXmlBindingDeclaration declaration =
      TXmlBindingDeclaration(TRaiz()).OverrideBindingClass("ans:g", TOutroGrupo);
  return declaration;
}

// a repeated, then b, a choice of d or e, then c.
const TXmlBindingDeclaration& TOrdem() {
  // The alternatives of the choice take places of their own in the order, which reads a, b, d, e,
  // c when flattened.
  static const TXmlBindingDeclaration declaration(
      "TOrdem", nullptr,
      Sequence({SimpleElementList("ans:a"), SimpleElement("ans:b"),
                Choice({SimpleElement("ans:d"), SimpleElement("ans:e")}), SimpleElement("ans:c")}));
  return declaration;
}

IXmlDocumentNodePtr Parse(const std::string& xml) {
  return TXmlMappingBuilder().GetXml(xml);
}

std::string Render(const IXmlNodePtr& node) {
  return TXmlMappingWriter().Write(node, false);
}

// Local names of the children, comments as "#comment".
std::string ChildNames(const IXmlNodePtr& node) {
  // The comma goes in front of a name once something is there, so an element without children
  // gives an empty string and a, b, c gives "a,b,c".
  std::string names;
  for (const auto& child : node->Childs()) {
    if (!names.empty()) names += ',';
    names += child->LocalName();
  }
  return names;
}

// Declares the ans prefix once on the root, so the fragments can use it without a declaration of
// their own. Empty input gives a root without children.
std::string Wrap(const std::string& children) {
  return "<ans:r xmlns:ans=\"urn:t\">" + children + "</ans:r>";
}

// ---- where a created element lands ----

struct TPlacementCase {
  // Serves as the failure message and, through TNamedByLabel, for naming the test, so it should
  // differ from the other labels.
  const char* Label;
  // Goes through Wrap, so it may be empty or hold several siblings.
  const char* Children;
  const char* Created;  // a name of TOrdem; "a" is added to its list
  // Written in the format of ChildNames: local names joined by commas.
  const char* Expected;
};

// Must stay in the namespace of the struct, where GoogleTest finds it by argument-dependent
// lookup; without it a failure would show the parameter as raw bytes.
void PrintTo(const TPlacementCase& c, std::ostream* os) {
  *os << c.Label;
}

class PlacementTest : public ::testing::TestWithParam<TPlacementCase> {};

TEST_P(PlacementTest, CreatedElementLandsAtItsSchemaPlace) {
  const TPlacementCase& c = GetParam();
  const IXmlDocumentNodePtr doc = Parse(Wrap(c.Children));
  const TXmlBindingPtr root = TXmlBinding::Create(TOrdem, doc);
  const std::string created = c.Created;
  // a is declared as repeated and has to be added through its list; the other names are single
  // elements, which come into being when a value is written.
  if (created == "a") {
    root->BindingComplexList<IXmlBinding>("ans:a")->Add();
  } else {
    root->ValueNode<std::string>("ans:" + created).SetValue("v");
  }
  EXPECT_EQ(ChildNames(doc->DocumentElement()), c.Expected) << c.Label;
}

// The cases fit two rules. A name that is already present goes right after its last namesake: a
// into a, comment, c gives a, a, comment, c. Otherwise the element goes right before the first
// sibling declared after it, or to the end if there is none: b into a, comment, c gives a,
// comment, b, c. Comments and undeclared children in between therefore stay in front of the new
// element.
INSTANTIATE_TEST_SUITE_P(
    Binding, PlacementTest,
    ::testing::Values(
        TPlacementCase{"into an empty element", "", "c", "c"},
        TPlacementCase{"between the declared neighbours", "<ans:a/><ans:c/>", "b", "a,b,c"},
        TPlacementCase{"before everything declared after it", "<ans:c/>", "b", "b,c"},
        TPlacementCase{"after everything declared before it", "<ans:a/><ans:b/>", "c", "a,b,c"},
        TPlacementCase{"a further item after the items", "<ans:a/><ans:b/><ans:c/>", "a",
                       "a,a,b,c"},
        TPlacementCase{"a first item in front", "<ans:b/><ans:c/>", "a", "a,b,c"},
        TPlacementCase{"a comment keeps its place", "<ans:a/><!--n--><ans:c/>", "b",
                       "a,#comment,b,c"},
        TPlacementCase{"a comment after the same name stays after the new item",
                       "<ans:a/><!--n--><ans:c/>", "a", "a,a,#comment,c"},
        TPlacementCase{"a leading comment stays first", "<!--n--><ans:c/>", "b", "#comment,b,c"},
        TPlacementCase{"an undeclared child stays after its neighbour", "<ans:a/><ans:u/><ans:c/>",
                       "b", "a,u,b,c"},
        TPlacementCase{"an undeclared child before the first declared one", "<ans:u/><ans:c/>", "b",
                       "u,b,c"},
        TPlacementCase{"choice alternatives are ordered as declared", "<ans:b/><ans:e/>", "d",
                       "b,d,e"},
        TPlacementCase{"the second alternative after the first", "<ans:d/><ans:c/>", "e", "d,e,c"},
        TPlacementCase{"other prefixes and none match by local name",
                       "<a xmlns=\"urn:t\"/><o:c xmlns:o=\"urn:t\"/>", "b", "a,b,c"}),
    vexa::test::TNamedByLabel());

TEST(OrderOfTagsTest, NameNeitherDeclaredNorPresentGoesLast) {
  const IXmlDocumentNodePtr doc = Parse(Wrap("<ans:a/><ans:u/><ans:c/>"));
  const IXmlNodePtr root = doc->DocumentElement();
  // The root has three children, so 3 means the end, while u stands at index 1 and a second u
  // would get 2.
  EXPECT_EQ(TOrderOfTags::NextOrderByWalk(*root, &TOrdem(), "ans:z"), 3u);
  EXPECT_EQ(TOrderOfTags::NextOrderByWalk(*root, &TOrdem(), "ans:u"), 2u) << "after its namesake";
  EXPECT_EQ(TOrderOfTags::NextOrderByWalk(*root, nullptr, "ans:b"), 3u) << "no declaration";
  // The same question put to a table object instead of the static walk must give the same place.
  EXPECT_EQ(TOrderOfTags(&TOrdem()).NextOrder(root, "ans:z"), 3u);
}

// The table kept in step with its own insertions gives the place that a fresh walk over the
// children gives, also after removals and direct edits.
TEST(OrderOfTagsTest, TableAgreesWithAWalkOverTheChildren) {
  // The first five names are declared in TOrdem and are the ones inserted through the table. The
  // last two enter the tree by direct edits but are still asked about after each step.
  const char* const names[] = {"ans:a", "ans:b", "ans:d", "ans:e", "ans:c", "ans:u", "#comment"};
  // The fixed seed makes a failing round and step come up again when the same build is run.
  std::mt19937 random(20240229);
  // Returns an index from 0 to count - 1. The count must be at least 1, because 0 would wrap
  // around to the largest size_t.
  const auto pick = [&](std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
  };
  for (int round = 0; round < 50; ++round) {
    const IXmlDocumentNodePtr doc = Parse(Wrap(""));
    const IXmlNodePtr root = doc->DocumentElement();
    // One table lives through the 60 steps of a round, so whatever it remembers from earlier steps
    // is put to the test.
    TOrderOfTags table(&TOrdem());
    for (int step = 0; step < 60; ++step) {
      const std::string name = names[pick(5)];
      // Values 0, 1 and 2 take a case each and 3, 4 and 5 fall to the default, so about half of
      // the steps are insertions at the schema place.
      switch (pick(6)) {
        case 0:  // a direct edit: an undeclared element or a comment anywhere
          // Adding 1 to the size lets the position be the end, and also keeps pick valid while
          // there are no children. The first arm is converted to IXmlNodePtr because pointers to
          // the two node classes have no common type of their own.
          root->InsertChild(pick(root->Childs().size() + 1),
                            pick(2) ? IXmlNodePtr(std::make_shared<TXmlComment>(root, "c"))
                                    : std::make_shared<TXmlTagNode>(root, "ans:u"));
          break;
        case 1:  // a removal
          // An empty root has nothing to remove, and pick must not be called with 0.
          if (root->HasChilds())
            root->RemoveChild(root->Childs()[pick(root->Childs().size())].get());
          break;
        case 2:  // an insertion at a place of the caller's choice
          // The chosen position may break the declared order, so the table also has to match the
          // walk for children that are out of order.
          table.InsertElement(root, name, pick(root->Childs().size() + 1));
          break;
        default:
          table.InsertElement(root, name);
      }
      // Asking for each of the seven names catches a stale place in the step that caused it, even
      // for names that step did not touch.
      for (const char* asked : names) {
        ASSERT_EQ(table.NextOrder(root, asked),
                  TOrderOfTags::NextOrderByWalk(*root, &TOrdem(), asked))
            << "round " << round << ", step " << step << ", " << asked << ": " << ChildNames(root);
      }
    }
  }
}

TEST(OrderOfTagsTest, PlaceFollowsDirectEditsOfTheTree) {
  const IXmlDocumentNodePtr doc = Parse(Wrap("<ans:a/><ans:c/>"));
  const IXmlNodePtr element = doc->DocumentElement();
  const TXmlBindingPtr root = TXmlBinding::Create(TOrdem, doc);
  // This write comes before the direct edits on purpose of the test: places remembered from it
  // would be out of date afterwards.
  root->ValueNode<std::string>("ans:b").SetValue("1");
  ASSERT_EQ(ChildNames(element), "a,b,c");
  // A fix edits the tree behind the bindings' back: c goes, a comment and a second a come in.
  element->RemoveChild(element->Childs()[2].get());
  element->InsertChild(0, std::make_shared<TXmlComment>(element, "x"));
  element->InsertChild(1, std::make_shared<TXmlTagNode>(element, "ans:a"));
  // The children are now comment, a, a, b, so c goes to the end. The later e has to go between b
  // and c, at index 4.
  root->ValueNode<std::string>("ans:c").SetValue("2");
  EXPECT_EQ(ChildNames(element), "#comment,a,a,b,c");
  root->ValueNode<std::string>("ans:e").SetValue("3");
  EXPECT_EQ(ChildNames(element), "#comment,a,a,b,e,c");
}

// ---- reading never changes the document ----

struct TOperationCase {
  const char* Label;
  // Receives the binding of the root, made from TRaiz.
  std::function<void(const TXmlBindingPtr&)> Operation;
  // Checked both ways: true requires the rendering to differ, false requires it to stay the same.
  bool Changes;
};

void PrintTo(const TOperationCase& c, std::ostream* os) {
  *os << c.Label;
}

class DocumentChangeTest : public ::testing::TestWithParam<TOperationCase> {};

TEST_P(DocumentChangeTest, OnlyWritesChangeTheDocument) {
  const TOperationCase& c = GetParam();
  // a has a value, c is present but empty, and b, g and l are missing, which gives the cases both
  // present and absent targets.
  const IXmlDocumentNodePtr doc = Parse(Wrap("<ans:a>1</ans:a><ans:c/>"));
  // Taken before the root is bound, so the check also covers the creation of the binding.
  const std::string before = Render(doc);
  const TXmlBindingPtr root = TXmlBinding::Create(TRaiz, doc);
  c.Operation(root);
  EXPECT_EQ(Render(doc) != before, c.Changes) << c.Label << "\n" << Render(doc);
}

// g is missing from the test document, so this returns a binding without an element, not a null
// pointer.
TXmlBindingPtr Group(const TXmlBindingPtr& root) {
  return root->Binding("ans:g");
}

INSTANTIATE_TEST_SUITE_P(
    Binding, DocumentChangeTest,
    ::testing::Values(
        TOperationCase{"navigation into an absent group",
                       [](const TXmlBindingPtr& r) { Group(r)->Binding("ans:x"); }, false},
        TOperationCase{"HasNode of an absent group and value",
                       [](const TXmlBindingPtr& r) {
                         Group(r)->HasNode();
                         Group(r)->ValueNode<int>("ans:x").HasNode();
                       },
                       false},
        TOperationCase{"Node of an absent group", [](const TXmlBindingPtr& r) { Group(r)->Node(); },
                       false},
        TOperationCase{"lenient reads",
                       [](const TXmlBindingPtr& r) {
                         Group(r)->ValueNode<int>("ans:x").ValueOrDefault();
                         // Initialising a string from the node runs its implicit conversion, which
                         // is the read being tested; the variable itself is not needed.
                         [[maybe_unused]] std::string b = r->ValueNode<std::string>("ans:b");
                       },
                       false},
        TOperationCase{"XmlNode of absent values",
                       [](const TXmlBindingPtr& r) {
                         Group(r)->ValueNode<std::string>("ans:y").XmlNode();
                         r->ValueNode<std::string>("ans:b").XmlNode();
                       },
                       false},
        TOperationCase{"strict read of a present value",
                       [](const TXmlBindingPtr& r) {
                         r->ValueNode<int>("ans:a").Value();
                         // c is empty but present, so even the strict read goes through without an
                         // exception.
                         r->ValueNode<std::string>("ans:c").Value();
                       },
                       false},
        TOperationCase{"strict read of an absent value raises",
                       [](const TXmlBindingPtr& r) {
                         // x is declared but its element is missing, which raises EAbsentElement;
                         // a getter that the declaration lacks raises EInexistentBinding instead.
                         EXPECT_THROW(Group(r)->ValueNode<std::string>("ans:x").Value(),
                                      EAbsentElement);
                       },
                       false},
        TOperationCase{"list reads of an absent list",
                       [](const TXmlBindingPtr& r) {
                         auto list = r->BindingSimpleList<std::string>("ans:l");
                         list->Count();
                         list->AsReadOnlyList();
                         // The list is empty, so index 0 is already out of range; asking for it
                         // must not create an item.
                         EXPECT_THROW(list->GetItem(0), std::out_of_range);
                       },
                       false},
        TOperationCase{"ContainBinding and ParentBinding",
                       [](const TXmlBindingPtr& r) {
                         r->ContainBinding("ans:g");
                         Group(r)->ParentBinding();
                       },
                       false},
        TOperationCase{
            "SetValue in an absent group",
            [](const TXmlBindingPtr& r) { Group(r)->ValueNode<int>("ans:y").SetValue(5); }, true},
        TOperationCase{"SetValue of a present value",
                       [](const TXmlBindingPtr& r) { r->ValueNode<int>("ans:a").SetValue(2); },
                       true},
        TOperationCase{
            "Add to an absent list",
            [](const TXmlBindingPtr& r) { r->BindingSimpleList<std::string>("ans:l")->Add(); },
            true},
        TOperationCase{
            "Insert into an absent list",
            [](const TXmlBindingPtr& r) { r->BindingComplexList<IXmlBinding>("ans:l")->Insert(0); },
            true},
        TOperationCase{"EnsureNode of an absent group",
                       [](const TXmlBindingPtr& r) { Group(r)->EnsureNode(); }, true}),
    vexa::test::TNamedByLabel());

TEST(BindingTest, WriteCreatesMissingAncestorsAtTheirPlaces) {
  const IXmlDocumentNodePtr doc = Parse(Wrap("<ans:a>1</ans:a><ans:l>x</ans:l>"));
  const TXmlBindingPtr root = TXmlBinding::Create(TRaiz, doc);
  const TXmlBindingPtr group = root->Binding("ans:g");
  // Both handles are taken while the group is absent, and they must reach the group that the first
  // write creates.
  const Node<std::string> y = group->ValueNode<std::string>("ans:y");
  const Node<std::string> x = group->ValueNode<std::string>("ans:x");
  EXPECT_FALSE(group->HasNode());
  // Writing y creates g between a and l and then y inside it. Writing x afterwards finds g in
  // place and puts x in front of y, against the order of the calls.
  y.SetValue("2");
  x.SetValue("1");
  EXPECT_EQ(Render(doc), Wrap("<ans:a>1</ans:a><ans:g><ans:x>1</ans:x><ans:y>2</ans:y></ans:g>"
                              "<ans:l>x</ans:l>"));
  EXPECT_TRUE(group->HasNode());
  EXPECT_EQ(group->Node()->Parent(), doc->DocumentElement());
}

TEST(BindingTest, BindingOfAnAbsentElementFindsItOnceItAppears) {
  const IXmlDocumentNodePtr doc = Parse(Wrap("<ans:a/>"));
  const TXmlBindingPtr root = TXmlBinding::Create(TRaiz, doc);
  // The handle is made and found empty before the element exists, so the later reads fail if
  // absence is remembered.
  const Node<std::string> x = root->Binding("ans:g")->ValueNode<std::string>("ans:x");
  ASSERT_FALSE(x.HasNode());
  // A converter adds the group directly.
  const IXmlNodePtr element = doc->DocumentElement();
  // Passing the parent to the constructor does not make the node a child; AddChild does that for
  // both levels.
  auto g = std::make_shared<TXmlTagNode>(element, "ans:g");
  element->AddChild(g);
  auto xElement = std::make_shared<TXmlTagNode>(g, "ans:x");
  xElement->SetNodeValue("7");
  g->AddChild(xElement);
  EXPECT_TRUE(x.HasNode());
  EXPECT_EQ(x.Value(), "7");
  // Comparing pointers shows that the handle reached this very node and not a copy with the same
  // text.
  EXPECT_EQ(x.XmlNode(), xElement);
}

TEST(BindingTest, CreatedElementTakesThePrefixOfTheDocumentElement) {
  const struct {
    const char* Xml;
    const char* Expected;
  } cases[] = {
      {"<ans:r xmlns:ans=\"urn:t\"><ans:a/></ans:r>", "ans:b"},
      {"<tiss:r xmlns:tiss=\"urn:t\"><tiss:a/></tiss:r>", "tiss:b"},
      {"<r xmlns=\"urn:t\"><a/></r>", "b"},
  };
  // The declaration spells its names with ans in all three runs, so a different expected prefix
  // can come only from the document.
  for (const auto& c : cases) {
    const IXmlDocumentNodePtr doc = Parse(c.Xml);
    const TXmlBindingPtr root = TXmlBinding::Create(TRaiz, doc);
    root->ValueNode<std::string>("ans:b").SetValue("1");
    root->Binding("ans:g")->ValueNode<std::string>("ans:x").SetValue("2");
    const auto& children = doc->DocumentElement()->Childs();
    // The children are a, b and g in declared order, which makes index 1 the new b and index 2 the
    // new g.
    ASSERT_EQ(children.size(), 3u) << c.Xml;
    EXPECT_EQ(children[1]->Name(), c.Expected) << c.Xml;
    // Checks one level further down: x inside the created g carries the same prefix as b.
    EXPECT_EQ(children[2]->Childs()[0]->Prefix(), children[1]->Prefix()) << c.Xml;
    EXPECT_FALSE(children[1]->HasAttributes()) << "no namespace declaration of its own";
  }
}

TEST(BindingTest, FirstChildCreatedRemovesTheTextValue) {
  const IXmlDocumentNodePtr doc = Parse(Wrap("<ans:g>text</ans:g>"));
  const TXmlBindingPtr group = TXmlBinding::Create(TRaiz, doc)->Binding("ans:g");
  // Makes sure the text was there to begin with, so that the missing text node below is the result
  // of the write.
  ASSERT_EQ(group->Node()->NodeValue(), "text");
  group->ValueNode<int>("ans:x").SetValue(1);
  EXPECT_EQ(group->Node()->AsTagNode()->TextNode(), nullptr);
  EXPECT_EQ(Render(doc), Wrap("<ans:g><ans:x>1</ans:x></ans:g>"));
}

// ---- names ----

TEST(BindingTest, ElementsMatchByLocalNameAndChildBindingsAreCached) {
  // The default namespace and the o prefix stand for the same URI, and neither is the ans used in
  // the declarations.
  const IXmlDocumentNodePtr doc =
      Parse("<r xmlns=\"urn:t\" xmlns:o=\"urn:t\"><a>1</a><o:g><x>2</x></o:g></r>");
  const TXmlBindingPtr root = TXmlBinding::Create(TRaiz, doc);
  const TXmlBindingPtr g = root->Binding("ans:g");
  EXPECT_EQ(root->Binding("g"), g);
  EXPECT_EQ(root->Binding("other:g"), g);
  EXPECT_EQ(g->Node()->Name(), "o:g");
  // The handles are values, so the bindings behind them are compared to show that both spellings
  // reach one cached object.
  EXPECT_EQ(root->ValueNode<int>("ans:a").Binding(), root->ValueNode<int>("other:a").Binding());
  EXPECT_EQ(g->ValueNode<int>("x").Value(), 2);
  EXPECT_THROW(root->Binding("G"), EBindingException) << "names are case-sensitive";
  EXPECT_THROW(root->ValueNode<int>("ans:A"), EBindingException);
}

// A reader that passes once over many elements goes through a fresh binding of each: it reads
// and writes the same element, and the parent keeps its own binding of it.
TEST(BindingTest, FreshBindingReadsTheSameElementWithChildBindingsOfItsOwn) {
  const IXmlDocumentNodePtr doc = Parse(Wrap("<ans:a>1</ans:a><ans:g><ans:x>2</ans:x></ans:g>"));
  const TXmlBindingPtr root = TXmlBinding::Create(TRaiz, doc);
  const TXmlBindingPtr g = root->Binding("ans:g");
  const TXmlBindingPtr fresh = g->FreshBinding();
  ASSERT_TRUE(fresh);
  // A different object must come back, while declaration, element and parent are the same as those
  // of g.
  EXPECT_NE(fresh, g);
  EXPECT_EQ(fresh->Declaration(), &TGrupo());
  EXPECT_EQ(fresh->Node(), g->Node());
  EXPECT_EQ(fresh->ParentBinding(), root);
  EXPECT_EQ(fresh->ValueNode<int>("ans:x").Value(), 2);
  // Creates y through the fresh binding; reading it through g then shows that both work on the one
  // element.
  fresh->ValueNode<int>("ans:y").SetValue(3);
  EXPECT_EQ(g->ValueNode<int>("ans:y").Value(), 3);
  EXPECT_EQ(root->Binding("ans:g"), g) << "the parent keeps its own child binding";

  const TXmlBindingPtr absent = TXmlBinding::Create(TRaiz, Parse(Wrap("")))->Binding("ans:g");
  EXPECT_FALSE(absent->FreshBinding()) << "no element, nothing to bind";
}

TEST(BindingTest, LookupErrorsNameTheElement) {
  const IXmlDocumentNodePtr doc = Parse(Wrap("<ans:a>1</ans:a>"));
  const TXmlBindingPtr root = TXmlBinding::Create(TRaiz, doc);
  // Returns the exception text, or "no error" when nothing was raised, so a missing exception
  // shows up as a text mismatch and the remaining checks still run.
  const auto message = [](const std::function<void()>& f) {
    try {
      f();
    } catch (const EBindingException& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  // The single lookup names the parent without its prefix, while the list lookup gives the full
  // name; the expected texts fix both spellings.
  EXPECT_EQ(message([&] { root->Binding("ans:z"); }), "Node \"ans:z\" of \"r\" not registered");
  EXPECT_EQ(message([&] { root->BindingComplexList<IXmlBinding>("ans:z"); }),
            "Node \"ans:z\" of \"ans:r\" not registered");
  // a is a simple element without declared content, so the lookup fails earlier and with a
  // different message.
  EXPECT_EQ(message([&] { root->Binding("ans:a")->Binding("ans:x"); }),
            "Content of \"a\" node not registered");
  // g has no element in this document, so the name in the message cannot come from the tree.
  EXPECT_EQ(message([&] { root->Binding("ans:g")->BindingComplexList<IXmlBinding>("q"); }),
            "Node \"q\" of \"ans:g\" not registered");
  EXPECT_EQ(root->Binding("ans:l"), nullptr) << "a repeated element is reached as a list";
  // The reverse mix-up is treated differently: asking for a single element as a list raises
  // instead of returning null.
  EXPECT_THROW(root->BindingComplexList<IXmlBinding>("ans:a"), EBindingException);
  EXPECT_TRUE(root->ContainBinding("other:l"));
  EXPECT_FALSE(root->ContainBinding("L"));
}

// ---- constructors ----

TEST(BindingTest, ConstructorsRefuseMissingElements) {
  // The inner handler checks the text and rethrows, so that the outer macro can still check the
  // type.
  EXPECT_THROW(
      {
        try {
          TXmlBinding::Create(TRaiz, IXmlNodePtr());
        } catch (const EBindingException& e) {
          EXPECT_STREQ(e.what(), "ANode can not be nil");
          throw;
        }
      },
      EBindingException);
  // The document node exists but has no element in it, which is refused with a message other than
  // the one for a null node.
  const auto emptyDocument =
      std::make_shared<TXmlDocumentNode>(TXmlMappingContext::Create(nullptr));
  try {
    TXmlBinding::Create(TRaiz, emptyDocument);
    FAIL() << "a document without element was bound";
  } catch (const EBindingException& e) {
    EXPECT_STREQ(e.what(), "ANode must be or contain an IXmlTagNode");
  }
}

TEST(BindingTest, NewDocumentBindingKeepsItsDocument) {
  // The string is the name of a document element to be created, unlike the overload that binds an
  // existing node.
  TXmlBindingPtr root = TXmlBinding::Create(TRaiz, std::string("guia"));
  EXPECT_EQ(root->ParentBinding(), nullptr);
  // The test was given no document pointer, so OwnerDocument can return one below only if
  // something behind root keeps the document alive.
  const IXmlNodePtr element = root->Node();
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->Name(), "guia");
  EXPECT_FALSE(element->HasChilds());
  EXPECT_EQ(element->AsTagNode()->TextNode(), nullptr);
  const IXmlDocumentNodePtr doc = element->OwnerDocument();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc, root->InternalDocumentNode());
  const IXmlNodePtr declaration = doc->Childs().front();
  ASSERT_EQ(declaration->Kind(), TXmlNodeKind::Declaration);
  // The order matters for the next two checks: the version comes first, the encoding second.
  ASSERT_EQ(declaration->Attributes().size(), 2u);
  EXPECT_EQ(declaration->Attributes()[0].Value(), "1.0");
  EXPECT_EQ(declaration->Attributes()[1].Value(), "UTF-8");
  root->ValueNode<std::string>("ans:c").SetValue("1");
  EXPECT_EQ(element->Childs()[0]->Name(), "c") << "the document element has no prefix";
}

// ---- declarations as data ----

TEST(BindingDeclarationTest, LaterVersionRepointsAChildWithoutTouchingThePrevious) {
  // z is declared in TOutroGrupo only, so reading 9 works through the second version alone.
  const IXmlDocumentNodePtr doc = Parse(Wrap("<ans:g><ans:z>9</ans:z></ans:g>"));
  const TXmlBindingPtr v1 = TXmlBinding::Create(TRaiz, doc);
  // Both versions are bound to the same document at once, which shows that neither disturbs the
  // other.
  const TXmlBindingPtr v2 = TXmlBinding::Create(TRaizV2, doc);
  EXPECT_EQ(v1->Binding("ans:g")->Declaration(), &TGrupo());
  EXPECT_EQ(v2->Binding("ans:g")->Declaration(), &TOutroGrupo());
  EXPECT_EQ(v2->Binding("ans:g")->ValueNode<int>("ans:z").Value(), 9);
  EXPECT_EQ(TRaizV2().ContentList()->ElementNameList(),
            (std::vector<std::string>{"ans:a", "ans:b", "ans:c", "ans:g", "ans:l"}))
      << "name, kind and place are kept";
  // The class name comes along with the copy, so it does not tell the two versions apart.
  EXPECT_EQ(TRaizV2().ClassName(), "TRaiz");
}

TEST(BindingDeclarationTest, PatchesRefuseUndeclaredNames) {
  TXmlBindingDeclaration copy(TRaiz());
  EXPECT_THROW(
      {
        try {
          copy.OverrideBindingClass("ans:q", TGrupo);
        } catch (const EBindingException& e) {
          EXPECT_STREQ(e.what(), "Node \"ans:q\" of \"TRaiz\" not registered");
          throw;
        }
      },
      EBindingException);
  TXmlBindingDeclaration empty("TVazio");
  EXPECT_THROW(empty.OverrideBindingClass("ans:a", TGrupo), EBindingException);
  // SetContent replaces the whole content, so q is found afterwards and a is gone from the copy.
  copy.SetContent(Choice({SimpleElement("ans:q")}));
  EXPECT_TRUE(copy.Contains("q"));
  EXPECT_FALSE(copy.Contains("a"));
  EXPECT_TRUE(TRaiz().Contains("a")) << "the original is not changed";
}

TEST(BindingDeclarationTest, ContentLooksUpNamesInDeclarationOrder) {
  const TBindingContent content =
      Sequence({SimpleElement("ans:a"),
                Choice({ComplexElement("ans:g", TGrupo), ComplexElementList("ans:h", TGrupo)}),
                SimpleElement("b")});
  // The list is flattened: the names inside the choice appear at the place of the choice.
  EXPECT_EQ(content.ElementNameList(), (std::vector<std::string>{"ans:a", "ans:g", "ans:h", "b"}));
  ASSERT_NE(content.BindingElement("x:h"), nullptr);
  EXPECT_EQ(content.BindingElement("x:h")->Kind(), TBindingContent::TKind::ComplexElementList);
  // The lookup ignores the prefix, but the result keeps the name as it was declared, here without
  // one.
  EXPECT_EQ(content.BindingElement("ans:b")->Name(), "b");
  EXPECT_EQ(content.BindingElement("B"), nullptr);
  // Items gives the top level without flattening, so index 1 is the choice itself and not g.
  EXPECT_EQ(content.Items()[1].Kind(), TBindingContent::TKind::Choice);
}

// One implementation of a model interface serves every version: its getters read the
// declaration, so a version without the element gets the null value.
class IGrupoModelo : public virtual IXmlBinding {
 public:
  virtual vexa::xml::Node<std::string> Codigo() = 0;
  virtual vexa::xml::Node<int> Quantidade() = 0;
  virtual std::shared_ptr<IXmlBindingComplexList<IXmlBinding>> Itens() = 0;
};

class TGrupoModelo final : public TXmlBinding, public IGrupoModelo {
 public:
  vexa::xml::Node<std::string> Codigo() override { return ValueOf<std::string>("Codigo"); }
  vexa::xml::Node<int> Quantidade() override { return ValueOf<int>("Quantidade"); }
  std::shared_ptr<IXmlBindingComplexList<IXmlBinding>> Itens() override {
    // Finds its element by getter name just as ValueOf does, and gives a null list where the
    // declaration has no such getter.
    return ListOf<IXmlBinding>("Itens");
  }
};

const TXmlBindingDeclaration& TGrupoModeloV1() {
  static const TXmlBindingDeclaration declaration(
      "TGrupoModelo", BindingFactory<TGrupoModelo>,
      Sequence({SimpleElement("ans:codigo").Getter("Codigo")}));
  return declaration;
}

const TXmlBindingDeclaration& TGrupoModeloV2() {
  // The copy keeps the factory, so this version still creates TGrupoModelo. The new content
  // replaces the old one entirely, and the Codigo getter moves from codigo to codigoItem.
  static const TXmlBindingDeclaration declaration =
      TXmlBindingDeclaration(TGrupoModeloV1())
          .SetContent(Sequence({SimpleElement("ans:codigoItem").Getter("Codigo"),
                                SimpleElement("ans:quantidade").Getter("Quantidade"),
                                SimpleElementList("ans:item").Getter("Itens")}));
  return declaration;
}

TEST(BindingDeclarationTest, GettersReadTheDeclarationOfTheVersion) {
  // The elements of both versions are present with different values, so A or B tells which
  // declaration the getter followed.
  const IXmlDocumentNodePtr doc =
      Parse(Wrap("<ans:codigo>A</ans:codigo><ans:codigoItem>B</ans:codigoItem>"
                 "<ans:quantidade>3</ans:quantidade><ans:item/><ans:item/>"));
  const auto v1 = std::dynamic_pointer_cast<IGrupoModelo>(TXmlBinding::Create(TGrupoModeloV1, doc));
  const auto v2 = std::dynamic_pointer_cast<IGrupoModelo>(TXmlBinding::Create(TGrupoModeloV2, doc));
  // The pointers are dereferenced below, so a failed cast has to end the test here.
  ASSERT_NE(v1, nullptr);
  ASSERT_NE(v2, nullptr);
  EXPECT_EQ(v1->Codigo().Value(), "A");
  EXPECT_EQ(v2->Codigo().Value(), "B");
  EXPECT_EQ(v2->Quantidade().Value(), 3);
  EXPECT_EQ(v2->Itens()->Count(), 2);
  EXPECT_EQ(v2->Itens(), v2->Itens());
  // Version 1 has no quantity and no items.
  EXPECT_FALSE(v1->Quantidade().HasNode());
  // The lenient read falls back to the default of the type, 0 for an int, while the strict read
  // below raises.
  EXPECT_EQ(v1->Quantidade().ValueOrDefault(), 0);
  try {
    v1->Quantidade().Value();
    FAIL() << "the strict read of a missing field did not raise";
  } catch (const EInexistentBinding& e) {
    EXPECT_EQ(e.Tag(), "Quantidade");
    EXPECT_STREQ(e.what(), "Binding \"Quantidade\" not exists.");
  }
  EXPECT_EQ(v1->Itens()->Count(), 0);
  // There is no element to add to, so the null list returns null and creates nothing.
  EXPECT_EQ(v1->Itens()->Add(), nullptr);
}

// ---- null objects ----

TEST(InexistentBindingTest, NullObjectHasNoElementAndCreatesNone) {
  // The name passed in is the one Name returns; there is no element it could be read from.
  const auto binding = std::make_shared<TInexistentNodeBinding>("SequencialItem");
  EXPECT_FALSE(binding->HasNode());
  EXPECT_EQ(binding->Node(), nullptr);
  EXPECT_EQ(binding->EnsureNode(), nullptr);
  EXPECT_EQ(binding->Name(), "SequencialItem");
  EXPECT_TRUE(IsInexistentBinding(*binding));
  // A null object declares no content, so asking for a child raises instead of returning another
  // null object.
  EXPECT_THROW(binding->Binding("ans:x"), EBindingException);
}

TEST(InexistentBindingTest, PlaceholderKeepsItsOwnerWeakly) {
  const IXmlDocumentNodePtr doc = Parse(Wrap("<ans:b>5</ans:b>"));
  TXmlBindingPtr root = TXmlBinding::Create(TRaiz, doc);
  const auto placeholder = std::make_shared<TInexistentNodeBinding>("", root);
  EXPECT_EQ(placeholder->ParentBinding(), root);
  // The owner stays usable through the placeholder for as long as it exists: b is read from its
  // element.
  EXPECT_EQ(placeholder->ParentBinding()->ValueNode<int>("ans:b").Value(), 5);
  // Drops the test's reference to the binding. The parent is null afterwards, so the placeholder
  // does not keep its owner alive.
  root.reset();
  EXPECT_EQ(placeholder->ParentBinding(), nullptr);
}

}  // namespace
