/*
 * Checks the typed value handle Node<T>, which reads and writes one child element of a bound root.
 * A test builds TValueFixture from a fragment of XML, takes handles from its binding, and compares
 * what they return with the document as rendered. The handles work on the tree held by Doc, so a
 * write through one shows in a handle of another type and in Render(). Value() raises when the
 * element is absent, while ValueOrDefault() and the implicit conversion then give the default of
 * T. The last tests set an absent element apart from a null value, which refuses writes as well.
 */
#include <gtest/gtest.h>

#include "xml/XmlBinding.h"
#include "xml/XmlBuilder.h"
#include "xml/XmlExceptions.h"
#include "xml/XmlNodeValue.h"
#include "xml/XmlWriter.h"

using namespace vexa::xml;

namespace {

// The order in this sequence matters to the write tests: a created ans:v is expected in front of
// an ans:w that is already there. Create receives this function itself, and the local static makes
// all fixtures share one declaration.
const TXmlBindingDeclaration& TValores() {
  static const TXmlBindingDeclaration declaration(
      "TValores", nullptr, Sequence({SimpleElement("ans:v"), SimpleElement("ans:w")}));
  return declaration;
}

// A root holding the element v written as given (or no v when empty).
struct TValueFixture {
  explicit TValueFixture(const std::string& v)
      : Doc(TXmlMappingBuilder().GetXml("<ans:r xmlns:ans=\"urn:t\">" + v + "</ans:r>")),
        Root(TXmlBinding::Create(TValores, Doc)) {}

  // T picks the conversion, not the element, so a test can write through V<int>() and read the
  // stored text through V<std::string>().
  template <class T>
  Node<T> V() {
    return Root->ValueNode<T>("ans:v");
  }
  std::string Render() const { return TXmlMappingWriter().Write(Doc, false); }

  // Doc must stay declared before Root: members are initialised in declaration order, and Root is
  // created from Doc.
  IXmlDocumentNodePtr Doc;
  TXmlBindingPtr Root;
};

// Runs the same text through the three ways of reading. The element is present in these calls, so
// Value() is expected not to raise even for text that does not convert: "abc" read as int gives 0
// all three ways.
template <class T>
void ExpectRead(const std::string& element, const T& expected) {
  TValueFixture f(element);
  EXPECT_EQ(f.V<T>().Value(), expected) << element;
  EXPECT_EQ(f.V<T>().ValueOrDefault(), expected) << element;
  // Naming the type T, not auto, is what forces the conversion from the handle.
  const T implicit = f.V<T>();
  EXPECT_EQ(implicit, expected) << element;
}

TEST(NodeValueTest, ReadsConvertTheTextOrGiveTheDefault) {
  ExpectRead<std::string>("<ans:v>abc</ans:v>", "abc");
  ExpectRead<std::string>("<ans:v></ans:v>", "");
  ExpectRead<std::string>("<ans:v/>", "");
  ExpectRead<int>("<ans:v>1234</ans:v>", 1234);
  ExpectRead<int>("<ans:v>abc</ans:v>", 0);
  ExpectRead<int>("<ans:v/>", 0);
  ExpectRead<double>("<ans:v>12.5</ans:v>", 12.5);
  ExpectRead<double>("<ans:v>abc</ans:v>", 0.0);
  ExpectRead<bool>("<ans:v>true</ans:v>", true);
  ExpectRead<bool>("<ans:v>1</ans:v>", true);
  ExpectRead<bool>("<ans:v>false</ans:v>", false);
  ExpectRead<bool>("<ans:v>sim</ans:v>", false);
  ExpectRead<TDate>("<ans:v>2024-02-29</ans:v>", TDate{2024, 2, 29});
  ExpectRead<TDate>("<ans:v>29/02/2024</ans:v>", TDate{});
  ExpectRead<TTime>("<ans:v>10:20:30</ans:v>", TTime{10, 20, 30, 0});
  ExpectRead<TDateTime>("<ans:v>2024-02-29T10:20:30</ans:v>",
                        TDateTime{{2024, 2, 29}, {10, 20, 30, 0}});
}

TEST(NodeValueTest, WritesStoreTheTextForms) {
  // No ans:v exists yet, so the first SetValue has to create it and the later ones replace its
  // text.
  TValueFixture f("");
  f.V<int>().SetValue(1234);
  EXPECT_EQ(f.V<std::string>().Value(), "1234");
  f.V<TDate>().SetValue(TDate{2024, 1, 5});
  EXPECT_EQ(f.V<std::string>().Value(), "2024-01-05");
  f.V<std::string>().SetValue("a < b");
  EXPECT_EQ(f.V<std::string>().Value(), "a < b");
  f.V<bool>().SetValue(true);
  EXPECT_EQ(f.V<std::string>().Value(), "true");
  // From here on the values are read back in their own type, so the test fixes the round trip and
  // not the stored text.
  f.V<double>().SetValue(12.5);
  EXPECT_EQ(f.V<double>().Value(), 12.5);
  f.V<TTime>().SetValue(TTime{8, 5, 0, 250});
  EXPECT_EQ(f.V<TTime>().Value(), (TTime{8, 5, 0, 250}));
  f.V<TDateTime>().SetValue(TDateTime{{2023, 12, 31}, {23, 59, 58, 0}});
  EXPECT_EQ(f.V<TDateTime>().Value(), (TDateTime{{2023, 12, 31}, {23, 59, 58, 0}}));
  // Seven writes in five more types than the two read first must still leave one child under the
  // root.
  EXPECT_EQ(f.Doc->DocumentElement()->Childs().size(), 1u) << "one element, rewritten";
}

TEST(NodeValueTest, AbsentElementReadsLenientlyAndRaisesOnStrictRead) {
  TValueFixture f("<ans:w>1</ans:w>");
  const std::string before = f.Render();
  // Taking a handle creates nothing. The comparison with before, further down, proves that neither
  // the handle nor the reads touched the document.
  const Node<int> v = f.V<int>();
  EXPECT_FALSE(v.HasNode());
  EXPECT_EQ(v.ValueOrDefault(), 0);
  EXPECT_EQ(static_cast<int>(v), 0);
  EXPECT_EQ(v.XmlNode(), nullptr);
  // A try block, not EXPECT_THROW, because the message and the tag of the exception are checked
  // too.
  try {
    v.Value();
    FAIL() << "a strict read of an absent element did not raise";
  } catch (const EAbsentElement& e) {
    EXPECT_STREQ(e.what(), "Element \"ans:v\" not found.");
    EXPECT_EQ(e.Tag(), "ans:v");
  }
  EXPECT_EQ(f.Render(), before);
  // The write creates it, before its declared successor.
  v.SetValue(7);
  EXPECT_TRUE(v.HasNode());
  EXPECT_EQ(f.Render(), "<ans:r xmlns:ans=\"urn:t\"><ans:v>7</ans:v><ans:w>1</ans:w></ans:r>");
}

TEST(NodeValueTest, ValuesOfOneElementShareItsBindingAndReadTheTreeEachTime) {
  TValueFixture f("<ans:v>1</ans:v>");
  const Node<int> first = f.V<int>();
  const Node<int> second = f.V<int>();
  EXPECT_EQ(first.Binding(), second.Binding());
  // SetValue can be called on a const handle, since it changes the tree and not the handle.
  first.SetValue(2);
  EXPECT_EQ(second.Value(), 2);
  // An edit of the tree made elsewhere shows in a value taken before it.
  first.XmlNode()->SetNodeValue("3");
  EXPECT_EQ(second.Value(), 3);
  EXPECT_EQ(second.Name(), "ans:v");
}

TEST(NodeValueTest, ValueOfARemovedElementReadsAsAbsentAndItsWriteCreatesItAgain) {
  TValueFixture f("<ans:v>1</ans:v><ans:w>2</ans:w>");
  const Node<int> v = f.V<int>();
  // This read makes the handle meet the element before it is removed, so a node remembered from it
  // would show up in the checks that follow.
  ASSERT_EQ(v.Value(), 1);
  // A fix takes the element out of the tree directly.
  f.Doc->DocumentElement()->RemoveChild(v.XmlNode().get());
  EXPECT_FALSE(v.HasNode());
  EXPECT_EQ(v.ValueOrDefault(), 0);
  EXPECT_THROW(v.Value(), EAbsentElement);
  v.SetValue(5);
  EXPECT_EQ(f.Render(), "<ans:r xmlns:ans=\"urn:t\"><ans:v>5</ans:v><ans:w>2</ans:w></ans:r>");
}

TEST(NodeValueTest, OnlyTheNullValueIsInexistent) {
  TValueFixture f("<ans:v>1</ans:v>");
  EXPECT_FALSE(f.V<int>().IsInexistent());
  EXPECT_FALSE(f.Root->ValueNode<int>("ans:w").IsInexistent()) << "absent, but declared";
  EXPECT_TRUE(TXmlBinding::InexistentValueNode<int>("Senha").IsInexistent());
  EXPECT_TRUE(IsInexistentBinding(*TXmlBinding::InexistentValueNode<int>("Senha").Binding()));
  EXPECT_FALSE(IsInexistentBinding(*f.V<int>().Binding()));
}

TEST(NodeValueTest, ValueKeepsTheNameItWasAskedBy) {
  TValueFixture f("");
  // The prefix differs from the declared ans:v. The handle and its exception must both report the
  // name that was asked for, even after ans:v is asked for too.
  const Node<int> v = f.Root->ValueNode<int>("other:v");
  EXPECT_EQ(v.Name(), "other:v");
  EXPECT_EQ(f.V<int>().Name(), "ans:v");
  try {
    v.Value();
    FAIL() << "a strict read of an absent element did not raise";
  } catch (const EAbsentElement& e) {
    EXPECT_EQ(e.Tag(), "other:v");
  }
}

TEST(NodeValueTest, NullValueRefusesStrictReadsAndWrites) {
  TValueFixture f("");
  const std::string before = f.Render();
  const Node<TDate> missing = TXmlBinding::InexistentValueNode<TDate>("DataAutorizacao");
  EXPECT_FALSE(missing.HasNode());
  EXPECT_EQ(missing.ValueOrDefault(), TDate{});
  EXPECT_EQ(missing.XmlNode(), nullptr);
  try {
    missing.Value();
    FAIL() << "the strict read of a null value did not raise";
  } catch (const EInexistentBinding& e) {
    EXPECT_STREQ(e.what(), "Binding \"DataAutorizacao\" not exists.");
    EXPECT_EQ(e.Tag(), "DataAutorizacao");
  }
  // A null value has no place in the document to create an element in, so a write raises where an
  // absent element would be created.
  EXPECT_THROW(missing.SetValue(TDate{2024, 1, 1}), EInexistentBinding);
  EXPECT_NE(missing.Binding(), TXmlBinding::InexistentValueNode<TDate>("DataAutorizacao").Binding())
      << "a new null object at every call";
  EXPECT_EQ(f.Render(), before);
}

}  // namespace
