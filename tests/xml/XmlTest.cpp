/*
 * Checks TXml, which holds a text with its errors and its tree, and TXmlSchema, which checks a
 * text against a schema file. The first request for the errors, or a Validate call before it,
 * settles what XmlErrors() reports. The tree is then handed out, or an exception is thrown when
 * the text is empty or has such errors. SchemaErrors() is a separate path: it reports schema
 * errors without barring the tree, may use a check started ahead, and limits what can still be
 * asked once the text is released.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Utf8.h"
#include "platform/Windows1252.h"
#include "xml/Xml.h"
#include "xml/XmlErrorText.h"
#include "xml/XmlExceptions.h"

using namespace vexa::xml;

namespace {

const std::filesystem::path kFixtures(ZEZ_FIXTURES_DIR);
const std::filesystem::path kSchemas(ZEZ_SCHEMA_DIR);

// Called anew wherever the schema is needed. FromFile returns the same object for the same file,
// so the pointers of separate calls compare equal.
TXmlSchemaPtr PedidoSchema() {
  return TXmlSchema::FromFile(kFixtures / "xml/schemas/pedido.xsd");
}

// Reads the bytes as they are, line ends included, and converts them from Windows-1252 to UTF-8.
// It suits only fixtures stored in that encoding.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return vexa::platform::windows1252::ToUtf8(
      std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
}

// Changes the first occurrence only. If there is none, the test is marked as failed and the text
// comes back unchanged. EXPECT is needed here because gtest's fatal ASSERT macros work only in
// functions returning void.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(Xml, AnEmptyTextHasOneErrorAndNoTree) {
  TXml xml("");
  ASSERT_EQ(xml.XmlErrors().size(), 1u);
  const auto& error = *xml.XmlErrors()[0];
  EXPECT_EQ(error.Reason(), "Xml is empty");
  EXPECT_EQ(error.MsgType(), mtError);
  EXPECT_EQ(error.SrcText(), "");
  // An empty text has no place to point at: line, column and position are all 0, and Msg() goes
  // without the "[Linha: n]" that a located error carries.
  EXPECT_EQ(error.Line(), 0);
  EXPECT_EQ(error.LinePos(), 0);
  EXPECT_EQ(error.FilePos(), 0);
  EXPECT_EQ(error.Msg(), "Xml is empty");
  try {
    xml.DocumentNode();
    FAIL() << "no exception";
  } catch (const EEmptyXml& e) {
    EXPECT_STREQ(e.what(), "Xml is empty.");
  }
  EXPECT_THROW(xml.XmlDocument(), EEmptyXml);
}

TEST(Xml, AMalformedTextHasExactlyOneErrorWithItsPlace) {
  TXml xml("<a>\n   <b>1</b>  \n  <c></a>\n</a>");
  ASSERT_EQ(xml.XmlErrors().size(), 1u);
  const auto& error = *xml.XmlErrors()[0];
  EXPECT_EQ(error.Reason(), "A marca de fechamento </a> não corresponde ao elemento aberto <c>.");
  EXPECT_EQ(error.SrcText(), "<c></a>") << "the line, trimmed";
  EXPECT_EQ(error.Line(), 3);
  EXPECT_EQ(error.LinePos(), 8);
  EXPECT_EQ(error.FilePos(), 25);
  EXPECT_EQ(error.Msg(),
            "[Linha: 3] A marca de fechamento </a> não corresponde ao elemento aberto <c>.");
  try {
    xml.DocumentNode();
    FAIL() << "no exception";
  } catch (const EInvalidXml& e) {
    EXPECT_STREQ(e.what(), "Invalid Xml.");
  }
  EXPECT_THROW(xml.XmlDocument(), EInvalidXml);
}

TEST(Xml, TheTreeIsBuiltOnceAndShared) {
  TXml xml("<r><v>1</v></r>");
  const auto tree = xml.DocumentNode();
  ASSERT_NE(tree, nullptr);
  // Compares pointers: both accessors must return the very same tree, not an equal one.
  EXPECT_EQ(xml.DocumentNode(), tree);
  EXPECT_EQ(xml.XmlDocument(), tree);
  EXPECT_TRUE(xml.XmlErrors().empty());
  EXPECT_EQ(tree->DocumentElement()->Childs()[0]->NodeValue(), "1");
}

TEST(Xml, OnlyTheFirstCheckRuns) {
  TXml xml("<pedido xmlns=\"urn:zez:pedido\"><numero>x</numero><valor>1</valor></pedido>");
  // Asking for the errors runs the check without schema. The text is well-formed, so there are
  // none, although "x" does not fit the four digits the schema wants for numero.
  EXPECT_TRUE(xml.XmlErrors().empty());
  xml.Validate(PedidoSchema());
  EXPECT_TRUE(xml.XmlErrors().empty()) << "the check without schema has already run";
  EXPECT_NO_THROW(xml.DocumentNode());
}

TEST(XmlSchema, EveryErrorWithItsLineAndColumn) {
  TXml xml(
      "<pedido xmlns=\"urn:zez:pedido\">\n"
      "  <numero>12a4</numero>\n"
      "  <valor>abc</valor>\n"
      "</pedido>");
  xml.Validate(PedidoSchema());
  const auto& errors = xml.XmlErrors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0]->Reason(),
            "Elemento '{urn:zez:pedido}numero': O valor '12a4' não está no formato exigido "
            "(padrão '[0-9]{4}').");
  EXPECT_EQ(errors[0]->SrcText(), "  <numero>12a4</numero>") << "schema errors keep the blanks";
  EXPECT_EQ(errors[0]->Line(), 2);
  // A schema error is placed just after the end tag of the element: the line has 23 characters, so
  // the column is 24. The first line takes 32 characters with its line feed, so the file position
  // is 32 + 23 = 55.
  EXPECT_EQ(errors[0]->LinePos(), 24);
  EXPECT_EQ(errors[0]->FilePos(), 55);
  EXPECT_EQ(errors[1]->Line(), 3);
  EXPECT_EQ(errors[1]->LinePos(), 21);
  EXPECT_EQ(errors[1]->Reason(),
            "Elemento '{urn:zez:pedido}valor': O valor 'abc' não é válido para o tipo "
            "'xs:decimal'.");
  // Errors found by Validate bar the tree just as a parse error does.
  EXPECT_THROW(xml.DocumentNode(), EInvalidXml);
}

TEST(XmlSchema, AMalformedTextIsNotCheckedAgainstTheSchema) {
  TXml xml("<pedido xmlns=\"urn:zez:pedido\"><numero>x</numero>");
  xml.Validate(PedidoSchema());
  // The value "x" breaks the schema too, but only the parse error is reported, for the missing end
  // tag.
  ASSERT_EQ(xml.XmlErrors().size(), 1u);
  EXPECT_EQ(xml.XmlErrors()[0]->Reason(),
            "O documento termina antes de fechar o elemento <pedido>.");
}

TEST(XmlSchema, ColumnsCountCharactersWhateverTheDeclaredEncoding) {
  // The four accented letters take two bytes each in UTF-8, so a column counted in bytes would
  // come out 4 too high.
  const std::string body =
      "<pedido xmlns=\"urn:zez:pedido\" obs=\"S\u00E3o Jo\u00E3o \u00E9\u00E7\">"
      "<numero>12a4</numero><valor>1</valor></pedido>";
  // Ends just after "</numero>", where the error is placed. The column is one more than the
  // characters up to there.
  const std::string untilError = body.substr(0, body.find("<valor>"));
  // The body is the same UTF-8 text in each case, whatever the declaration in front says.
  // Following the declared encoding would read each accented letter as two characters and shift
  // the column.
  for (const std::string declaration :
       {"", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>",
        "<?xml version='1.0' encoding='windows-1252' standalone='no'?>",
        "<?xml version=\"1.0\" encoding = \"utf8\"?>"}) {
    const auto errors = PedidoSchema()->Validate(declaration + body);
    ASSERT_EQ(errors.size(), 1u) << declaration;
    EXPECT_EQ(errors[0].Line, 1);
    EXPECT_EQ(errors[0].Column,
              static_cast<int64_t>(vexa::platform::utf8::Length(declaration + untilError) + 1))
        << declaration;
  }
}

// The parser hands a long text over in pieces (accented text some 300 bytes at a time); the
// check takes them as the one text they are: one error, just after the text as for a short
// text, not one a piece.
TEST(XmlSchema, ATextInManyPiecesIsCheckedAsOneText) {
  std::string longText;
  // Five characters but seven bytes a round, so 100000 characters in 140000 bytes, all on one
  // line.
  for (int i = 0; i < 20000; ++i) longText += "a\u00E7\u00E3o ";
  for (const std::string& text : {std::string("a\u00E7\u00E3o"), longText}) {
    const auto errors = PedidoSchema()->Validate("<pedido xmlns=\"urn:zez:pedido\">\n  " + text +
                                                 "<numero>1234</numero><valor>1</valor></pedido>");
    ASSERT_EQ(errors.size(), 1u) << text.size();
    // Validate, called on the schema directly, gives the English reason. The errors that TXml
    // hands out are in Portuguese.
    EXPECT_NE(errors[0].Reason.find("element-only"), std::string::npos) << errors[0].Reason;
    EXPECT_EQ(errors[0].Line, 2);
    // Two blanks stand before the text, so it ends at column 2 + length and the error falls on the
    // next one: 7 for the four letters of the short text.
    EXPECT_EQ(errors[0].Column, static_cast<int64_t>(3 + vexa::platform::utf8::Length(text)))
        << text.size();
  }
}

TEST(XmlSchema, IsCompiledOncePerFile) {
  EXPECT_EQ(PedidoSchema(), PedidoSchema());
  // The path is spelled differently but leads to the same file, so it must give the same object.
  EXPECT_EQ(TXmlSchema::FromFile(kFixtures / "xml/schemas/../schemas/pedido.xsd"), PedidoSchema());
  // A file that gives no schema is reported by an exception, not by a null pointer.
  EXPECT_THROW(TXmlSchema::FromFile(kFixtures / "xml/schemas/nada.xsd"), EXmlSchemaError);
  EXPECT_THROW(TXmlSchema::FromFile(kFixtures / "xml/segredo.txt"), EXmlSchemaError);
}

TEST(XmlSchema, AnAnsSchema) {
  const auto schema = TXmlSchema::FromFile(kSchemas / "4.01.00/tissV4_01_00.xsd");
  const std::string sample = ReadFile(kFixtures / "sample.xml");
  TXml valid(sample);
  valid.Validate(schema);
  // gtest evaluates the streamed message only when the assertion fails, so [0] is not reached
  // while the list is empty.
  EXPECT_TRUE(valid.XmlErrors().empty()) << valid.XmlErrors()[0]->Msg();

  // Month 13 and an unknown version give one error each. Both replacements keep the length, so
  // columns stay as in the sample, and the tag in front of the version makes sure that this
  // element is the one changed.
  TXml broken(Replaced(Replaced(sample, "2024-05-02", "2024-13-02"), "<ans:Padrao>4.01.00",
                       "<ans:Padrao>9.99.99"));
  broken.Validate(schema);
  const auto& errors = broken.XmlErrors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0]->Line(), 8);
  EXPECT_EQ(errors[0]->LinePos(), 72);
  EXPECT_NE(errors[0]->Reason().find("dataRegistroTransacao"), std::string::npos);
  EXPECT_EQ(errors[1]->Line(), 19);
  EXPECT_EQ(errors[1]->LinePos(), 37);
  EXPECT_NE(errors[1]->Reason().find("Padrao"), std::string::npos);
}

TEST(XmlSchema, TheCheckAheadGivesTheSameErrorsAsOneRunNow) {
  const std::string text =
      "<pedido xmlns=\"urn:zez:pedido\">\n  <numero>12a4</numero>\n  <valor>abc</valor>\n</pedido>";
  const auto now = PedidoSchema()->Validate(text);
  ASSERT_EQ(now.size(), 2u);
  // Compares with the direct run in now. An ASSERT that fails in here leaves only the lambda, and
  // the test goes on after the call.
  const auto same = [&](const std::vector<TXmlTextError>& errors) {
    ASSERT_EQ(errors.size(), now.size());
    for (std::size_t i = 0; i < now.size(); ++i) {
      // The document's errors are told in Portuguese.
      EXPECT_EQ(errors[i].Reason, XmlErrorText(now[i]));
      EXPECT_EQ(errors[i].Line, now[i].Line);
      EXPECT_EQ(errors[i].Column, now[i].Column);
      EXPECT_EQ(errors[i].FilePos, now[i].FilePos);
    }
  };
  TXml xml(text);
  // Asked for before the tree is built. Whether SchemaErrors takes this result or runs a check of
  // its own, the errors must be the same.
  xml.CheckSchemaAhead(PedidoSchema());
  xml.DocumentNode();
  same(xml.SchemaErrors(PedidoSchema()));
  same(xml.SchemaErrors(PedidoSchema()));  // asked again, the check runs again

  const auto other = TXmlSchema::FromFile(kSchemas / "4.01.00/tissV4_01_00.xsd");
  TXml another(text);
  another.CheckSchemaAhead(PedidoSchema());
  // A result made ahead belongs to its own schema and must not be handed out for another.
  EXPECT_EQ(another.SchemaErrors(other).size(), 1u) << "another schema is checked now";
  same(another.SchemaErrors(PedidoSchema()));
}

TEST(XmlSchema, ReleasingTheTextKeepsTheTreeAndThatSchemasErrors) {
  const std::string text =
      "<pedido xmlns=\"urn:zez:pedido\">\n  <numero>12a4</numero>\n  <valor>abc</valor>\n</pedido>";
  const auto now = PedidoSchema()->Validate(text);
  ASSERT_EQ(now.size(), 2u);
  const auto other = TXmlSchema::FromFile(kSchemas / "4.01.00/tissV4_01_00.xsd");
  // Ahead with the same schema, ahead with another one, or none ahead (as on one processor);
  // let go after the tree's build or while it.
  for (const bool whileBuilding : {false, true}) {
    // The null pointer stands for no check ahead; the release must then still come up with the
    // errors of its own schema.
    for (const TXmlSchemaPtr& ahead : {PedidoSchema(), other, TXmlSchemaPtr()}) {
      TXml xml(text);
      xml.CheckSchemaAhead(ahead);
      if (whileBuilding) {
        xml.ValidateReleasingText(PedidoSchema());
      } else {
        xml.ReleaseText(PedidoSchema());
      }
      // Both ways of letting go end in the same state: the text cannot be read any more, but the
      // tree can still be had.
      EXPECT_THROW(xml.Xml(), ETextReleased);
      // The text breaks the schema, yet XmlErrors() stays empty and the tree is given out. These
      // errors come only from SchemaErrors().
      EXPECT_TRUE(xml.XmlErrors().empty());
      EXPECT_EQ(xml.DocumentNode()->DocumentElement()->LocalName(), "pedido");
      // Asked twice because the errors must be kept and not used up: with the text gone, they
      // cannot be worked out again.
      for (int asked = 0; asked < 2; ++asked) {
        const auto errors = xml.SchemaErrors(PedidoSchema());
        ASSERT_EQ(errors.size(), now.size());
        for (std::size_t i = 0; i < now.size(); ++i) {
          // The document's errors are told in Portuguese.
          EXPECT_EQ(errors[i].Reason, XmlErrorText(now[i]));
          EXPECT_EQ(errors[i].Line, now[i].Line);
          EXPECT_EQ(errors[i].Column, now[i].Column);
        }
      }
      // Another schema would need the text for a new check, so the question throws instead of
      // returning an empty list that would read as no errors.
      EXPECT_THROW(xml.SchemaErrors(other), ETextReleased);
    }
  }

  TXml broken("<pedido>");
  broken.ReleaseText(PedidoSchema());
  EXPECT_EQ(broken.Xml(), "<pedido>") << "a text with parse errors is kept";
  EXPECT_EQ(broken.XmlErrors().size(), 1u);

  // While the build, it has gone as far as the build read, and the error keeps its line.
  TXml brokenWhileBuilding("<pedido>\n<numero>");
  brokenWhileBuilding.ValidateReleasingText(PedidoSchema());
  ASSERT_EQ(brokenWhileBuilding.XmlErrors().size(), 1u);
  EXPECT_EQ(brokenWhileBuilding.XmlErrors()[0]->Line(), 2);
  // The error holds its own source line, so it can still be shown after Xml() has begun to throw.
  EXPECT_EQ(brokenWhileBuilding.XmlErrors()[0]->SrcText(), "<numero>");
  EXPECT_THROW(brokenWhileBuilding.Xml(), ETextReleased);

  TXml empty("");
  empty.ValidateReleasingText(PedidoSchema());
  // On this path too, an empty text is told apart from an invalid one when the tree is asked for.
  EXPECT_THROW(empty.DocumentNode(), EEmptyXml);
}

}  // namespace
