/*
 * Checks that a declaration copied from an earlier version can change which element a model getter
 * reads, while the earlier one stays as it was. Both versions create the same class, TContato,
 * whose getters give a getter name and leave the choice of element to the declaration. The tests
 * bind equal documents under either version and compare the values read, the exceptions raised and
 * the rendered XML.
 */
#include <gtest/gtest.h>

#include <string>

#include "xml/XmlBinding.h"
#include "xml/XmlBuilder.h"
#include "xml/XmlWriter.h"

using namespace vexa::xml;

namespace {

// A model part whose two values a later version may stop reading from their elements.
class IContato : public virtual IXmlBinding {
 public:
  virtual vexa::xml::Node<std::string> Telefone() = 0;
  virtual vexa::xml::Node<std::string> Titular() = 0;
};

class TContato final : public TXmlBinding, public IContato {
 public:
  // Looked up among the getter names of the declaration in use; a name that no element carries
  // gives the null value instead of a bound one.
  vexa::xml::Node<std::string> Telefone() override { return ValueOf<std::string>("Telefone"); }
  vexa::xml::Node<std::string> Titular() override { return ValueOf<std::string>("Titular"); }
};

const TXmlBindingDeclaration& TContatoV1() {
  // titular sits inside a nested Choice, so a patch by element name has to reach below the top
  // level of the sequence.
  static const TXmlBindingDeclaration declaration(
      "TContato", BindingFactory<TContato>,
      Sequence({SimpleElement("ans:plano"), SimpleElement("ans:telefone").Getter("Telefone"),
                Choice({SimpleElement("ans:titular").Getter("Titular")}),
                SimpleElement("ans:observacao")}));
  return declaration;
}

// The telephone is no longer read; the holder is read from the observation.
const TXmlBindingDeclaration& TContatoV2() {
  // The patches work on a fresh copy, so TContatoV1() keeps its getters. The x prefix shows that
  // elements are found by local name. Titular is cleared on its old element before observacao
  // takes it over, which leaves one element serving that getter.
  static const TXmlBindingDeclaration declaration =
      TXmlBindingDeclaration(TContatoV1())
          .OverrideGetterName("ans:telefone", "")
          .OverrideGetterName("x:titular", "")
          .OverrideGetterName("ans:observacao", "Titular");
  return declaration;
}

// The cast succeeds because both declarations carry the factory for TContato; a declaration
// without it would give no IContato.
std::shared_ptr<IContato> Bind(TXmlBindingClass version, const IXmlDocumentNodePtr& doc) {
  auto contato = std::dynamic_pointer_cast<IContato>(TXmlBinding::Create(version, doc));
  EXPECT_NE(contato, nullptr);
  return contato;
}

// The three values differ, so a value read back tells which element it came from.
const char* const kContato =
    "<ans:r xmlns:ans=\"urn:t\"><ans:telefone>1133334444</ans:telefone>"
    "<ans:titular>Carla</ans:titular><ans:observacao>Bruno</ans:observacao></ans:r>";

TEST(BindingPatchTest, AClearedGetterReadsTheNullValueOfItsName) {
  const IXmlDocumentNodePtr doc = TXmlMappingBuilder().GetXml(kContato);
  const auto v1 = Bind(TContatoV1, doc);
  const auto v2 = Bind(TContatoV2, doc);
  EXPECT_EQ(v1->Telefone().Value(), "1133334444");
  EXPECT_FALSE(v2->Telefone().HasNode()) << "the element is there, but no getter reads it";
  EXPECT_EQ(v2->Telefone().ValueOrDefault(), "");
  // A try block is used because the exception's tag is checked as well: it holds the getter name,
  // not the element name ans:telefone.
  try {
    v2->Telefone().SetValue("0");
    FAIL() << "writing a cleared getter did not raise";
  } catch (const EInexistentBinding& e) {
    EXPECT_EQ(e.Tag(), "Telefone");
  }
  // The expected text is parsed and rendered the same way, so formatting by the writer cannot
  // cause a difference.
  EXPECT_EQ(TXmlMappingWriter().Write(doc, false),
            TXmlMappingWriter().Write(TXmlMappingBuilder().GetXml(kContato), false))
      << "the document is unchanged";
}

TEST(BindingPatchTest, AGetterMovesToAnotherElement) {
  const IXmlDocumentNodePtr doc = TXmlMappingBuilder().GetXml(kContato);
  EXPECT_EQ(Bind(TContatoV1, doc)->Titular().Value(), "Carla");
  EXPECT_EQ(Bind(TContatoV2, doc)->Titular().Value(), "Bruno");
  // Both calls give a position in the declaration, one looked up by getter name and the other by
  // element name.
  EXPECT_EQ(TContatoV2().IndexServing("Titular"), TContatoV2().IndexOf("ans:observacao"));
  EXPECT_EQ(TContatoV1().IndexServing("Titular"), TContatoV1().IndexOf("ans:titular"))
      << "the original is not changed";
}

// A cleared element keeps its place among its siblings.
TEST(BindingPatchTest, AClearedElementKeepsItsNameKindAndPlace) {
  EXPECT_EQ(TContatoV2().ContentList()->ElementNameList(),
            TContatoV1().ContentList()->ElementNameList());
  // The index is dereferenced on the next line, so a missing one must end the test here.
  ASSERT_TRUE(TContatoV2().IndexOf("ans:telefone"));
  const TDeclaredElement& telefone = TContatoV2().Elements()[*TContatoV2().IndexOf("ans:telefone")];
  EXPECT_EQ(telefone.Kind, TBindingContent::TKind::SimpleElement);
  EXPECT_EQ(telefone.GetterName, "");

  const IXmlDocumentNodePtr doc =
      TXmlMappingBuilder().GetXml("<ans:r xmlns:ans=\"urn:t\"><ans:observacao/></ans:r>");
  const auto contato = TXmlBinding::Create(TContatoV2, doc);
  // These writes go by element name, which still works for the cleared telefone. Both new elements
  // must land before the observacao that is already there.
  contato->ValueNode<std::string>("ans:plano").SetValue("P");
  contato->ValueNode<std::string>("ans:telefone").SetValue("T");
  EXPECT_EQ(TXmlMappingWriter().Write(doc, false),
            "<ans:r xmlns:ans=\"urn:t\"><ans:plano>P</ans:plano><ans:telefone>T</ans:telefone>"
            "<ans:observacao/></ans:r>");
}

TEST(BindingPatchTest, RefusesAnUndeclaredNameOrAClassWithoutContent) {
  TXmlBindingDeclaration copy(TContatoV1());
  try {
    copy.OverrideGetterName("ans:celular", "Telefone");
    FAIL() << "no exception";
  } catch (const EBindingException& e) {
    EXPECT_STREQ(e.what(), "Node \"ans:celular\" of \"TContato\" not registered");
  }
  // This declaration has a class name but no content, so there is no element that could be
  // patched.
  TXmlBindingDeclaration empty("TVazio");
  EXPECT_THROW(empty.OverrideGetterName("ans:telefone", ""), EBindingException);
}

}  // namespace
