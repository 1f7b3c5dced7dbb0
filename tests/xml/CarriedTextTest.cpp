/*
 * Checks how text is spelled when it is written to a file whose XML declaration names an encoding,
 * given that the program moves file bytes in and out as Windows-1252. The first test drives
 * AppendCarried directly. The next two pass through the builder, the writer and the formatter and
 * let libxml2 judge the bytes. The last two give whole texts to CarriedText, which replaces
 * characters by numeric references where it can and gives the position and kind of place of the
 * first one it had to leave. UncarriedError turns that result into the message, line and column
 * shown to the user.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Windows1252.h"
#include "support/StandardParser.h"
#include "xml/XmlBuilder.h"
#include "xml/XmlCarriedText.h"
#include "xml/XmlEscape.h"
#include "xml/XmlFormatter.h"
#include "xml/XmlWriter.h"

using namespace vexa::xml;
namespace windows1252 = vexa::platform::windows1252;

namespace {

// A file's bytes as the program reads them.
std::string Read(const std::string& bytes) {
  // Bytes become characters one by one whatever the file declares. The two UTF-8 bytes C3 89 of
  // one accented letter therefore turn into two characters, U+00C3 and U+2030, which is why the
  // tests tell Read("\xC3\x89") from a plain "\xC3\x89".
  return windows1252::ToUtf8(bytes);
}

// The bytes the program writes for its text.
std::string Written(const std::string& text) {
  // The reverse of Read: those two characters become the bytes C3 89 again, but a typed U+00C9
  // becomes the single byte C9. That byte is not valid UTF-8 on its own, so a file declared as
  // UTF-8 needs a reference there.
  return windows1252::FromUtf8(text);
}

TEST(CarriedTextTest, EachEncodingCarriesWhatItReadsAsTheProgramDoes) {
  struct TCase {
    const char* Label;
    TXmlTarget Target;
    std::string Text;  // the program's UTF-8
    // One bit for each byte of Text, lowest bit first, set where the byte came from a reference.
    // In "\xC3\x89\xC3\x89" the mark "\x0C" sets bits 2 and 3, so the second letter alone is
    // written as &#201;.
    std::string Bits;  // reference marks
    std::string Expected;
  };
  // Here the text was decoded as UTF-8, so its characters are already the right ones and only
  // marked references are spelled out. The other rows build their target from the declared
  // encoding alone.
  const TXmlTarget utf8Read{TDeclaredEncoding::Utf8, TTextCodec::Utf8};
  // The UTF-8 rows turn on whether the characters, put back into bytes, spell valid UTF-8: such a
  // run stays raw unless it is marked as references. The two Windows-1252 targets differ in the
  // characters of unassigned bytes: U+0081 stays as it is in the first and becomes &#129; in the
  // strict one.
  const TCase cases[] = {
      {"a UTF-8 file's own bytes", TDeclaredEncoding::Utf8, Read("\xC3\x89"), "", Read("\xC3\x89")},
      {"a typed accent", TDeclaredEncoding::Utf8, "\xC3\x89", "", "&#201;"},
      {"references that spell UTF-8", TDeclaredEncoding::Utf8, Read("\xC3\xA7"), "\x0F",
       "&#195;&#167;"},
      {"raw bytes then a typed accent", TDeclaredEncoding::Utf8, Read("\xC3\x89") + "\xC3\x89", "",
       Read("\xC3\x89") + "&#201;"},
      {"a character Windows-1252 lacks", TDeclaredEncoding::Utf8, "\xE4\xB8\xAD", "", "&#20013;"},
      {"US-ASCII", TDeclaredEncoding::Ascii, Read("\xC3\x89"), "", "&#195;&#8240;"},
      {"ISO-8859-1 as today", TDeclaredEncoding::Windows1252, "\xC3\x89", "\x03", "\xC3\x89"},
      {"ISO-8859-1: the code page's 0x80 to 0x9F stay", TDeclaredEncoding::Windows1252,
       "\xE2\x82\xAC\xE2\x80\x9C", "", "\xE2\x82\xAC\xE2\x80\x9C"},
      {"ISO-8859-1: what the code page lacks", TDeclaredEncoding::Windows1252,
       "\xE4\xB8\xAD\xE2\x89\xA5\xC3\x89", "", "&#20013;&#8805;\xC3\x89"},
      {"ISO-8859-1: a character of an unassigned byte stays", TDeclaredEncoding::Windows1252,
       "\xC2\x81\xC2\x9D", "", "\xC2\x81\xC2\x9D"},
      {"strict Windows-1252: the characters of its unassigned bytes",
       TDeclaredEncoding::Windows1252Strict, "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D", "",
       "&#129;&#141;&#143;&#144;&#157;"},
      {"strict Windows-1252: the code page's 0x80 to 0x9F and what it lacks",
       TDeclaredEncoding::Windows1252Strict, "\xE2\x82\xAC\xC3\x89\xE4\xB8\xAD", "",
       "\xE2\x82\xAC\xC3\x89&#20013;"},
      {"an unknown encoding as today", TDeclaredEncoding::Unknown, "\xC3\x89", "", "\xC3\x89"},
      {"read as UTF-8: everything as it stands", utf8Read, "\xC3\x89\xE4\xB8\xAD", "",
       "\xC3\x89\xE4\xB8\xAD"},
      {"read as UTF-8: a reference stays one", utf8Read, "\xC3\x89\xC3\x89", "\x0C",
       "\xC3\x89&#201;"},
  };
  for (const TCase& c : cases) {
    // AppendCarried adds to the end of its output, so a fresh string is needed for each case.
    std::string out;
    AppendCarried(out, c.Text, c.Target, {c.Bits});
    EXPECT_EQ(out, c.Expected) << c.Label;
  }
}

// A value read from the file, written back by the tree's writer and by the formatter, reads the
// same to libxml2 obeying the declaration; bytes it could read stay as they were.
TEST(CarriedTextTest, RewrittenFilesReadTheSameToAStandardParser) {
  struct TCase {
    const char* Label;
    std::string Bytes;
    std::string Value;         // as libxml2 reads it, in UTF-8
    std::string WrittenValue;  // the element as written
  };
  const std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
  // The literal "cobran..." is split before its last letter because a hex escape takes in all hex
  // digits after it: "\xA7a" would be read as one escape.
  const TCase cases[] = {
      {"UTF-8, a reference", utf8 + "<r><v>&#201;xerese</v></r>", "\xC3\x89xerese",
       "<v>&#201;xerese</v>"},
      {"no declaration, references that spell UTF-8", "<r><v>cobran&#195;&#167;a</v></r>",
       "cobran\xC3\x83\xC2\xA7"
       "a",
       "<v>cobran&#195;&#167;a</v>"},
      {"UTF-8, raw bytes", utf8 + "<r><v>\xC3\x89xerese</v></r>", "\xC3\x89xerese",
       "<v>\xC3\x89xerese</v>"},
      {"UTF-8, raw bytes beside a reference", utf8 + "<r><v>\xC3\x89&#201;</v></r>",
       "\xC3\x89\xC3\x89", "<v>\xC3\x89&#201;</v>"},
      {"US-ASCII, a reference", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><r><v>&#201;</v></r>",
       "\xC3\x89", "<v>&#201;</v>"},
      {"ISO-8859-1, a reference, as today", latin1 + "<r><v>&#201;</v></r>", "\xC3\x89",
       "<v>\xC9</v>"},
      {"ISO-8859-1, a raw accent", latin1 + "<r><v>\xC9</v></r>", "\xC3\x89", "<v>\xC9</v>"},
      {"UTF-8, a CDATA section", utf8 + "<r><v><![CDATA[\xC3\x89]]></v></r>", "\xC3\x89",
       "<v><![CDATA[\xC3\x89]]></v>"},
      {"windows-1252, a reference to an unassigned byte",
       "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r><v>&#129;\x80</v></r>",
       "\xC2\x81\xE2\x82\xAC", "<v>&#129;\x80</v>"},
  };
  for (const TCase& c : cases) {
    // The untouched file is read first. This proves that the expected value is what libxml2 sees,
    // so a later mismatch can be laid on the rewriting.
    const vexa::test::TStandardReading original = vexa::test::ReadAsStandardParser(c.Bytes, "v");
    ASSERT_TRUE(original.WellFormed) << c.Label;
    ASSERT_EQ(original.Values, std::vector<std::string>{c.Value}) << c.Label;
    const std::string text = Read(c.Bytes);
    // The writer works from a parsed tree and the formatter from the text itself. They are
    // separate paths to the output and both must keep the spelling.
    const std::string byWriter =
        Written(TXmlMappingWriter().Write(TXmlMappingBuilder().GetXml(text), true));
    const std::string byFormatter = Written(TXmlFormatter().Indent(text, {}));
    for (const std::string& bytes : {byWriter, byFormatter}) {
      const vexa::test::TStandardReading reading = vexa::test::ReadAsStandardParser(bytes, "v");
      EXPECT_TRUE(reading.WellFormed) << c.Label << ": " << reading.Error << "\n" << bytes;
      EXPECT_EQ(reading.Values, original.Values) << c.Label;
      // Equal values are not enough, since raw bytes and a reference can read the same. This also
      // holds the spelling in the bytes to what the file had, or to the raw byte for the
      // ISO-8859-1 reference.
      EXPECT_NE(bytes.find(c.WrittenValue), std::string::npos) << c.Label << "\n" << bytes;
    }
  }
}

// A value the program sets has no record of references: it is written as the declaration
// carries it.
TEST(CarriedTextTest, AValueThatChangedIsWrittenAsItsDeclarationCarriesIt) {
  // Both elements start as a reference, so both old values carry marks that the new values must
  // not inherit.
  const auto document = TXmlMappingBuilder().GetXml(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r><a>&#201;</a><b>&#201;</b></r>");
  const auto root = document->DocumentElement();
  root->Childs()[0]->SetNodeValue("\xC3\x89 nova");
  // These two characters go back to the bytes C3 89, which are valid UTF-8, so they are written
  // raw. Marks left from the old text would turn part of them into references.
  root->Childs()[1]->SetNodeValue(Read("\xC3\x89"));
  const std::string bytes = Written(TXmlMappingWriter().Write(document, true));
  EXPECT_NE(bytes.find("<a>&#201; nova</a>"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("<b>\xC3\x89</b>"), std::string::npos) << bytes;
  EXPECT_EQ(vexa::test::ReadAsStandardParser(bytes, "a").Values,
            std::vector<std::string>{"\xC3\x89 nova"});
}

// The text of the editor, as the clerk typed it: references where one may stand, and the first
// character left where none may.
TEST(CarriedTextTest, ATypedTextIsSpelledWhereAReferenceMayStand) {
  struct TCase {
    const char* Label;
    std::string Text;
    // Empty when the text can be written as it stands. It can also be set and equal to the input,
    // as in the CDATA row, where the character had to be left.
    std::optional<std::string> Spelled;
    // A byte offset into the spelled text, not the typed one. In the row with 19, the attribute's
    // three-byte character becomes the seven bytes of &#8805;, so the comment's character moves
    // from 15 to 19 past the declaration.
    std::size_t Uncarried;
  };
  constexpr auto kNone = std::string::npos;
  const std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
  // The checks after the loop pick rows 0 and 4 by index and use their Spelled text, so a row
  // added above them moves those indexes. In the last row the spelling stops at the stray "<": the
  // letter after it is left, yet no offset is reported.
  const TCase cases[] = {
      {"text and an attribute value", utf8 + "<r a=\"\xC3\x89\"><v>x\xC3\x89</v></r>",
       utf8 + "<r a=\"&#201;\"><v>x&#201;</v></r>", kNone},
      {"a UTF-8 file's own bytes", utf8 + "<r><v>" + Read("\xC3\x89") + "</v></r>", std::nullopt,
       kNone},
      {"no declaration", "<r><v>\xC3\x89</v></r>", "<r><v>&#201;</v></r>", kNone},
      {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\xC3\x89</r>", std::nullopt,
       kNone},
      {"ISO-8859-1: what the code page lacks, in text, an attribute and a comment",
       latin1 + "<r a=\"\xE2\x89\xA5\"><!--\xE4\xB8\xAD--><v>\xE4\xB8\xAD\xC3\x89</v></r>",
       latin1 + "<r a=\"&#8805;\"><!--\xE4\xB8\xAD--><v>&#20013;\xC3\x89</v></r>",
       latin1.size() + 19},
      {"a comment", utf8 + "<r><!--\xC3\x89--><v>\xC3\x89</v></r>",
       utf8 + "<r><!--\xC3\x89--><v>&#201;</v></r>", utf8.size() + 7},
      {"a CDATA section", "<r><![CDATA[\xC3\x89]]></r>", "<r><![CDATA[\xC3\x89]]></r>", 12},
      {"a text that is not well formed", "<r><v>\xC3\x89</v><w>\xC3\x89</r>",
       "<r><v>&#201;</v><w>&#201;</r>", kNone},
      {"a text that is not XML", "limpo, a\xC3\xA7\xC3\xA3o", "limpo, a\xC3\xA7\xC3\xA3o", kNone},
      {"past a fault of form", "<r><v>\xC3\x89</v><<w>\xC3\x89</w></r>",
       "<r><v>&#201;</v><<w>\xC3\x89</w></r>", kNone},
  };
  for (const TCase& c : cases) {
    const TCarriedText carried = CarriedText(c.Text);
    EXPECT_EQ(carried.Spelled, c.Spelled) << c.Label;
    EXPECT_EQ(carried.Uncarried, c.Uncarried) << c.Label;
  }
  // Confirms with libxml2 that the spelled text gives back the typed characters and not just the
  // expected string.
  const auto reading = vexa::test::ReadAsStandardParser(Written(*cases[0].Spelled), "v");
  EXPECT_TRUE(reading.WellFormed) << reading.Error;
  EXPECT_EQ(reading.Values, std::vector<std::string>{"x\xC3\x89"});
  const auto latin = vexa::test::ReadAsStandardParser(Written(*cases[4].Spelled), "v");
  EXPECT_EQ(latin.Values, std::vector<std::string>{"\xE4\xB8\xAD\xC3\x89"});

  // Read as UTF-8 and still declaring it, a text is written as it stands.
  const TTextReading readAsUtf8{TTextCodec::Utf8, false};
  // The comment holds a character that would be reported if the text were read as Windows-1252.
  // Read as UTF-8 it needs no reference, so nothing is spelled and nothing is reported.
  const TCarriedText asRead = CarriedText(
      utf8 + "<r a=\"\xE2\x89\xA5\"><!--\xE4\xB8\xAD--><v>\xC3\x89</v></r>", readAsUtf8);
  EXPECT_EQ(asRead.Spelled, std::nullopt);
  EXPECT_EQ(asRead.Uncarried, kNone);
}

// A character left where no reference may stand is told at its place in the text as written
// (past the references before it on its line), with the kind of that place.
TEST(CarriedTextTest, ACharacterLeftAsItIsIsToldWithItsKindOfPlace) {
  struct TCase {
    const char* Label;
    std::string Text;
    TUncarriedPlace Place;
    std::string Where;
    std::string Encoding = "UTF-8";
  };
  const std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // Some rows hold text that looks like other markup: the CDATA section contains "<!--" and the
  // comment contains "<", and neither may change the reported kind.
  const TCase cases[] = {
      {"a comment after a reference on its line",
       utf8 + "<r>\n<v>\xC3\x89</v><!-- a < b \xC3\xA3 --></r>", TUncarriedPlace::Comment,
       "no comentário da linha 3"},
      {"a processing instruction", utf8 + "<r><?nota Revis\xC3\xA3o?></r>",
       TUncarriedPlace::ProcessingInstruction,
       "na instrução de processamento (<?...?>) da linha 2"},
      {"a CDATA section holding markup", utf8 + "<r><![CDATA[<!-- <v> \xC3\xA3]]></r>",
       TUncarriedPlace::CData, "na seção CDATA da linha 2"},
      {"an element's name", utf8 + "<r><a\xC3\xA7\xC3\xA3o/></r>", TUncarriedPlace::Name,
       "no nome de um elemento ou atributo da linha 2"},
      {"an attribute's name after a value", utf8 + "<r a=\"\xC3\x89\" \xC3\xA9=\"x\"/>",
       TUncarriedPlace::Name, "no nome de um elemento ou atributo da linha 2"},
      {"a closing tag's name", utf8 + "<r><\xC3\xA9>x</\xC3\xA9></r>", TUncarriedPlace::Name,
       "no nome de um elemento ou atributo da linha 2"},
      {"a document type declaration", utf8 + "<!DOCTYPE r [<!ENTITY e \"\xC3\xA3\">]>\n<r/>",
       TUncarriedPlace::Markup, "na marcação do XML da linha 2"},
      {"an unassigned byte of Windows-1252 in a comment",
       "<?xml version=\"1.0\" encoding=\"cp1252\"?>\n<r><v>\xC2\x81</v><!-- \xC2\x81 --></r>",
       TUncarriedPlace::Comment, "no comentário da linha 2", "cp1252"},
      {"the same in a CDATA section",
       "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<r><![CDATA[\xC2\x9D]]></r>",
       TUncarriedPlace::CData, "na seção CDATA da linha 2", "windows-1252"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    const TCarriedText carried = CarriedText(c.Text);
    // Stops the test here, since without a character left over there is no error to look into
    // below.
    ASSERT_NE(carried.Uncarried, std::string::npos);
    EXPECT_EQ(carried.UncarriedPlace, c.Place);
    const auto error = UncarriedError(carried);
    ASSERT_TRUE(error);
    // The encoding is searched for under the name the file declares, so "cp1252" must appear as
    // such and not as windows-1252.
    EXPECT_NE(
        error->Reason.find(c.Where + ", onde o programa não consegue gravá-lo em " + c.Encoding),
        std::string::npos)
        << error->Reason;
  }
  // The first case: "&#201;" stands before the character on its line.
  const auto error = UncarriedError(CarriedText(cases[0].Text));
  EXPECT_EQ(error->Line, 3);
  // Counted from 1 in characters of the spelled line: 3 for <v>, 6 for &#201;, 4 for </v>, 5 for
  // the comment's opening and its space, 6 for "a < b ", which puts the character at 25. In the
  // typed line it would be 20.
  EXPECT_EQ(error->Column, 25);
  EXPECT_EQ(error->Reason,
            "O caractere \"\xC3\xA3\" está no comentário da linha 3, onde o programa não consegue "
            "gravá-lo em UTF-8, a codificação em que outros sistemas, como os das operadoras, leem "
            "o arquivo: eles leriam ali outro caractere ou recusariam o arquivo.");
}

}  // namespace
