#include <fmt/format.h>
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Utf8.h"
#include "platform/Windows1252.h"
#include "support/StandardParser.h"
#include "support/TextEdits.h"
#include "xml/Xml.h"
#include "xml/XmlBuilder.h"
#include "xml/XmlCarriedText.h"
#include "xml/XmlDeclaredEncoding.h"
#include "xml/XmlEncodingCheck.h"
#include "xml/XmlTextReading.h"
#include "xml/XmlUtils.h"
#include "xml/XmlWriter.h"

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
      {"one bad byte after good ones, in a comment, at its column in characters",
       "<?xml version='1.0' encoding='utf-8'?><a><!-- \xC3\xA9 \xE9 --></a>",
       {{1, 49}},
       "O XML declara a codificação \"utf-8\", mas o caractere \"é\" (byte 0xE9)"},
      {"an accent under US-ASCII",
       Document("<?xml version=\"1.0\" encoding=\"US-ASCII\"?>", "\xE9"),
       {{3, 6}},
       "O XML declara a codificação \"US-ASCII\", mas o caractere \"é\" (byte 0xE9) não é ASCII"},
      {"an encoding that the program does not know",
       Document("<?xml version=\"1.0\" encoding=\"ANSI\"?>", "x"),
       {{1, 31}},
       "A codificação \"ANSI\" declarada no XML não é uma das que o programa lê"},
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

// Under each name whose decoder keeps to Windows-1252, each of the five bytes the code page
// leaves unassigned is read as its C1 control, found where libxml2 refuses it, with its byte and
// the rewrite as its remedy; the rewrite writes it as a reference, which libxml2 reads as the
// program read the byte, and then nothing is found. Under ISO-8859-1 the same byte is a character.
TEST(XmlEncodingCheck, AnUnassignedByteOfWindows1252IsFoundAndWrittenAsAReference) {
  const struct {
    const char* Name;
    bool Refused;
  } names[] = {{"windows-1252", true}, {"cp1252", true},      {"MS-ANSI", true},
               {"WINDOWS-1252", true}, {"ISO-8859-1", false}, {"latin1", false}};
  for (const auto& name : names) {
    for (const int byte : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
      const std::string hex = fmt::format("{:02X}", byte);
      SCOPED_TRACE(std::string(name.Name) + " 0x" + hex);
      const std::string bytes =
          Document(std::string("<?xml version=\"1.0\" encoding=\"") + name.Name + "\"?>",
                   "Jos\xC9 " + std::string(1, static_cast<char>(byte)) + " fim");
      std::string control;
      vexa::platform::utf8::Append(control, static_cast<char32_t>(byte));
      const std::string meant = "Jos\xC3\x89 " + control + " fim";
      EXPECT_EQ(StandardParserReads(bytes), !name.Refused);
      const TReadText read = ReadText(std::string(bytes));
      ASSERT_NE(read.Text.find(meant), std::string::npos);
      const std::vector<TXmlTextError> found = EncodingContradictions(read.Text, read.Reading);
      if (!name.Refused) {
        EXPECT_TRUE(found.empty());
        EXPECT_EQ(vexa::test::ReadAsStandardParser(bytes, "b").Values,
                  std::vector<std::string>{meant});
        continue;
      }
      ASSERT_EQ(found.size(), 1u);
      EXPECT_EQ(std::make_pair(found[0].Line, found[0].Column),
                std::make_pair(int64_t{3}, int64_t{11}));
      EXPECT_TRUE(found[0].Reason.starts_with(
          fmt::format("O XML declara a codificação \"{}\", mas o byte 0x{} (que o programa lê "
                      "como o caractere de controle U+00{}) não existe nessa codificação",
                      name.Name, hex, hex)))
          << found[0].Reason;
      EXPECT_NE(found[0].Reason.find("use \"Formatar XML\" e depois \"Salvar\""),
                std::string::npos);
      const TCarriedText carried = CarriedText(read.Text, read.Reading);
      ASSERT_TRUE(carried.Spelled);
      EXPECT_EQ(carried.Uncarried, std::string::npos);
      const std::string written = vexa::platform::windows1252::FromUtf8(*carried.Spelled);
      EXPECT_NE(written.find(fmt::format("&#{};", byte)), std::string::npos) << written;
      EXPECT_EQ(vexa::test::ReadAsStandardParser(written, "b").Values,
                std::vector<std::string>{meant});
      const TReadText back = ReadText(std::string(written));
      EXPECT_TRUE(EncodingContradictions(back.Text, back.Reading).empty());
    }
  }
  // Every one of them in a file, each at its place.
  const TReadText read = ReadText(
      Document("<?xml version=\"1.0\" encoding=\"cp1252\"?>", "\x81\xE9\x8D\n\x8F\x90 \x9D"));
  std::vector<std::pair<int64_t, int64_t>> places;
  for (const TXmlTextError& error : EncodingContradictions(read.Text, read.Reading)) {
    places.emplace_back(error.Line, error.Column);
  }
  EXPECT_EQ(places,
            (std::vector<std::pair<int64_t, int64_t>>{{3, 6}, {3, 8}, {4, 1}, {4, 2}, {4, 4}}));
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
  TReadText read = ReadText(Document(kUtf8, "\xC9"));
  TXml contradicting(std::move(read.Text), read.Reading);
  EXPECT_TRUE(contradicting.XmlErrors().empty());
  ASSERT_EQ(contradicting.EncodingErrors().size(), 1u);
  EXPECT_EQ(contradicting.EncodingErrors()[0].Line, 3);
  EXPECT_EQ(contradicting.EncodingErrors()[0].SrcText, "  <b>É</b>");
  EXPECT_NE(contradicting.DocumentNode(), nullptr);

  read = ReadText(Document(kUtf8, "\xC9<c>"));
  TXml malformed(std::move(read.Text), read.Reading);
  EXPECT_EQ(malformed.XmlErrors().size(), 1u);
  EXPECT_TRUE(malformed.EncodingErrors().empty());
}

// Every stray byte of a UTF-8 file is found, at its column in characters after the accents
// before it, with its own byte; the advice is the rewrite, which writes the file whole in UTF-8,
// and an ISO-8859-1 declaration only where no accent is UTF-8. xmllint stops at the first.
TEST(XmlEncodingCheck, EachStrayByteOfAUtf8FileIsFoundAtItsCharacter) {
  struct TStrayCase {
    const char* Name;
    std::string Bytes;
    std::vector<std::pair<int, int>> Places;
    std::vector<std::string> Bytes1252;
    bool Latin1Advised;
  };
  const TStrayCase cases[] = {
      {"two strays after UTF-8 accents",
       Document(kUtf8, "Concei\xC3\xA7\xC3\xA3o Jo\xE3o, Ant\xF4nio"),
       {{3, 18}, {3, 25}},
       {"0xE3", "0xF4"},
       false},
      {"strays only", "<a>Jo\xE3o\n\xC9rico</a>", {{1, 6}, {2, 1}}, {"0xE3", "0xC9"}, true},
      {"a sequence cut short: each of its bytes",
       Document(kUtf8, "\xC3\xA9\xE2\x82!"),
       {{3, 7}, {3, 8}},
       {"0xE2", "0x82"},
       false},
  };
  for (const TStrayCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_FALSE(StandardParserReads(c.Bytes));
    const TReadText read = ReadText(std::string(c.Bytes));
    const std::vector<TXmlTextError> found = EncodingContradictions(read.Text, read.Reading);
    ASSERT_EQ(found.size(), c.Places.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(std::make_pair(static_cast<int>(found[i].Line), static_cast<int>(found[i].Column)),
                c.Places[i]);
      EXPECT_NE(found[i].Reason.find("(byte " + c.Bytes1252[i] + ")"), std::string::npos)
          << found[i].Reason;
      EXPECT_NE(found[i].Reason.find("o programa grava o caractere em UTF-8"), std::string::npos)
          << found[i].Reason;
      EXPECT_EQ(found[i].Reason.find("declarar encoding=\"ISO-8859-1\"") != std::string::npos,
                c.Latin1Advised)
          << found[i].Reason;
    }
    const auto first = EncodingContradiction(read.Text, read.Reading);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Column, found[0].Column);
    // Written whole in UTF-8, as a save under the declaration writes it, nothing is refused.
    const TReadText back = ReadText(std::string(read.Text));
    EXPECT_EQ(back.Text, read.Text);
    EXPECT_TRUE(EncodingContradictions(back.Text, back.Reading).empty());
    EXPECT_TRUE(StandardParserReads(read.Text));
  }
}

// The stray bytes of a file describe the file as read, and so every text that holds its
// characters above ASCII in their order: rewritten by the formatter or the tree's writer (a
// reference in a value stays one) or edited in ASCII, the text has them where those characters
// went, at their line and column; with an accent typed, removed or changed, or a character
// spelled otherwise (as a reference, or a reference as its character), the text is one that a
// save writes whole in UTF-8, and has none.
TEST(XmlEncodingCheck, TheStrayBytesFollowTheTextWhileItsAccentsAreThoseRead) {
  const TReadText read =
      ReadText(kUtf8 + "<a><b>Concei\xC3\xA7\xC3\xA3o Jo\xE3o</b><c>&#201;rico Ant\xF4nio</c></a>");
  using vexa::test::Replaced;
  const struct {
    const char* Name;
    std::string Text;
    bool Found;
  } cases[] = {
      {"as read", read.Text, true},
      {"reformatted", TXmlUtils::IndentXML(read.Text, read.Reading), true},
      {"written by the tree's writer",
       TXmlMappingWriter().Write(TXmlMappingBuilder(read.Reading).GetXml(read.Text), true), true},
      {"an ASCII character typed before them", Replaced(read.Text, "<b>", "<b>X"), true},
      {"ASCII deleted between them", Replaced(read.Text, "rico ", "r"), true},
      {"an accent typed before them", Replaced(read.Text, "Jo", "J\xC3\xB3"), false},
      {"an accent typed after them", Replaced(read.Text, "</a>", "<d>\xC3\xA9</d></a>"), false},
      {"an accent removed", Replaced(read.Text, "Concei\xC3\xA7", "Conceic"), false},
      {"an accent changed for another",
       Replaced(read.Text, "Concei\xC3\xA7\xC3\xA3o", "Concei\xC3\xA7\xC3\xB5o"), false},
      {"a stray character written as a reference", Replaced(read.Text, "Jo\xC3\xA3o", "Jo&#227;o"),
       false},
      {"a reference written as its character", Replaced(read.Text, "&#201;", "\xC3\x89"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::size_t> expected;
    if (c.Found) {
      expected = {c.Text.find("Jo\xC3\xA3o") + 2, c.Text.find("Ant\xC3\xB4") + 3};
    }
    EXPECT_EQ(StrayByteOffsets(c.Text, read.Reading).First(), expected);
    const std::vector<TXmlTextError> found = EncodingContradictions(c.Text, read.Reading);
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(std::make_pair(static_cast<int>(found[i].Line), static_cast<int>(found[i].Column)),
                vexa::test::PlaceOf(c.Text, expected[i]));
      EXPECT_NE(found[i].Reason.find(i == 0 ? "(byte 0xE3)" : "(byte 0xF4)"), std::string::npos)
          << found[i].Reason;
    }
  }
}

// A file with a UTF-16 or UTF-32 byte-order mark gets the one finding at its start that names
// its encoding and what mends it, whatever its declaration says.
TEST(XmlEncodingCheck, AWideFileIsToldItsEncodingAndWhatToSaveItAs) {
  const struct {
    std::string Mark;
    std::string Name;
  } marks[] = {
      {"\xFF\xFE", "UTF-16LE (FF FE)"},
      {"\xFE\xFF", "UTF-16BE (FE FF)"},
      {std::string("\xFF\xFE\0\0", 4), "UTF-32LE (FF FE 00 00)"},
      {std::string("\0\0\xFE\xFF", 4), "UTF-32BE (00 00 FE FF)"},
  };
  for (const auto& mark : marks) {
    for (const std::string declaration : {"", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"}) {
      SCOPED_TRACE(mark.Name + " " + declaration);
      // The wide text of a short document, each character a code unit.
      std::string bytes = mark.Mark;
      const std::string text = declaration + "<a>x</a>";
      const std::size_t unit = mark.Mark.size() == 4 ? 4 : 2;
      const bool bigEndian = mark.Mark[0] != '\xFF';
      for (const char c : text) {
        std::string code(unit, '\0');
        code[bigEndian ? unit - 1 : 0] = c;
        bytes += code;
      }
      const TReadText read = ReadText(std::move(bytes));
      ASSERT_EQ(read.Text, text);
      const std::vector<TXmlTextError> found = EncodingContradictions(read.Text, read.Reading);
      ASSERT_EQ(found.size(), 1u);
      EXPECT_EQ(std::make_pair(found[0].Line, found[0].Column),
                std::make_pair(int64_t{1}, int64_t{1}));
      const std::string name = mark.Name.substr(0, mark.Name.find(' '));
      const std::string bytesOfMark = mark.Name.substr(mark.Name.find('(') + 1);
      EXPECT_TRUE(found[0].Reason.starts_with("O arquivo está na codificação " + name +
                                              ", como diz a marca de ordem de bytes (" +
                                              bytesOfMark))
          << found[0].Reason;
      EXPECT_NE(found[0].Reason.find("salvar o arquivo como ISO-8859-1 ou UTF-8"),
                std::string::npos);
    }
  }
}

// The reason's advice mends the file, and is the only advice given: a rewrite (which writes the
// refused character as a reference, and keeps UTF-8 accents only under a UTF-8 declaration), or
// another declaration. Declaring ISO-8859-1 over UTF-8 accents, which every parser would then
// read as other characters, is never advised. Each advice followed is read by libxml2 with the
// value as its writer meant it.
TEST(XmlEncodingCheck, TheAdviceMendsTheFileAndNeverGarblesIt) {
  const std::string ascii = "<?xml version=\"1.0\" encoding=\"US-ASCII\"?>";
  const std::string unknown = "<?xml version=\"1.0\" encoding=\"ANSI\"?>";
  struct TAdviceCase {
    const char* Name;
    std::string Bytes;
    bool Rewrite;
    // The encoding it advises declaring; empty for none.
    std::string Declaration;
    // The value of <b> as its writer meant it.
    std::string Meant;
  };
  const TAdviceCase cases[] = {
      {"a stray byte beside UTF-8 accents", Document(kUtf8, "CONCEI\xC3\x87\xC3\x83O Jos\xC9"),
       true, "", "CONCEI\xC3\x87\xC3\x83O Jos\xC3\x89"},
      {"a stray byte alone", Document(kUtf8, "Jos\xC9"), true, "ISO-8859-1", "Jos\xC3\x89"},
      {"no declaration, a stray byte beside a UTF-8 accent", "<a><b>\xC3\xA7\xE7</b></a>", true, "",
       "\xC3\xA7\xC3\xA7"},
      {"US-ASCII over a Windows-1252 accent", Document(ascii, "Jos\xC9"), true, "ISO-8859-1",
       "Jos\xC3\x89"},
      {"US-ASCII over a UTF-8 accent", Document(ascii, "Jos\xC3\x89"), false, "UTF-8",
       "Jos\xC3\x89"},
      {"an unknown name over a Windows-1252 accent", Document(unknown, "Jos\xC9"), false,
       "ISO-8859-1", "Jos\xC3\x89"},
      {"an unknown name over a UTF-8 accent", Document(unknown, "Jos\xC3\x89"), false, "UTF-8",
       "Jos\xC3\x89"},
  };
  const std::vector<std::string> declarations = {"ISO-8859-1", "UTF-8"};
  for (const TAdviceCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string text = vexa::platform::windows1252::ToUtf8(c.Bytes);
    const auto found = EncodingContradiction(text);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Reason.find("use \"Formatar XML\" e depois \"Salvar\"") != std::string::npos,
              c.Rewrite)
        << found->Reason;
    for (const std::string& declaration : declarations) {
      EXPECT_EQ(
          found->Reason.find("declarar encoding=\"" + declaration + "\"") != std::string::npos,
          declaration == c.Declaration)
          << found->Reason;
    }
    std::vector<std::string> mended;
    if (c.Rewrite) {
      const TCarriedText carried = CarriedText(text);
      mended.push_back(
          vexa::platform::windows1252::FromUtf8(carried.Spelled ? *carried.Spelled : text));
    }
    if (!c.Declaration.empty()) {
      const TEncodingDeclaration declared = DeclaredEncoding(c.Bytes);
      mended.push_back(vexa::test::Replaced(c.Bytes, "encoding=\"" + std::string(declared.Name),
                                            "encoding=\"" + c.Declaration));
    }
    for (const std::string& bytes : mended) {
      EXPECT_EQ(vexa::test::ReadAsStandardParser(bytes, "b").Values,
                std::vector<std::string>{c.Meant})
          << bytes;
    }
  }
}

}  // namespace

namespace {

// Every kind of byte refused byte by byte is bounded alike: a file lists the first 100, each at
// its place and with its own reason, and counts the rest in one finding more, at the 101st, that
// gives the same remedy. A text declaring US-ASCII is checked both as read in Windows-1252 and
// as a text read as UTF-8 whose declaration was changed (every character above ASCII refused,
// stray or not).
TEST(XmlEncodingCheck, ARepeatedRefusalIsListedOneHundredTimesAndCountedPastThat) {
  const std::string kAscii = "<?xml version=\"1.0\" encoding=\"US-ASCII\"?>";
  const struct {
    const char* Name;
    std::string Declaration;
    // The declaration the text has when checked, if not its own.
    std::string CheckedAs;
    std::string ReasonStart;
    char Refused = '\xE3';
  } kinds[] = {
      {"strays under UTF-8", kUtf8, "", "O XML declara a codificação \"UTF-8\", mas o caractere"},
      {"strays without a declaration", "", "", "O XML não declara a sua codificação"},
      {"above ASCII under US-ASCII", kAscii, "",
       "O XML declara a codificação \"US-ASCII\", mas o caractere"},
      {"read as UTF-8, then declaring US-ASCII", kUtf8, kAscii,
       "O XML declara a codificação \"US-ASCII\", mas o caractere"},
      {"unassigned bytes under windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>",
       "", "O XML declara a codificação \"windows-1252\", mas o byte 0x81", '\x81'},
  };
  const struct {
    std::size_t Count;
    std::string Rest;
  } counts[] = {
      {1, ""},
      {100, ""},
      {101,
       "Além dos 100 caracteres já apontados, há mais 1 como eles daqui até o fim do arquivo, "
       "que não é apontado à parte: a mesma correção vale para ele. Para corrigir,"},
      {500000,
       "Além dos 100 caracteres já apontados, há mais 499.900 como eles daqui até o fim do "
       "arquivo, que não são apontados um a um: a mesma correção vale para todos. Para "
       "corrigir,"},
  };
  for (const auto& kind : kinds) {
    for (const auto& count : counts) {
      SCOPED_TRACE(std::string(kind.Name) + ", " + std::to_string(count.Count));
      // One refused byte a line, each "Jo\xE3o" (or the kind's byte for 0xE3), from line 3.
      std::string values;
      for (std::size_t i = 0; i < count.Count; ++i) {
        values += std::string("<b>Jo") + kind.Refused + "o</b>\n";
      }
      const std::string bytes = kind.Declaration + "\n<a>\n" + values + "</a>\n";
      TReadText read = ReadText(std::string(bytes));
      if (!kind.CheckedAs.empty()) {
        read.Text = vexa::test::Replaced(read.Text, kind.Declaration, kind.CheckedAs);
      }
      const std::vector<TXmlTextError> found = EncodingContradictions(read.Text, read.Reading);
      ASSERT_EQ(found.size(), std::min<std::size_t>(count.Count, 101));
      for (std::size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::make_pair(found[i].Line, found[i].Column),
                  std::make_pair(static_cast<int64_t>(3 + i), int64_t{6}));
        const bool rest = i == 100;
        EXPECT_TRUE(found[i].Reason.starts_with(rest ? count.Rest : kind.ReasonStart))
            << found[i].Reason;
        EXPECT_EQ(found[i].Reason.substr(found[i].Reason.find(" Para corrigir,")),
                  found[0].Reason.substr(found[0].Reason.find(" Para corrigir,")));
      }
      const auto firstFound = EncodingContradiction(read.Text, read.Reading);
      ASSERT_TRUE(firstFound);
      EXPECT_EQ(firstFound->Reason, found[0].Reason);
    }
  }
}

}  // namespace
