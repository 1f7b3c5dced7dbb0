/*
 * Checks how text values are brought down to plain ASCII, from a single string up to a whole
 * document. Tables of literals go through SanitizeNodeValue and StripAccents, which work on
 * strings. Sanitize then changes a parsed tree in place, and the tree is written back so that
 * changed and unchanged nodes show in one string. SanitizeXml takes text and gives text, parsing
 * and writing by itself.
 */
#include <gtest/gtest.h>

#include "xml/XmlBuilder.h"
#include "xml/XmlExceptions.h"
#include "xml/XmlSanitizer.h"
#include "xml/XmlWriter.h"

using namespace vexa::xml;

namespace {

// A CR, a LF or a CR LF pair becomes one blank each, so two pairs before "d" leave two blanks.
// Other controls such as \x01 go with nothing in their place. Blanks are cut at the ends only.
TEST(SanitizerTest, NodeValueLosesControlsLineBreaksBlanksAndAccents) {
  // Some literals are split because \x takes every hex digit after it: "\x0C" joined to "b" would
  // be read as one escape.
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

// Text pasted from a word processor: each character takes its one ASCII look-alike, so that a
// value keeps its length; '?' only for a character without one.
TEST(SanitizerTest, PunctuationTakesItsAsciiLookAlike) {
  // An ellipsis gives one '.', not three, and a fraction one '?'.
  const struct {
    const char* Text;
    const char* Expected;
  } cases[] = {
      {"Cefaleia \u2013 avalia\u00e7\u00e3o \u201curgente\u201d D\u2019\u00c1vila",
       "Cefaleia - avaliacao \"urgente\" D'Avila"},
      // The punctuation of Windows-1252's 0x80 to 0x9F.
      {"\u2013\u2014", "--"},
      {"\u2018\u2019\u201a\u2039\u203a", "'''''"},
      {"\u201c\u201d\u201e", "\"\"\""},
      {"\u2026\u2022\u02c6\u02dc", ".*^~"},
      {"\u20ac\u2020\u2021\u2030\u2122\u0152\u0153", "???????"},
      // Latin-1's 0xA0 to 0xBF.
      {"\u00a0\u00a1\u00a2\u00a6\u00a8\u00ab\u00ad\u00bb", " !c|\"\"-\""},
      {"\u00b0\u00b2\u00b3\u00b4\u00b5\u00b7\u00b8\u00b9", "o23'u.,1"},
      {"\u00a3\u00a4\u00a5\u00a7\u00a9\u00ac\u00ae\u00af\u00b1\u00b6\u00bc\u00bd\u00be\u00bf",
       "??????????????"},
      // Characters of neither, and the controls among 0x80 to 0x9F.
      {"\u4e2d\u03a9\u00d7\u0081\u009d", "?????"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TXmlSanitizer::StripAccents(c.Text), c.Expected) << c.Text;
  }
}

// Tabs, blanks and markup characters pass unchanged here; dropping controls and trimming belong to
// SanitizeNodeValue.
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
  // The CR LF inside the value becomes a blank; those in the result come from the indented
  // writing.
  EXPECT_EQ(TXmlSanitizer::SanitizeXml("<?xml version=\"1.0\"?><r><b>S\xC3\xA3o\r\nPaulo</b></r>"),
            "<?xml version=\"1.0\"?>\r\n<r>\r\n  <b>Sao Paulo</b>\r\n</r>");
  // Text that does not parse throws and gives no partial result.
  EXPECT_THROW(TXmlSanitizer::SanitizeXml("<r>"), EBindingException);
}

}  // namespace
