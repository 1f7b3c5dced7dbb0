/*
 * Exercises the list bindings that stand for repeated child elements: reading, adding, inserting,
 * deleting and taking snapshots, with the rendered XML as the main evidence. The fixture's Load
 * parses a fragment inside ans:lote and binds it by the TLote declaration, so it has to run before
 * Guias, Render or Body. Edits go through the bindings and are then read back from the shared
 * document. Two tests outside the fixture cover a list whose owner element is absent and the null
 * lists that belong to no element.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "xml/XmlBinding.h"
#include "xml/XmlBuilder.h"
#include "xml/XmlWriter.h"

using namespace vexa::xml;

namespace {

class IGuia : public virtual IXmlBinding {
 public:
  virtual vexa::xml::Node<std::string> NumeroGuia() = 0;
};
using IGuiaPtr = std::shared_ptr<IGuia>;

class TGuiaBinding final : public TXmlBinding, public IGuia {
 public:
  // The text is the getter name set in TGuia(), not an element name, so the two spellings must
  // stay the same.
  vexa::xml::Node<std::string> NumeroGuia() override { return ValueOf<std::string>("NumeroGuia"); }
};

const TXmlBindingDeclaration& TGuia() {
  static const TXmlBindingDeclaration declaration(
      "TGuia", BindingFactory<TGuiaBinding>,
      Sequence({SimpleElement("ans:numeroGuia").Getter("NumeroGuia")}));
  return declaration;
}

const TXmlBindingDeclaration& TLote() {
  // The sequence order is what the placement checks rely on: a new guia goes after numero and
  // before obs, and a new codigo after obs.
  static const TXmlBindingDeclaration declaration(
      "TLote", nullptr,
      Sequence({SimpleElement("ans:numero"), ComplexElementList("ans:guia", TGuia),
                SimpleElement("ans:obs"), SimpleElementList("ans:codigo")}));
  return declaration;
}

const TXmlBindingDeclaration& TArquivo() {
  // lote lies between two siblings, so creating it in a document that lacks it shows whether it
  // lands in the middle.
  static const TXmlBindingDeclaration declaration(
      "TArquivo", nullptr,
      Sequence({SimpleElement("ans:cabecalho"), ComplexElement("ans:lote", TLote),
                SimpleElement("ans:epilogo")}));
  return declaration;
}

class BindingListTest : public ::testing::Test {
 protected:
  void Load(const std::string& children) {
    doc = TXmlMappingBuilder().GetXml("<ans:lote xmlns:ans=\"urn:t\">" + children + "</ans:lote>");
    lote = TXmlBinding::Create(TLote, doc);
  }
  // Asks lote again on each call, so tests that call it repeatedly also depend on the lookup
  // giving a list that knows the earlier edits.
  std::shared_ptr<IXmlBindingComplexList<IGuia>> Guias() {
    return lote->BindingComplexList<IGuia>("ans:guia");
  }
  std::string Render() const { return TXmlMappingWriter().Write(doc, false); }
  // Cuts the root tags off by length, not by searching. With a lone empty obs inside, the text has
  // 49 characters; taking off 28 in front and 11 behind leaves its 10. The root must have content,
  // since an empty element is written as a single tag and the lengths would not fit.
  std::string Body() const {
    const std::string text = Render();
    const std::string open = "<ans:lote xmlns:ans=\"urn:t\">";
    return text.substr(open.size(), text.size() - open.size() - std::string("</ans:lote>").size());
  }

  IXmlDocumentNodePtr doc;
  TXmlBindingPtr lote;
};

TEST_F(BindingListTest, ItemsComeInDocumentOrderFromOneCachedList) {
  // The third guia comes after obs and uses another prefix for the same namespace, yet it still
  // counts as an item.
  Load(
      "<ans:numero>1</ans:numero><ans:guia><ans:numeroGuia>A</ans:numeroGuia></ans:guia>"
      "<ans:guia><ans:numeroGuia>B</ans:numeroGuia></ans:guia><ans:obs/>"
      "<x:guia xmlns:x=\"urn:t\"><ans:numeroGuia>C</ans:numeroGuia></x:guia>");
  const std::string before = Render();
  const auto guias = Guias();
  ASSERT_EQ(guias->Count(), 3);
  EXPECT_EQ(guias->GetItem(0)->NumeroGuia().Value(), "A");
  EXPECT_EQ(guias->GetItem(1)->NumeroGuia().Value(), "B");
  EXPECT_EQ(guias->GetItem(2)->NumeroGuia().Value(), "C");
  // Comparing shared pointers tests for the same list object, not for equal contents.
  EXPECT_EQ(Guias(), guias);
  EXPECT_EQ(guias->GetItem(1), guias->GetItem(1)) << "item bindings are kept";
  EXPECT_EQ(lote->BindingComplexList<IGuia>("x:guia"), guias) << "any prefix";
  EXPECT_EQ(Render(), before);
}

TEST_F(BindingListTest, AddPlacesItemsAtTheirSchemaPlace) {
  Load("<ans:numero>1</ans:numero><ans:obs/>");
  const IGuiaPtr first = Guias()->Add();
  first->NumeroGuia().SetValue("A");
  // This item gets no value, so it shows that Add alone puts an empty element into the tree.
  Guias()->Add();
  EXPECT_EQ(Body(),
            "<ans:numero>1</ans:numero><ans:guia><ans:numeroGuia>A</ans:numeroGuia></ans:guia>"
            "<ans:guia/><ans:obs/>");
  EXPECT_EQ(Guias()->Count(), 2);
  EXPECT_EQ(Guias()->GetItem(0), first);
  EXPECT_EQ(lote->BindingComplexList<IXmlBinding>("ans:guia")->Count(), 2)
      << "lists of another item type share the items";
}

TEST_F(BindingListTest, InsertPlacesAnItemBeforeTheGivenOne) {
  Load("<ans:guia><ans:numeroGuia>B</ans:numeroGuia></ans:guia><ans:obs/>");
  Guias()->Insert(0)->NumeroGuia().SetValue("A");
  // The list holds A and B by now, so index 2 equals the count and the new item goes to the end.
  Guias()->Insert(2)->NumeroGuia().SetValue("C");
  EXPECT_EQ(Body(),
            "<ans:guia><ans:numeroGuia>A</ans:numeroGuia></ans:guia>"
            "<ans:guia><ans:numeroGuia>B</ans:numeroGuia></ans:guia>"
            "<ans:guia><ans:numeroGuia>C</ans:numeroGuia></ans:guia><ans:obs/>");
  EXPECT_EQ(Guias()->GetItem(1)->NumeroGuia().Value(), "B");
  // With three items, 3 would still be a valid place to insert; 4 is the first index refused.
  EXPECT_THROW(Guias()->Insert(4), std::out_of_range);
  EXPECT_THROW(Guias()->Insert(-1), std::out_of_range);
  EXPECT_EQ(Guias()->Count(), 3);
}

TEST_F(BindingListTest, DeleteAndRemoveTakeTheElementOut) {
  Load(
      "<ans:guia><ans:numeroGuia>A</ans:numeroGuia></ans:guia>"
      "<ans:guia><ans:numeroGuia>B</ans:numeroGuia></ans:guia><ans:obs/>");
  const auto guias = Guias();
  // Kept across the deletion to show that the binding stays the same object while its index moves
  // from 1 to 0.
  const IGuiaPtr second = guias->GetItem(1);
  guias->Delete(0);
  EXPECT_EQ(guias->Count(), 1);
  EXPECT_EQ(guias->GetItem(0), second);
  EXPECT_EQ(Body(), "<ans:guia><ans:numeroGuia>B</ans:numeroGuia></ans:guia><ans:obs/>");
  guias->Add();
  EXPECT_EQ(Body(), "<ans:guia><ans:numeroGuia>B</ans:numeroGuia></ans:guia><ans:guia/><ans:obs/>");

  const std::string before = Render();
  // Deleting needs an existing item, so an index equal to the count, here 2, is refused although
  // Insert accepts it.
  EXPECT_THROW(guias->Delete(guias->Count()), std::out_of_range);
  EXPECT_THROW(guias->GetItem(-1), std::out_of_range);
  EXPECT_EQ(Render(), before) << "a refused index changes nothing";

  guias->Remove(second);
  EXPECT_EQ(Body(), "<ans:guia/><ans:obs/>");
  guias->Remove(second);
  guias->Remove(nullptr);
  EXPECT_EQ(guias->Count(), 1) << "removing a non-item changes nothing";
}

TEST_F(BindingListTest, SnapshotDoesNotFollowLaterEdits) {
  Load("<ans:guia/>");
  const auto snapshot = Guias()->AsReadOnlyList();
  Guias()->Add();
  EXPECT_EQ(snapshot.size(), 1u);
  EXPECT_EQ(Guias()->AsReadOnlyList().size(), 2u);
}

TEST_F(BindingListTest, SimpleListEditsTextOnlyItems) {
  Load("<ans:obs/><ans:codigo>1</ans:codigo><ans:codigo>2</ans:codigo>");
  const auto codigos = lote->BindingSimpleList<std::string>("ans:codigo");
  ASSERT_EQ(codigos->Count(), 2);
  EXPECT_EQ(codigos->GetItem(1).Value(), "2");
  EXPECT_EQ(codigos->GetItem(1).Name(), "ans:codigo");
  const Node<std::string> added = codigos->Add();
  EXPECT_EQ(Body(), "<ans:obs/><ans:codigo>1</ans:codigo><ans:codigo>2</ans:codigo><ans:codigo/>");
  // The handle from Add writes to the element that is already in the tree, so no fourth codigo
  // appears.
  added.SetValue("3");
  codigos->Remove(codigos->GetItem(0));
  EXPECT_EQ(Body(), "<ans:obs/><ans:codigo>2</ans:codigo><ans:codigo>3</ans:codigo>");
  const auto values = codigos->AsReadOnlyList();
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[1].Value(), "3");
  // Counts are compared here, not pointers, because a simple list is wrapped anew while its items
  // are shared.
  EXPECT_EQ(lote->BindingSimpleList<std::string>("ans:codigo")->Count(), 2)
      << "a new wrapper over the same items";
}

TEST_F(BindingListTest, FirstItemRemovesTheOwnersTextValue) {
  Load("text");
  Guias()->Add();
  EXPECT_EQ(doc->DocumentElement()->AsTagNode()->TextNode(), nullptr);
  EXPECT_EQ(Body(), "<ans:guia/>");
}

TEST(BindingListOwnerTest, ListOfAnAbsentOwnerIsEmptyUntilWritten) {
  const IXmlDocumentNodePtr doc =
      TXmlMappingBuilder().GetXml("<r xmlns=\"urn:t\"><cabecalho/><epilogo/></r>");
  const TXmlBindingPtr arquivo = TXmlBinding::Create(TArquivo, doc);
  // Neither lookup needs the lote element: both return usable objects, and the list reads as
  // empty.
  const auto guias = arquivo->Binding("ans:lote")->BindingComplexList<IGuia>("ans:guia");
  EXPECT_EQ(guias->Count(), 0);
  EXPECT_EQ(doc->DocumentElement()->Childs().size(), 2u) << "reading created nothing";
  // One chain creates three levels: lote between its siblings, guia inside it, then numeroGuia
  // with its text. The names carry no prefix because the document element has none.
  guias->Add()->NumeroGuia().SetValue("A");
  EXPECT_EQ(TXmlMappingWriter().Write(doc, false),
            "<r xmlns=\"urn:t\"><cabecalho/><lote><guia><numeroGuia>A</numeroGuia></guia></lote>"
            "<epilogo/></r>");
  EXPECT_EQ(guias->Count(), 1);
}

TEST(InexistentListTest, NullListsAreAlwaysEmptyAndCreateNothing) {
  const IXmlDocumentNodePtr doc = TXmlMappingBuilder().GetXml("<r/>");
  const std::string before = TXmlMappingWriter().Write(doc, false);

  const auto guias = TXmlBinding::InexistentBindingComplexList<IGuia>();
  EXPECT_EQ(guias->Count(), 0);
  EXPECT_EQ(guias->Add(), nullptr);
  EXPECT_EQ(guias->Insert(0), nullptr);
  // A null list ignores the index and returns null, where a bound list raises out_of_range.
  EXPECT_EQ(guias->GetItem(5), nullptr);
  guias->Delete(0);
  guias->Remove(nullptr);
  EXPECT_TRUE(guias->AsReadOnlyList().empty());

  const auto codigos = TXmlBinding::InexistentBindingSimpleList<std::string>();
  EXPECT_EQ(codigos->Count(), 0);
  codigos->Delete(0);
  EXPECT_TRUE(codigos->AsReadOnlyList().empty());
  const Node<std::string> added = codigos->Add();
  // A simple list returns a Node by value, so absence shows in HasNode and in the exception on
  // writing, not as a null pointer.
  EXPECT_FALSE(added.HasNode());
  EXPECT_THROW(added.SetValue("x"), EInexistentBinding);
  EXPECT_EQ(TXmlMappingWriter().Write(doc, false), before);
}

}  // namespace
