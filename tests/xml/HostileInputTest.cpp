// Documents made to read outside the text, to exhaust memory or stack, or that are no XML at
// all: each must end with a clear error, without a crash, a hang or anything read from outside.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/Windows1252.h"
#include "xml/Xml.h"
#include "xml/XmlBuilder.h"
#include "xml/XmlErrorText.h"

using namespace vexa::xml;

namespace {

const std::filesystem::path kFixtures(ZEZ_FIXTURES_DIR);
// Content of the local files that the documents below try to bring in.
constexpr const char* kSecret = "SEGREDO";

std::string FileUrl(const std::string& fixture) {
  return "file://" + (kFixtures / "xml" / fixture).string();
}

TXmlTextError BuildError(const std::string& xml) {
  TXmlTextError error;
  EXPECT_EQ(TXmlMappingBuilder().TryGetXml(xml, error), nullptr) << xml.substr(0, 200);
  return error;
}

void ExpectRefused(const std::string& xml, const std::string& reason) {
  const TXmlTextError error = BuildError(xml);
  EXPECT_EQ(error.Reason, reason) << xml;
  EXPECT_EQ(error.SrcText.find(kSecret), std::string::npos);
  TXml document(xml);
  ASSERT_EQ(document.XmlErrors().size(), 1u);
  // The window and the tools read the parser's reason in Portuguese.
  EXPECT_EQ(document.XmlErrors()[0]->Reason(), XmlErrorText(error));
}

TEST(HostileInput, ExternalAndParameterEntitiesAreRefused) {
  const std::string secret = FileUrl("segredo.txt");
  const std::string dtd = FileUrl("segredo.dtd");
  ExpectRefused("<!DOCTYPE r [<!ENTITY x SYSTEM \"" + secret + "\">]><r>&x;</r>",
                "external entities are not allowed");
  ExpectRefused("<!DOCTYPE r [<!ENTITY x PUBLIC \"-//Z//X//EN\" \"" + secret + "\">]><r/>",
                "external entities are not allowed");
  ExpectRefused("<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + dtd + "\"> %p;]><r>&segredo;</r>",
                "parameter entities are not allowed");
  ExpectRefused("<!DOCTYPE r [<!ENTITY % p \"<!ENTITY e 'v'>\"> %p;]><r>&e;</r>",
                "parameter entities are not allowed");
}

TEST(HostileInput, AnExternalDtdIsNeverRead) {
  const std::string dtd = FileUrl("segredo.dtd");
  // The entity that only the DTD declares stays unknown.
  ExpectRefused("<!DOCTYPE r SYSTEM \"" + dtd + "\"><r>&segredo;</r>", "undefined entity");
  const auto document = TXmlMappingBuilder().GetXml(
      "<!DOCTYPE r PUBLIC \"-//Z//DTD R//EN\" \"http://127.0.0.1:9/r.dtd\"><r>ok</r>");
  EXPECT_EQ(document->DocumentElement()->NodeValue(), "ok");
}

TEST(HostileInput, EntityExpansionBombsStopWithAnError) {
  std::string laughs = "<!DOCTYPE r [<!ENTITY l0 \"lol\">";
  for (int i = 1; i <= 9; ++i) {
    laughs += "<!ENTITY l" + std::to_string(i) + " \"";
    for (int j = 0; j < 10; ++j) laughs += "&l" + std::to_string(i - 1) + ";";
    laughs += "\">";
  }
  laughs += "]><r>&l9;</r>";
  std::string quadratic = "<!DOCTYPE r [<!ENTITY a \"" + std::string(50000, 'a') + "\">]><r>";
  for (int i = 0; i < 50000; ++i) quadratic += "&a;";
  quadratic += "</r>";
  for (const std::string* bomb : {&laughs, &quadratic}) {
    const TXmlTextError error = BuildError(*bomb);
    EXPECT_NE(error.Reason.find("amplification"), std::string::npos) << error.Reason;
  }
}

TEST(HostileInput, DeepNestingEndsWithAnErrorNotAStackOverflow) {
  constexpr std::size_t kLevels = 1000000;
  std::string deep;
  deep.reserve(kLevels * 7);
  for (std::size_t i = 0; i < kLevels; ++i) deep += "<a>";
  for (std::size_t i = 0; i < kLevels; ++i) deep += "</a>";
  const TXmlTextError error = BuildError(deep);
  EXPECT_EQ(error.Reason, "elements nested deeper than 10000 levels");
  EXPECT_EQ(error.Line, 1);
  EXPECT_EQ(error.Column, 3 * TXmlMappingBuilder::kMaxDepth + 1);
  EXPECT_EQ(TXml(deep).XmlErrors().size(), 1u);

  // The deepest document allowed is built, and released, in full.
  std::string deepest;
  for (int i = 0; i < TXmlMappingBuilder::kMaxDepth; ++i) deepest += "<a>";
  for (int i = 0; i < TXmlMappingBuilder::kMaxDepth; ++i) deepest += "</a>";
  auto document = TXmlMappingBuilder().GetXml(deepest);
  IXmlNodePtr node = document->DocumentElement();
  while (node->HasChilds()) node = node->Childs()[0];
  EXPECT_EQ(node->Level(), TXmlMappingBuilder::kMaxDepth);
}

TEST(HostileInput, EmptyAndBinaryFiles) {
  EXPECT_EQ(TXml("").XmlErrors()[0]->Reason(), "Xml is empty");
  EXPECT_EQ(BuildError("").Reason, "no element found");

  std::mt19937 random(20240502);
  std::string bytes(4096, '\0');
  for (auto& byte : bytes) byte = static_cast<char>(random());
  for (const std::string& binary :
       {bytes, std::string("<r>\0</r>", 8), std::string("\xFF\xFE<\0r\0/\0>\0", 10),
        // UTF-16 without a byte-order mark, as it reads in Windows-1252.
        std::string("<\0r\0/\0>\0", 8), std::string("\0<\0r\0/\0>", 8)}) {
    TXml document(vexa::platform::windows1252::ToUtf8(binary));
    ASSERT_EQ(document.XmlErrors().size(), 1u);
    EXPECT_GE(document.XmlErrors()[0]->Line(), 1);
    EXPECT_THROW(document.DocumentNode(), EInvalidXml);
    // Bytes that are not UTF-8 are refused as well.
    BuildError(binary);
  }
}

class HostileSchemaInput : public ::testing::Test {
 protected:
  TXmlSchemaPtr schema = TXmlSchema::FromFile(kFixtures / "xml/schemas/pedido.xsd");

  // The errors of the schema check alone, without the parse that would refuse the text first.
  std::vector<TXmlTextError> Validate(const std::string& xml) {
    auto errors = schema->Validate(xml);
    for (const auto& error : errors) EXPECT_EQ(error.Reason.find(kSecret), std::string::npos);
    return errors;
  }
};

TEST_F(HostileSchemaInput, ASchemaLocationHintIsNotFollowed) {
  // extra.xsd would make the item an integer, and "abc" an error.
  const auto errors = Validate(
      "<pedido xmlns=\"urn:zez:pedido\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xsi:schemaLocation=\"urn:zez:extra " +
      FileUrl("schemas/extra.xsd") +
      "\"><numero>1234</numero><valor>1</valor><item xmlns=\"urn:zez:extra\">abc</item>"
      "</pedido>");
  EXPECT_TRUE(errors.empty());
}

TEST_F(HostileSchemaInput, EntitiesAndDtdsAreNotLoaded) {
  const auto entity = Validate("<!DOCTYPE pedido [<!ENTITY x SYSTEM \"" + FileUrl("segredo.txt") +
                               "\">]><pedido xmlns=\"urn:zez:pedido\"><numero>&x;</numero>"
                               "<valor>1</valor></pedido>");
  ASSERT_FALSE(entity.empty());
  EXPECT_EQ(entity[0].Reason, "Entity 'x' not defined");
  const auto dtd = Validate("<!DOCTYPE pedido SYSTEM \"" + FileUrl("segredo.dtd") +
                            "\"><pedido xmlns=\"urn:zez:pedido\"><numero>&segredo;</numero>"
                            "<valor>1</valor></pedido>");
  ASSERT_FALSE(dtd.empty());
  EXPECT_EQ(dtd[0].Reason, "Entity 'segredo' not defined");
}

TEST(HostileSchema, AnIncludeFromOutsideTheSchemaFolderIsRefused) {
  // escapa.xsd includes ../pedido-tipos.xsd, a valid schema one folder up.
  EXPECT_THROW(TXmlSchema::FromFile(kFixtures / "xml/schemas/escapa/escapa.xsd"), EXmlSchemaError);
}

}  // namespace
