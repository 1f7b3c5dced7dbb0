#include <gtest/gtest.h>

#include "xml/XmlBuilder.h"
#include "xml/XmlExceptions.h"
#include "xml/XmlSanitizer.h"
#include "xml/XmlWriter.h"

using namespace vexa::xml;

namespace {

TEST(SanitizerTest, NodeValueLosesControlsLineBreaksBlanksAndAccents) {
  const struct {
    const char* Value;
    const char* Expected;
  } cases[] = {
      {"\t  Linha 1\r\nLinha 2 a\xC3\xA7\xC3\xA3o  ", "Linha 1 Linha 2 acao"},
      {"a\rb\nc\r\n\r\nd", "a b c  d"},
      {"\x01"
       "a\x0B\x0C"
       "b\x1F",
       "ab"},
      {"   ", ""},
      {"", ""},
      {"\xC3\x80\xC3\x89\xC3\x8E\xC3\x95\xC3\x9C\xC3\xA7\xC3\xB1\xC3\xBF", "AEIOUcny"},
      {"N\xC2\xBA 1\xC2\xAA", "No 1a"},
      {"\xC5\xA0\xC5\xBE", "Sz"},
      {"a\xCC\x81"
       "e",
       "ae"},  // a decomposed accent is dropped
      {"\xC3\x86\xC3\x97\xC3\x9F\xE2\x82\xAC\xE6\x97\xA5", "?????"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TXmlSanitizer::SanitizeNodeValue(c.Value), c.Expected) << c.Value;
  }
}

TEST(SanitizerTest, StripAccentsKeepsUsAscii) {
  EXPECT_EQ(TXmlSanitizer::StripAccents("Jos\xC3\xA9 <1> \t~"), "Jose <1> \t~");
  EXPECT_EQ(TXmlSanitizer::StripAccents("\xFF"), "?") << "a byte that is not UTF-8";
}

TEST(SanitizerTest, SanitizeChangesTextValuesOnly) {
  const IXmlDocumentNodePtr doc = TXmlMappingBuilder().GetXml(
      "<r a=\"\xC3\xA1\"><b> \xC3\xA1\n</b><c/><e></e><!-- \xC3\xA9 --><d>x<![CDATA[ \xC3\xA9 "
      "]]></d><g><h/><![CDATA[ \xC3\xA9 ]]></g>"
      "</r>");
  TXmlSanitizer::Sanitize(doc);
  EXPECT_EQ(TXmlMappingWriter().Write(doc, false),
            "<r a=\"&#225;\"><b>a</b><c/><e></e><!-- \xC3\xA9 --><d>x e</d><g><h/><![CDATA[ "
            "\xC3\xA9 ]]></g></r>");
}

TEST(SanitizerTest, SanitizeXmlWritesTheCleanDocumentIndented) {
  EXPECT_EQ(TXmlSanitizer::SanitizeXml("<?xml version=\"1.0\"?><r><b>S\xC3\xA3o\r\nPaulo</b></r>"),
            "<?xml version=\"1.0\"?>\r\n<r>\r\n  <b>Sao Paulo</b>\r\n</r>");
  EXPECT_THROW(TXmlSanitizer::SanitizeXml("<r>"), EBindingException);
}

}  // namespace
