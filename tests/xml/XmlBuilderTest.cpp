#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/Windows1252.h"
#include "xml/XmlBuilder.h"
#include "xml/XmlExceptions.h"
#include "xml/XmlTextPages.h"
#include "xml/XmlWriter.h"

using namespace vexa::xml;

namespace {

std::string Where(const TXmlNode& node) {
  const auto& p = node.NodePosition();
  return fmt::format("{} {}:{}-{}:{}", node.Name(), p.StartLine, p.StartLinePos, p.FinishLine,
                     p.FinishLinePos);
}

// Every node in document order with its range; an element's text value follows the element.
std::vector<std::string> Positions(const IXmlDocumentNodePtr& document) {
  std::vector<std::string> result;
  TXmlMappingScanner::Scan(document, [&](const IXmlNodePtr& node, bool&) {
    result.push_back(Where(*node));
    if (node->IsTagNode() && node->AsTagNode()->TextNode()) {
      result.push_back(Where(*node->AsTagNode()->TextNode()));
    }
  });
  return result;
}

// The text value of an element (or its absence) and the names of its children.
std::string Content(const IXmlTagNodePtr& element) {
  std::string result = "no value";
  if (const auto& text = element->TextNode()) {
    result = fmt::format("value '{}'{}", text->Content(), text->IsCDataSection() ? " cdata" : "");
  }
  for (const auto& child : element->Childs()) result += " + " + child->Name();
  return result;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
    text.replace(at, from.size(), to);
  }
  return text;
}

IXmlDocumentNodePtr Build(const std::string& xml) {
  return TXmlMappingBuilder().GetXml(xml);
}

// Lines 4 to 11 hold one case each; the columns of line 10 count characters, not bytes.
const std::string kLayout =
    "<?xml version=\"1.0\"?>\n"
    "<!--c1-->\n"
    "<r a=\"1\">\n"
    "  <b>x</b>\n"
    "  <c/>\n"
    "  <d></d>\n"
    "  <!--in-->\n"
    "  <e><![CDATA[z]]></e>\n"
    "  <?pi data?>\n"
    "  <f>\u00E7\u00E9</f>\n"
    "  <g><![CDATA[p]]><!--q--></g>\n"
    "</r>";

const std::vector<std::string> kLayoutPositions = {
    "#document 1:1-12:5", "#xml-declaration 1:1-1:22",
    "#comment 2:1-2:10",  "r 3:1-12:5",
    "b 4:3-4:11",         "#text 4:6-4:7",
    "c 5:3-5:7",          "d 6:3-6:10",
    "#text 6:6-6:6",      "#comment 7:3-7:12",
    "e 8:3-8:23",         "#text 8:6-8:19",
    "pi 9:3-9:14",        "f 10:3-10:12",
    "#text 10:6-10:8",    "g 11:3-11:31",
    "#text 11:6-11:27",
};

TEST(XmlBuilderPositions, AreTheSameWhateverTheLineBreaks) {
  for (const std::string lineBreak : {"\n", "\r\n", "\r"}) {
    const auto document = Build(Replaced(kLayout, "\n", lineBreak));
    EXPECT_EQ(Positions(document), kLayoutPositions) << "line break "
                                                     << (lineBreak == "\n"   ? "LF"
                                                         : lineBreak == "\r" ? "CR"
                                                                             : "CR LF");
  }
}

TEST(XmlBuilderPositions, Table) {
  struct Case {
    const char* xml;
    std::vector<std::string> positions;
  };
  const Case cases[] = {
      {"<r><b>x</b><c/><!--k--><d>\u00E9</d></r>",
       {"#document 1:1-1:36", "r 1:1-1:36", "b 1:4-1:12", "#text 1:7-1:8", "c 1:12-1:16",
        "#comment 1:16-1:24", "d 1:24-1:32", "#text 1:27-1:28"}},
      {"<a>\n  <b>x</b>\n</a>", {"#document 1:1-3:5", "a 1:1-3:5", "b 2:3-2:11", "#text 2:6-2:7"}},
      {"<r/>", {"#document 1:1-1:5", "r 1:1-1:5"}},
      // Nothing after the root element is kept; the document ends with it.
      {"<r/>\n<!--after-->\n<?pi x?>\n", {"#document 1:1-1:5", "r 1:1-1:5"}},
      // Tags that span lines.
      {"<r\n  a=\"1\"\n/>", {"#document 1:1-3:3", "r 1:1-3:3"}},
      {"<r><b>x</b\n></r>", {"#document 1:1-2:6", "r 1:1-2:6", "b 1:4-2:2", "#text 1:7-1:8"}},
      // A text value that spans lines ends at its end tag.
      {"<r>one\r\ntwo\r\n</r>", {"#document 1:1-3:5", "r 1:1-3:5", "#text 1:4-3:1"}},
      {"<!--c-->\r<?p?>\r<r/>",
       {"#document 1:1-3:5", "#comment 1:1-1:9", "p 2:1-2:6", "r 3:1-3:5"}},
      {"<r>a<![CDATA[b]]></r>", {"#document 1:1-1:22", "r 1:1-1:22", "#text 1:4-1:18"}},
      {"<r><s/><![CDATA[b]]></r>",
       {"#document 1:1-1:25", "r 1:1-1:25", "s 1:4-1:8", "#cdata-section 1:8-1:21"}},
      // Markup written in an entity's text is placed on the reference.
      {"<!DOCTYPE r [<!ENTITY e \"<b>x</b><c/>\">]><r>&e;</r>",
       {"#document 1:1-1:52", "r 1:42-1:52", "b 1:45-1:48", "#text 1:45-1:45", "c 1:45-1:48",
        "#text 1:45-1:45"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Positions(Build(c.xml)), c.positions) << c.xml;
}

// An element that holds no element has its character data as its value, however comments,
// processing instructions and CDATA sections split it; blanks beside such markup are not a
// value, and text beside an element is not kept.
TEST(XmlBuilderTextValues, TheCharacterDataOfAnElementWithoutElements) {
  struct Case {
    const char* xml;
    const char* content;
  };
  const Case cases[] = {
      {"<x/>", "no value"},
      {"<x></x>", "value ''"},
      {"<x>a</x>", "value 'a'"},
      {"<x>  </x>", "value '  '"},
      {"<x>a&amp;b&#65;&lt;</x>", "value 'a&bA<'"},
      {"<x><![CDATA[a<b]]></x>", "value 'a<b' cdata"},
      {"<x><![CDATA[]]></x>", "value '' cdata"},
      {"<x>a<y/></x>", "no value + y"},
      {"<x><y/>a</x>", "no value + y"},
      {"<x>\n  <y>1</y>\n</x>", "no value + y"},
      {"<x>a<!--c--></x>", "value 'a'"},
      {"<x><!--c-->a</x>", "value 'a'"},
      {"<x>a<?p q?>b</x>", "value 'ab'"},
      {"<x><?p q?></x>", "no value + p"},
      {"<x>a<![CDATA[b]]></x>", "value 'ab'"},
      {"<x><![CDATA[b]]>a</x>", "value 'ba'"},
      {"<x><![CDATA[b]]><![CDATA[c]]></x>", "value 'bc'"},
      {"<x> <!--c--><![CDATA[a]]> <?p q?> </x>", "value ' a  '"},
      {"<x>\n  <!--c-->\n  <?p q?>\n</x>", "no value + #comment + p"},
      {"<x> <![CDATA[ ]]><!--c--></x>", "no value + #cdata-section + #comment"},
      {"<x>a<!--c--><y/>b</x>", "no value + #comment + y"},
      {"<!DOCTYPE x [<!ENTITY e \"v&#233;\">]><x>&e;</x>", "value 'v\u00E9'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Content(Build(c.xml)->DocumentElement()), c.content) << c.xml;
  }
}

TEST(XmlBuilderTextValues, AChangedValueKeepsItsPlaceAndKind) {
  const auto root = Build("<r>\n <x><![CDATA[a]]></x></r>")->DocumentElement();
  const auto x = root->Childs()[0]->AsTagNode();
  x->SetNodeValue("b");
  EXPECT_EQ(Content(x), "value 'b' cdata");
  EXPECT_EQ(Where(*x->TextNode()), "#text 2:5-2:18");
}

// A value's place is kept as distances from its element's ends when it lies on the lines of
// the tags and near them, and apart otherwise; both read back alike.
TEST(XmlBuilderTextValues, EveryPlaceOfAValue) {
  const std::string longAttribute(300, 'a');
  struct Case {
    std::string Xml;
    std::string Where;
  };
  const Case cases[] = {
      {"<r><x>v</x></r>", "#text 1:7-1:8"},
      {"<r><x></x></r>", "#text 1:7-1:7"},
      {"<r><x>\nv\n</x></r>", "#text 1:7-3:1"},
      {"<r><x\n>v</x\n></r>", "#text 2:2-2:3"},
      {"<r><x b=\"" + longAttribute + "\">v</x></r>", "#text 1:312-1:313"},
      {"<r><x>v</x" + std::string(300, ' ') + "></r>", "#text 1:7-1:8"},
  };
  for (const auto& c : cases) {
    const auto x = Build(c.Xml)->DocumentElement()->Childs()[0]->AsTagNode();
    EXPECT_EQ(Where(*x->TextNode()), c.Where) << c.Xml;
  }
}

TEST(XmlBuilderTextValues, LineBreaksFollowTheDocument) {
  struct Case {
    const char* xml;
    const char* value;
  };
  const Case cases[] = {
      {"<x>a\nb</x>", "a\nb"},
      // A lone CR is a LF, as every parser reads it.
      {"<x>a\rb</x>", "a\nb"},
      {"<x>a\r\nb</x>", "a\r\nb"},
      // One CR LF anywhere makes every break CR LF.
      {"<x>a\nb\rc</x>\r\n", "a\r\nb\r\nc"},
      {"<x><![CDATA[a\nb]]></x>\r\n", "a\r\nb"},
      // Breaks written as references are the characters they name.
      {"<x>a&#10;b&#13;c</x>\r\n", "a\nb\rc"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Build(c.xml)->DocumentElement()->NodeValue(), c.value) << c.xml;
  }
}

TEST(XmlBuilder, KeepsNamesAttributesAndDeclarationAsWritten) {
  const auto document = Build(
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n"
      "<!DOCTYPE ans:r [<!--in the DTD--><!ATTLIST ans:r d CDATA \"x\">]>\n"
      "<ans:r xmlns:ans=\"urn:a\" b='1' c=\"&lt;&quot;\"><ans:s/></ans:r>");
  ASSERT_EQ(document->Childs().size(), 2u) << "the DTD and what it holds make no node";
  const auto& declaration = document->Childs()[0];
  ASSERT_EQ(declaration->Kind(), TXmlNodeKind::Declaration);
  std::vector<std::string> attributes;
  for (const auto& a : declaration->Attributes()) attributes.push_back(a.Name() + "=" + a.Value());
  EXPECT_EQ(attributes,
            (std::vector<std::string>{"version=1.0", "encoding=ISO-8859-1", "standalone=yes"}));

  const auto root = document->DocumentElement();
  EXPECT_EQ(root->Name(), "ans:r");
  attributes.clear();
  for (const auto& a : root->Attributes()) attributes.push_back(a.Name() + "=" + a.Value());
  EXPECT_EQ(attributes, (std::vector<std::string>{"xmlns:ans=urn:a", "b=1", "c=<\""}))
      << "the attributes written, not those the DTD defaults";
  EXPECT_EQ(document->Id(), 1);
  EXPECT_LT(declaration->Id(), root->Id());
  EXPECT_LT(root->Id(), root->Childs()[0]->Id());
  EXPECT_EQ(root->Childs()[0]->Level(), 2);
}

TEST(XmlBuilder, TheDeclaredEncodingIsIgnored) {
  // The text is UTF-8 whatever the declaration says.
  const auto document =
      Build("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><x>S\u00E3o Jo\u00E3o</x>");
  EXPECT_EQ(document->DocumentElement()->NodeValue(), "S\u00E3o Jo\u00E3o");
}

TEST(XmlBuilderErrors, OneErrorWithItsPlace) {
  struct Case {
    const char* xml;
    const char* reason;
    int64_t line;
    int64_t column;
  };
  const Case cases[] = {
      {"", "no element found", 1, 1},
      {"<a>", "no element found", 1, 4},
      {"<a></b>", "mismatched tag", 1, 6},
      {"<a>\n  <b>\n</a>", "mismatched tag", 3, 3},
      {"<a>\r\n\r\n<b>\u00E9<</b></a>", "not well-formed (invalid token)", 3, 6},
      {"<a>\r\r<b>\u00E9\u00E9</a>", "mismatched tag", 3, 8},
      {"<a/><b/>", "junk after document element", 1, 5},
      {"<a x='1' x='2'/>", "duplicate attribute", 1, 10},
      {"<a>&foo;</a>", "undefined entity", 1, 4},
  };
  for (const auto& c : cases) {
    TXmlTextError error;
    EXPECT_EQ(TXmlMappingBuilder().TryGetXml(c.xml, error), nullptr) << c.xml;
    EXPECT_EQ(error.Reason, c.reason) << c.xml;
    EXPECT_EQ(error.Line, c.line) << c.xml;
    EXPECT_EQ(error.Column, c.column) << c.xml;
  }
  try {
    Build("<a>\n</b>");
    FAIL() << "no exception";
  } catch (const EBindingException& e) {
    EXPECT_STREQ(e.what(), "mismatched tag (line 2, column 3)");
  }
}

TEST(XmlBuilderErrors, EveryTruncationFailsCleanly) {
  const std::string xml =
      "<?xml version=\"1.0\"?><!--c--><?p q?><!DOCTYPE r [<!ENTITY e \"v\">]>"
      "<r a=\"&amp;1\"><b>x&e;&#233;</b><c/><![CDATA[d]]><d></d>\u00E7</r>";
  ASSERT_NE(Build(xml), nullptr);
  for (std::size_t length = 0; length < xml.size(); ++length) {
    // The prefix ends where its allocation does, so a read past it is caught by the sanitizer.
    const auto prefix = std::make_unique<char[]>(length + 1);
    std::copy(xml.begin(), xml.begin() + static_cast<std::ptrdiff_t>(length), prefix.get());
    TXmlTextError error;
    EXPECT_EQ(TXmlMappingBuilder().TryGetXml(std::string_view(prefix.get(), length), error),
              nullptr)
        << length;
    EXPECT_FALSE(error.Reason.empty()) << length;
  }
}

// The sample file and every document of the XML framework's fixtures.
std::vector<std::filesystem::path> WellFormedFixtures() {
  const std::filesystem::path fixtures(ZEZ_FIXTURES_DIR);
  std::vector<std::filesystem::path> result{fixtures / "sample.xml"};
  for (const auto& entry : std::filesystem::directory_iterator(fixtures / "xml")) {
    if (entry.path().extension() == ".xml") result.push_back(entry.path());
  }
  return result;
}

std::string ReadFixture(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return vexa::platform::windows1252::ToUtf8(
      std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
}

TEST(XmlBuilder, WritingAndParsingAgainGivesTheSameDocument) {
  const auto fixtures = WellFormedFixtures();
  ASSERT_GE(fixtures.size(), 2u);
  TXmlMappingWriter writer;
  for (const auto& fixture : fixtures) {
    const auto first = Build(ReadFixture(fixture));
    const std::string written = writer.Write(first, true);
    const auto second = Build(written);
    EXPECT_EQ(writer.Write(second, true), written) << fixture;
    EXPECT_EQ(second->Text(), first->Text()) << fixture;
  }
}

// Some megabytes, so that the parser reads it in several pieces: kLayout's cases again and
// again inside one root, on lines of every length, and on one long line.
std::string LargeDocument(std::string_view lineBreak) {
  std::string body = Replaced(kLayout.substr(kLayout.find("<r a")), "\n", std::string(lineBreak));
  body = body.substr(body.find('>') + 1, body.rfind("</r>") - body.find('>') - 1);
  std::string xml = "<?xml version=\"1.0\"?><r>";
  for (int i = 0; xml.size() < 3'500'000; ++i) {
    xml += body;
    xml += "<h>" + std::string(static_cast<std::size_t>(i % 700), 'v') + "</h>";
  }
  return xml + "</r>";
}

// The build of the text of pages, telling it how far the build has passed; the other reader
// of the text passes its end once the build has read `otherEndsAfter` pieces.
IXmlDocumentNodePtr BuildGoingBehind(TTextPages& pages, TXmlTextError& error, int otherEndsAfter) {
  int pieces = 0;
  const auto document = TXmlMappingBuilder().TryGetXml(pages.Text(), error, [&](std::size_t at) {
    if (pieces++ == otherEndsAfter) {
      pages.Passed(TTextPages::TReader::Check, pages.Text().size());
    }
    pages.Passed(TTextPages::TReader::Build, at);
  });
  EXPECT_GT(pieces, otherEndsAfter) << "told after each piece";
  pages.Passed(TTextPages::TReader::Build, pages.Text().size());
  return document;
}

TEST(XmlBuilder, LettingTheTextGoBehindTheBuildGivesTheSameTree) {
  for (const std::string_view lineBreak : {"\n", "\r\n", ""}) {
    const std::string xml = LargeDocument(lineBreak);
    const auto expected = Positions(Build(xml));
    // From the first piece, or from a later one.
    for (const int piecesFirst : {0, 2}) {
      TTextPages pages(std::make_shared<const std::string>(xml));
      TXmlTextError error;
      const auto document = BuildGoingBehind(pages, error, piecesFirst);
      ASSERT_NE(document, nullptr) << error.Reason;
      EXPECT_EQ(Positions(document), expected) << piecesFirst;
#if defined(__linux__)
      const std::string& text = pages.Text();
      EXPECT_GT(text.find_first_not_of('\0', 4096), text.size() - 4096)
          << "the pages behind the build went back to the system";
#endif
    }
  }
}

TEST(XmlBuilderErrors, LettingTheTextGoKeepsTheErrorAndItsLine) {
  std::string xml = LargeDocument("\n");
  xml.insert(xml.find("<h>", xml.size() - 200'000), "<x>\u00E9</y>");
  TXmlTextError kept;
  ASSERT_EQ(TXmlMappingBuilder().TryGetXml(xml, kept), nullptr);
  TXmlTextError error;
  TTextPages pages(std::make_shared<const std::string>(xml));
  ASSERT_EQ(BuildGoingBehind(pages, error, 0), nullptr);
  EXPECT_EQ(error.Reason, "mismatched tag");
  EXPECT_EQ(error.Line, kept.Line);
  EXPECT_EQ(error.Column, kept.Column);
  EXPECT_EQ(error.FilePos, kept.FilePos);
  EXPECT_EQ(error.SrcText, kept.SrcText);
}

}  // namespace
