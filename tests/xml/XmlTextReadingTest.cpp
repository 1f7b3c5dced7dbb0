#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/StandardParser.h"
#include "xml/Xml.h"
#include "xml/XmlTextReading.h"

using namespace vexa::xml;

namespace {

// A file under a UTF-8 declaration (or none) is read as UTF-8 where its bytes are, and each
// stray byte as its Windows-1252 character, whose place the reading keeps; any other file as
// before.
TEST(XmlTextReading, AStrayByteOfAUtf8FileIsItsWindows1252Character) {
  const std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  const struct {
    const char* Name;
    std::string Bytes;
    std::string Text;
    TTextCodec Codec;
    bool ByteOrderMark;
    // The stray characters' offsets in the text.
    std::vector<std::size_t> Strays;
  } cases[] = {
      {"one stray after accents",
       utf8 + "<a>Concei\xC3\xA7\xC3\xA3o Jo\xE3o</a>",
       utf8 + "<a>Concei\xC3\xA7\xC3\xA3o Jo\xC3\xA3o</a>",
       TTextCodec::Utf8,
       false,
       {utf8.size() + 17}},
      {"a sequence cut short, without a declaration",
       "<a>\xE2\x82!\x80</a>",
       "<a>\xC3\xA2\xE2\x80\x9A!\xE2\x82\xAC</a>",
       TTextCodec::Utf8,
       false,
       {3, 5, 9}},
      {"a byte Windows-1252 leaves unassigned",
       "<a>\x81</a>",
       "<a>\xC2\x81</a>",
       TTextCodec::Utf8,
       false,
       {3}},
      {"after a byte-order mark",
       "\xEF\xBB\xBF<a>\xC9</a>",
       "<a>\xC3\x89</a>",
       TTextCodec::Utf8,
       true,
       {3}},
      {"UTF-8 as it stands", "<a>\xC3\x89</a>", "<a>\xC3\x89</a>", TTextCodec::Utf8, false, {}},
      {"ISO-8859-1 as before",
       "<?xml version='1.0' encoding='ISO-8859-1'?><a>\xC3\x89</a>",
       "<?xml version='1.0' encoding='ISO-8859-1'?><a>\xC3\x83\xE2\x80\xB0</a>",
       TTextCodec::Windows1252,
       false,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TReadText read = ReadText(std::string(c.Bytes));
    EXPECT_EQ(read.Text, c.Text);
    EXPECT_EQ(read.Reading.Codec, c.Codec);
    EXPECT_EQ(read.Reading.ByteOrderMark, c.ByteOrderMark);
    EXPECT_EQ(read.Reading.Wide, TWideEncoding::None);
    EXPECT_EQ(StrayByteOffsets(read.Text, read.Reading).First(), c.Strays);
  }
}

// The reading of a file of many strays, which every holder of its text copies, keeps the places
// of as many as the check lists (and the one after them) and how many there are, whatever their
// number: a file of 500,000 strays, one after an accent each.
TEST(XmlTextReading, TheReadingOfManyStraysKeepsTheFirstAndTheirCount) {
  std::string bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>";
  for (int i = 0; i < 500000; ++i) bytes += "\xC3\xA7\xE3";
  bytes += "</a>";
  const TReadText read = ReadText(std::move(bytes));
  const auto& ordinals = read.Reading.StrayBytes.Ordinals;
  EXPECT_EQ(ordinals.Count(), 500000u);
  ASSERT_EQ(ordinals.First().size(), 101u);
  EXPECT_EQ(ordinals.First()[100], 201u);
  const auto offsets = StrayByteOffsets(read.Text, read.Reading);
  EXPECT_EQ(offsets.Count(), 500000u);
  ASSERT_EQ(offsets.First().size(), 101u);
  // After the declaration and "<a>", four bytes a pair of characters.
  EXPECT_EQ(offsets.First()[100], read.Text.find("<a>") + 3 + 100 * 4 + 2);
}

// A UTF-16 or UTF-32 file is its text, read by its mark: accents, a character past the first
// 65,536 (a surrogate pair in UTF-16), and U+FFFD for what makes no character.
TEST(XmlTextReading, AWideFileIsReadByItsMark) {
  const std::u32string text = U"<a>Concei\u00E7\u00E3o \U0001F600</a>";
  const std::string expected = "<a>Concei\xC3\xA7\xC3\xA3o \xF0\x9F\x98\x80</a>";
  const auto units = [](const std::u32string& characters, std::size_t size, bool bigEndian) {
    std::vector<char32_t> codes;
    for (const char32_t c : characters) {
      if (size == 2 && c > 0xFFFF) {
        codes.push_back(0xD800 + ((c - 0x10000) >> 10));
        codes.push_back(0xDC00 + ((c - 0x10000) & 0x3FF));
      } else {
        codes.push_back(c);
      }
    }
    std::string bytes;
    for (const char32_t code : codes) {
      for (std::size_t i = 0; i < size; ++i) {
        const std::size_t shift = 8 * (bigEndian ? size - 1 - i : i);
        bytes += static_cast<char>((code >> shift) & 0xFF);
      }
    }
    return bytes;
  };
  const struct {
    TWideEncoding Encoding;
    std::size_t Size;
    bool BigEndian;
  } forms[] = {
      {TWideEncoding::Utf16LE, 2, false},
      {TWideEncoding::Utf16BE, 2, true},
      {TWideEncoding::Utf32LE, 4, false},
      {TWideEncoding::Utf32BE, 4, true},
  };
  for (const auto& form : forms) {
    SCOPED_TRACE(std::string(NameOf(form.Encoding).Name));
    const std::string mark = units(U"\uFEFF", form.Size, form.BigEndian);
    TReadText read = ReadText(mark + units(text, form.Size, form.BigEndian));
    EXPECT_EQ(read.Text, expected);
    EXPECT_EQ(read.Reading, (TTextReading{TTextCodec::Utf8, false, form.Encoding, {}}));
    // A lone surrogate and a unit cut short by the end.
    read = ReadText(mark + units(U"<a>", form.Size, form.BigEndian) +
                    units(std::u32string(1, char32_t{0xDC00}), form.Size, form.BigEndian) + "x");
    EXPECT_EQ(read.Text, "<a>\xEF\xBF\xBD\xEF\xBF\xBD");
  }
}

// A mark after the first is malformed at 1:1, as libxml2 says ("Start tag expected"), whatever
// follows it; the first alone, before a declaration or none, is the file's own.
TEST(XmlTextReading, AByteOrderMarkAfterTheFirstIsMalformed) {
  const std::string mark(kByteOrderMark);
  const std::string declared = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\xC3\xA9</a>";
  for (const std::string& bytes :
       {mark + mark + declared, mark + mark + "<a/>", mark + mark + mark + declared,
        mark + mark + "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9</a>"}) {
    SCOPED_TRACE(bytes);
    const auto standard = vexa::test::ReadAsStandardParser(bytes, "a");
    EXPECT_FALSE(standard.WellFormed);
    EXPECT_NE(standard.Error.find("Start tag expected"), std::string::npos) << standard.Error;
    TReadText read = ReadText(std::string(bytes));
    TXml xml(std::move(read.Text), read.Reading);
    ASSERT_EQ(xml.XmlErrors().size(), 1u);
    EXPECT_EQ(xml.XmlErrors()[0]->Reason(),
              "O XML está mal formado: há um caractere ou uma marca inválida.");
    EXPECT_EQ(xml.XmlErrors()[0]->Line(), 1);
    EXPECT_EQ(xml.XmlErrors()[0]->LinePos(), 1);
    EXPECT_TRUE(xml.EncodingErrors().empty());
  }
  for (const std::string& bytes : {mark + declared, mark + "<a/>"}) {
    TReadText read = ReadText(std::string(bytes));
    EXPECT_TRUE(TXml(std::move(read.Text), read.Reading).XmlErrors().empty()) << bytes;
    EXPECT_TRUE(vexa::test::ReadAsStandardParser(bytes, "a").WellFormed) << bytes;
  }
}

}  // namespace
