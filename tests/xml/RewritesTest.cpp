#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/Windows1252.h"
#include "support/StandardParser.h"
#include "xml/LineEnds.h"
#include "xml/XmlBuilder.h"
#include "xml/XmlFormatter.h"
#include "xml/XmlUtils.h"
#include "xml/XmlWriter.h"

// What the two rewrites of a whole file keep: the tree's (built, then written) and the
// formatter's, each from the file's bytes to the bytes written, as the program reads and writes
// a file (in Windows-1252).
using namespace vexa::xml;

namespace {

namespace windows1252 = vexa::platform::windows1252;

std::string TreeRewrite(std::string_view bytes) {
  return windows1252::FromUtf8(
      TXmlMappingWriter().Write(TXmlMappingBuilder().GetXml(windows1252::ToUtf8(bytes)), true));
}

std::string FormatterRewrite(std::string_view bytes) {
  return windows1252::FromUtf8(TXmlFormatter().Indent(windows1252::ToUtf8(bytes), ""));
}

// A value whose character data a comment, a processing instruction or a CDATA section splits:
// each rewrite writes a file in which a standard parser, obeying the declaration, reads all of
// it in its order as it read the original, and the tree holds that whole text (as read from an
// ISO-8859-1 file, the same characters).
TEST(RewritesTest, KeepEveryTextOfASplitValueInItsOrder) {
  struct TShape {
    const char* Label;
    const char* Content;
    // What a standard parser reads.
    const char* Value;
  };
  const TShape shapes[] = {
      {"a comment", "Alta <!-- nota --> melhorado", "Alta  melhorado"},
      {"a processing instruction", "Alta <?revisao feita?>melhorado", "Alta melhorado"},
      {"a CDATA section after text", "1<![CDATA[2 < 3]]>", "12 < 3"},
      {"text after a CDATA section", "<![CDATA[a&b]]> fim", "a&b fim"},
      {"two CDATA sections", "<![CDATA[a]]><![CDATA[b]]>", "ab"},
      {"several", "Alta <!-- nota --> melhorado <![CDATA[a\u00e7\u00e3o]]><?r x?> fim",
       "Alta  melhorado a\u00e7\u00e3o fim"},
      {"markup first", "<!--x--><?p?>R-3403", "R-3403"},
      {"markup last", "R-3403<!--x--><?p?>", "R-3403"},
      {"inside a guide number", "R-<!--x-->3403", "R-3403"},
      {"blanks only around the markup", " <!--x-->R<!--y--> ", " R "},
      {"references and a line break", "&#201;xerese<!--c-->\n de les&#227;o &amp;<?p?> x",
       "\u00c9xerese\n de les\u00e3o & x"},
  };
  for (const char* encoding : {"UTF-8", "ISO-8859-1"}) {
    for (const TShape& shape : shapes) {
      SCOPED_TRACE(fmt::format("{}, {}", encoding, shape.Label));
      const std::string text = fmt::format(
          "<?xml version=\"1.0\" encoding=\"{}\"?>\n<r>\n  <a>{}</a>\n  <b>1</b>\n</r>\n", encoding,
          shape.Content);
      const bool utf8 = encoding == std::string_view("UTF-8");
      const std::string bytes = utf8 ? text : windows1252::FromUtf8(text);
      ASSERT_EQ(vexa::test::ReadAsStandardParser(bytes, "a").Values,
                std::vector<std::string>{shape.Value});
      if (!utf8) {
        const auto document = TXmlMappingBuilder().GetXml(text);
        EXPECT_EQ(document->DocumentElement()->Childs().front()->AsTagNode()->TextValue(),
                  shape.Value);
      }
      for (const std::string& written : {TreeRewrite(bytes), FormatterRewrite(bytes)}) {
        const vexa::test::TStandardReading reading = vexa::test::ReadAsStandardParser(written, "a");
        ASSERT_TRUE(reading.WellFormed) << reading.Error << "\n" << written;
        EXPECT_EQ(reading.Values, std::vector<std::string>{shape.Value}) << written;
        EXPECT_EQ(vexa::test::ReadAsStandardParser(written, "b").Values,
                  std::vector<std::string>{"1"});
      }
    }
  }
}

// A value set on an element that holds comments, processing instructions or CDATA sections
// but no element (a field typed into a guide dialog) is written in their place; an element
// with elements keeps them.
TEST(RewritesTest, AValueSetAmongMarkupIsWrittenInItsPlace) {
  const auto document = TXmlMappingBuilder().GetXml(
      "<r><a><!--preencher--></a><b> <?p?> <![CDATA[ ]]></b><c><!--c--><d>1</d></c></r>");
  const auto root = document->DocumentElement();
  for (const char* name : {"a", "b"}) TXmlUtils::FindFirstNode(root, name)->SetNodeValue("novo");
  const std::string written = windows1252::FromUtf8(TXmlMappingWriter().Write(document, true));
  for (const char* name : {"a", "b"}) {
    EXPECT_EQ(vexa::test::ReadAsStandardParser(written, name).Values,
              std::vector<std::string>{"novo"})
        << written;
  }
  EXPECT_NE(written.find("<c>\r\n    <!--c-->\r\n    <d>1</d>"), std::string::npos) << written;
}

// The values of a text as the program reads them (the hash's text): of each element a and of
// its attribute x.
std::vector<std::string> ProgramValues(std::string_view bytes) {
  const auto document = TXmlMappingBuilder().GetXml(windows1252::ToUtf8(bytes));
  const auto a = TXmlUtils::FindFirstNode(document->DocumentElement(), "a");
  return {std::string(a->AsTagNode()->TextValue()), std::as_const(*a).Attributes().front().Value()};
}

// A CR or LF read from a reference, in a value or an attribute value, is written as a
// reference by each rewrite (with the line ends of the file, as the window and the conversion
// keep them): the program reads the same values again, and a standard parser too, in files
// with CR LF and with LF lines. A line break written raw stays one.
TEST(RewritesTest, ALineBreakReadFromAReferenceStaysOne) {
  const char* const contents[] = {
      "linha 1&#13;linha 2", "linha 1&#13;\nlinha 2", "linha 1&#13;&#10;linha 2",
      "linha 1&#10;linha 2", "linha 1\nlinha 2",      "linha 1&#xD;&#xD;\n\nlinha 2",
  };
  const char* const attributes[] = {"a&#13;&#10;b&#9;c&#13;d", "a\nb\tc", "a&#10;&#13;b"};
  for (const char* lineBreak : {"\r\n", "\n"}) {
    for (const char* content : contents) {
      for (const char* attribute : attributes) {
        SCOPED_TRACE(fmt::format("{:?} {:?} {:?}", lineBreak, content, attribute));
        // The file's lines all end in lineBreak.
        const std::string bytes = KeepLineEnds(
            lineBreak,
            fmt::format("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<r>\n  <a x=\"{}\">{}</a>"
                        "\n  <b>1</b>\n</r>\n",
                        attribute, content));
        const auto read = [](std::string_view text) {
          return std::vector{vexa::test::ReadAsStandardParser(text, "a").Values,
                             vexa::test::ReadAsStandardParser(text, "@x").Values};
        };
        for (const std::string& written : {KeepLineEnds(bytes, TreeRewrite(bytes)),
                                           KeepLineEnds(bytes, FormatterRewrite(bytes))}) {
          EXPECT_EQ(ProgramValues(written), ProgramValues(bytes)) << written;
          EXPECT_EQ(read(written), read(bytes)) << written;
        }
      }
    }
  }
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// An ISO-8859-1 file whose values no markup splits, with every other kind of content (comments
// and processing instructions between elements and around the root, a value of blanks, a
// comment alone among blanks, a CDATA value, references, line breaks, the characters of
// Windows-1252 above 0x7F) comes out of each rewrite byte for byte as it always did.
TEST(RewritesTest, AFileWithoutSplitValuesComesOutAsItAlwaysDid) {
  const std::filesystem::path folder =
      std::filesystem::path(ZEZ_FIXTURES_DIR) / "xml" / "iso-8859-1";
  const std::string bytes = ReadBytes(folder / "lote.xml");
  EXPECT_EQ(TreeRewrite(bytes), ReadBytes(folder / "lote-arvore.xml"));
  EXPECT_EQ(FormatterRewrite(bytes), ReadBytes(folder / "lote-formatado.xml"));
}

}  // namespace
