#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <optional>
#include <string>

#include "platform/Windows1252.h"
#include "xml/Xml.h"
#include "xml/XmlEncodingCheck.h"
#include "xml/XmlTextReading.h"

using namespace vexa::xml;

namespace {

// Whether a standard parser, obeying the declaration, reads the bytes.
bool StandardParserReads(const std::string& bytes) {
  const xmlDocPtr document =
      xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  xmlFreeDoc(document);
  return document != nullptr;
}

std::string Document(const std::string& declaration, const std::string& value) {
  return declaration + "\n<a>\n  <b>" + value + "</b>\n</a>\n";
}

struct TCase {
  const char* Name;
  std::string Bytes;
  // The place found, and how its reason begins; nothing when the bytes agree with the
  // declaration.
  std::optional<std::pair<int, int>> Place;
  std::string ReasonStart;
};

const std::string kUtf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Each case against the declaration, and the standard parser agreeing on every one.
TEST(XmlEncodingCheck, FindsTheFirstByteThatAStandardParserRefuses) {
  const TCase cases[] = {
      {"a Windows-1252 accent under UTF-8",
       Document(kUtf8, "Jos\xC9 Jos\xC9"),
       {{3, 9}},
       "O XML declara a codificação \"UTF-8\", mas o caractere \"É\" (byte 0xC9) não é UTF-8: "
       "outros sistemas"},
      {"the same without an encoding",
       Document("<?xml version=\"1.0\"?>", "\xC9"),
       {{3, 6}},
       "O XML não declara a sua codificação, o que para outros sistemas quer dizer UTF-8, mas o "
       "caractere \"É\" (byte 0xC9) não é UTF-8"},
      {"the same without a declaration", "<a>\xE7</a>", {{1, 4}}, "O XML não declara"},
      {"a lead byte without its followers",
       Document(kUtf8, "x\xE2\x82y"),
       {{3, 7}},
       "O XML declara a codificação \"UTF-8\", mas o caractere \"â\" (byte 0xE2)"},
      {"a lead byte at the end of the text", "<a/>\xC3", {{1, 5}}, "O XML não declara"},
      {"a surrogate", Document(kUtf8, "\xED\xA0\x80"), {{3, 6}}, "O XML declara"},
      {"an overlong form", Document(kUtf8, "\xC0\xAF"), {{3, 6}}, "O XML declara"},
      {"a byte that follows only",
       Document(kUtf8, "\x80"),
       {{3, 6}},
       "O XML declara a codificação \"UTF-8\", mas o caractere \"€\" (byte 0x80)"},
      {"one bad byte after good ones, in a comment",
       "<?xml version='1.0' encoding='utf-8'?><a><!-- \xC3\xA9 \xE9 --></a>",
       {{1, 50}},
       "O XML declara a codificação \"utf-8\", mas o caractere \"é\" (byte 0xE9)"},
      {"an accent under US-ASCII",
       Document("<?xml version=\"1.0\" encoding=\"US-ASCII\"?>", "\xE9"),
       {{3, 6}},
       "O XML declara a codificação \"US-ASCII\", mas o caractere \"é\" (byte 0xE9) não é ASCII"},
      {"an encoding that the program does not know",
       Document("<?xml version=\"1.0\" encoding=\"ANSI\"?>", "x"),
       {{1, 31}},
       "A codificação \"ANSI\" declarada no XML não é conhecida"},
      {"UTF-8 accents under UTF-8", Document(kUtf8, "Jos\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"),
       std::nullopt, ""},
      {"UTF-8 accents without a declaration", "<a>\xC3\xA7</a>", std::nullopt, ""},
      {"a character reference under UTF-8", Document(kUtf8, "Jos&#201;"), std::nullopt, ""},
      {"ASCII under US-ASCII", Document("<?xml version=\"1.0\" encoding=\"us-ascii\"?>", "x"),
       std::nullopt, ""},
      {"Windows-1252 accents under ISO-8859-1",
       Document("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "Jos\xC9"), std::nullopt, ""},
      {"Windows-1252 accents under windows-1252",
       Document("<?xml version=\"1.0\" encoding=\"windows-1252\"?>", "\x80 \xE9"), std::nullopt,
       ""},
      {"Latin-1 accents under Java's name of ISO-8859-1",
       Document("<?xml version=\"1.0\" encoding=\"ISO8859_1\"?>", "Jos\xC9"), std::nullopt, ""},
      {"UTF-8 accents after a byte-order mark", "\xEF\xBB\xBF" + Document(kUtf8, "Jos\xC3\xA9"),
       std::nullopt, ""},
      {"a Windows-1252 accent after a byte-order mark",
       "\xEF\xBB\xBF" + Document(kUtf8, "Jos\xC9"),
       {{3, 9}},
       "O XML declara a codificação \"UTF-8\", mas o caractere \"É\" (byte 0xC9)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(StandardParserReads(c.Bytes), !c.Place);
    const TReadText read = ReadText(std::string(c.Bytes));
    const auto found = EncodingContradiction(read.Text, read.Reading);
    ASSERT_EQ(found.has_value(), c.Place.has_value());
    if (!found) continue;
    const std::pair<int, int> place(static_cast<int>(found->Line), static_cast<int>(found->Column));
    EXPECT_EQ(place, *c.Place);
    EXPECT_TRUE(found->Reason.starts_with(c.ReasonStart)) << found->Reason;
  }
}

// A character that the code page lacks is written as a reference, which every encoding carries.
TEST(XmlEncodingCheck, ACharacterTheCodePageLacksIsWrittenAsAReference) {
  EXPECT_FALSE(EncodingContradiction("<a>\xC5\x91</a>"));  // ő
}

// Read as UTF-8, a text's bytes are its own: nothing contradicts a UTF-8 declaration, and under
// a declaration of US-ASCII the first character above it is found.
TEST(XmlEncodingCheck, ATextReadAsUtf8IsCheckedByItsOwnBytes) {
  const TTextReading utf8{TTextCodec::Utf8, false};
  EXPECT_FALSE(EncodingContradiction(Document(kUtf8, "CONCEI\xC3\x87\xC3\x83O"), utf8));
  const auto ascii = EncodingContradiction(
      Document("<?xml version=\"1.0\" encoding=\"US-ASCII\"?>", "x\xC3\x87"), utf8);
  ASSERT_TRUE(ascii);
  EXPECT_EQ(ascii->Column, 7);
  EXPECT_TRUE(
      ascii->Reason.starts_with("O XML declara a codificação \"US-ASCII\", mas o caractere "
                                "\"Ç\" (byte 0xC3)"))
      << ascii->Reason;
}

// Beside the check's errors: a text that contradicts its declaration is still well formed, and
// one that is not well formed gets its parse error alone.
TEST(XmlEncodingCheck, TheDocumentCheckFindsItBesideItsErrors) {
  TXml contradicting(vexa::platform::windows1252::ToUtf8(Document(kUtf8, "\xC9")));
  EXPECT_TRUE(contradicting.XmlErrors().empty());
  ASSERT_TRUE(contradicting.EncodingError());
  EXPECT_EQ(contradicting.EncodingError()->Line, 3);
  EXPECT_EQ(contradicting.EncodingError()->SrcText, "  <b>É</b>");
  EXPECT_NE(contradicting.DocumentNode(), nullptr);

  TXml malformed(vexa::platform::windows1252::ToUtf8(Document(kUtf8, "\xC9<c>")));
  EXPECT_EQ(malformed.XmlErrors().size(), 1u);
  EXPECT_FALSE(malformed.EncodingError());
}

}  // namespace
