/*
 * Checks the text TXmlMappingWriter makes of trees built by hand: its layout, its encoding
 * declaration, its escapes and what it refuses. Most tests build a tree, write it and compare the
 * text in full, so that a stray blank or line break fails. The declaration's encoding and the
 * reading set on the document together decide which characters stand as they are, which become
 * references and which are lost. Content that would break the XML is accepted into the tree and
 * raises EXmlWriterError only when written.
 */
#include <gtest/gtest.h>

#include "xml/HandBuiltTree.h"
#include "xml/XmlExceptions.h"
#include "xml/XmlWriter.h"

using namespace vexa::xml;
using namespace vexa::xml::testing;

namespace {

// Gives each test a fresh tree with the kinds of node the writer lays out differently. The line
// breaks in the drawing below are not in the tree, so any break in the output comes from the
// writer.
class WriterTest : public ::testing::Test {
 protected:
  // <?xml version="1.0" encoding="ISO-8859-1"?>
  // <ans:root xmlns:ans="urn:a"><ans:value>12</ans:value><ans:group><ans:empty/>
  //   <ans:blank></ans:blank><!-- note --><![CDATA[a<b]]><?pi go?></ans:group></ans:root>
  void SetUp() override {
    AddDeclaration(doc, {{"version", "1.0"}, {"encoding", "ISO-8859-1"}});
    root = AddElement(doc, "ans:root");
    // The namespace declaration is an ordinary attribute, and the writer puts it out like any
    // other.
    root->Attributes().emplace_back("xmlns:ans", "urn:a");
    AddElement(root, "ans:value", "12");
    group = AddElement(root, "ans:group");
    // Without a value this is written <ans:empty/>, while the empty value of the next element
    // gives a start and an end tag. The writer must keep the two apart.
    AddElement(group, "ans:empty");
    AddElement(group, "ans:blank", "");
    Add<TXmlComment>(group, " note ");
    Add<TXmlCDataSection>(group, "a<b");
    Add<TXmlProcessingInstruction>(group, "pi", "go");
  }

  // One writer serves several calls within a test, so nothing of an earlier Write may show in a
  // later one.
  TXmlMappingWriter writer;
  IXmlDocumentNodePtr doc = NewDocument();
  IXmlTagNodePtr root;
  IXmlTagNodePtr group;
};

TEST_F(WriterTest, IndentedDocument) {
  // Two blanks a level and CR LF between lines, with no line break after the root. An element that
  // has only a value stays on one line, as a break inside it would become part of the value.
  EXPECT_EQ(writer.Write(doc, true),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
            "<ans:root xmlns:ans=\"urn:a\">\r\n"
            "  <ans:value>12</ans:value>\r\n"
            "  <ans:group>\r\n"
            "    <ans:empty/>\r\n"
            "    <ans:blank></ans:blank>\r\n"
            "    <!-- note -->\r\n"
            "    <![CDATA[a<b]]>\r\n"
            "    <?pi go?>\r\n"
            "  </ans:group>\r\n"
            "</ans:root>");
  EXPECT_EQ(doc->Xml(), writer.Write(doc, true)) << "a node's Xml is its indented text";
}

TEST_F(WriterTest, FlatDocument) {
  const std::string flat =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
      "<ans:root xmlns:ans=\"urn:a\"><ans:value>12</ans:value><ans:group><ans:empty/>"
      "<ans:blank></ans:blank><!-- note --><![CDATA[a<b]]><?pi go?></ans:group></ans:root>";
  EXPECT_EQ(writer.Write(doc), flat);
  // Spells out the arguments the call above leaves to their defaults; the declared encoding stays.
  EXPECT_EQ(writer.Write(doc, false, ""), flat);
}

TEST_F(WriterTest, ASubtreeIsIndentedFromItsOwnLevelAndStopsAtItsEnd) {
  // A sibling right after the group: a walk that goes from the last child on to the next node has
  // to stop on coming back to where it started.
  AddElement(root, "ans:after", "not written");
  EXPECT_EQ(writer.Write(group, true),
            "<ans:group>\r\n"
            "  <ans:empty/>\r\n"
            "  <ans:blank></ans:blank>\r\n"
            "  <!-- note -->\r\n"
            "  <![CDATA[a<b]]>\r\n"
            "  <?pi go?>\r\n"
            "</ans:group>");
  EXPECT_EQ(writer.Write(root->Childs()[0], true), "<ans:value>12</ans:value>");
  EXPECT_EQ(writer.Write(root->Childs()[0]->AsTagNode()->TextNode(), true), "")
      << "a text value node alone writes nothing";
}

TEST_F(WriterTest, ForcedEncoding) {
  const std::string body = "<ans:root xmlns:ans=\"urn:a\">";
  // 38 is the length of the expected declaration, so the comparison ends just after the root's
  // start tag. The forced name replaces ISO-8859-1.
  EXPECT_EQ(writer.Write(doc, false, "UTF-8").substr(0, 38 + body.size()),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body);

  auto bare = NewDocument();
  AddDeclaration(bare, {{"version", "1.0"}, {"standalone", "yes"}});
  AddElement(bare, "a");
  EXPECT_EQ(writer.Write(bare, true, "UTF-8"),
            "<?xml version=\"1.0\" standalone=\"yes\" encoding=\"UTF-8\"?>\r\n<a/>");
  // The forced encoding went only into the text written: the declaration in the tree still has
  // none.
  EXPECT_EQ(writer.Write(bare, true), "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<a/>");

  auto undeclared = NewDocument();
  AddElement(undeclared, "a");
  EXPECT_EQ(writer.Write(undeclared, true, "UTF-8"), "<a/>") << "no declaration is added";
}

TEST_F(WriterTest, Escaping) {
  auto out = NewDocument();
  // The text holds all three line breaks, CR LF, CR and LF, and each is written as a single LF.
  // Quotes and tabs stand as they are in a text, but "&", "<" and ">" are escaped.
  auto e = AddElement(out, "e", "1 > 0 & 0 < 1\r\nCR LF\rCR\nLF\t\"quoted\" 'single'");
  // In an attribute the double quote would end the value, and a parser turns a literal tab or line
  // break into a blank, so these are written as references. CR LF keeps both its characters here,
  // as &#xD;&#xA;.
  e->Attributes().emplace_back("a", "say \"hi\"\ttab\r\nCR LF\rCR\nLF 'single' & <>");
  // An attribute value keeps each CR and LF as a reference: a parser reads no other there.
  EXPECT_EQ(
      writer.Write(out),
      "<e a=\"say &quot;hi&quot;&#x9;tab&#xD;&#xA;CR LF&#xD;CR&#xA;LF 'single' &amp; &lt;&gt;\">"
      "1 &gt; 0 &amp; 0 &lt; 1\nCR LF\nCR\nLF\t\"quoted\" 'single'</e>");
}

TEST_F(WriterTest, ACDataTextValueStaysCData) {
  auto out = NewDocument();
  auto e = AddElement(out, "e");
  // The last argument marks the value as CDATA, so "<" and "&" are written without escapes.
  e->SetTextNode(std::make_shared<TXmlTextNode>(e, "<raw & text>", true));
  EXPECT_EQ(writer.Write(out), "<e><![CDATA[<raw & text>]]></e>");
}

// Under ISO-8859-1 a character the code page lacks is a reference, never "?"; "€" stays the
// code page's byte, and only an invalid byte is the substitute.
TEST_F(WriterTest, CharactersOutsideTheCodePageAreReferences) {
  auto out = NewDocument();
  AddDeclaration(out, {{"version", "1.0"}, {"encoding", "ISO-8859-1"}});
  // A reference gives the code point in decimal: U+2713 is 10003 and U+4E2D is 20013. U+1F600 is
  // one reference, 128512, and not two surrogates. The byte 0xFF never occurs in UTF-8, so it
  // stands for no character and becomes "?".
  AddElement(out, "e", "S\u00e3o Jos\u00e9 \u20ac 5 \u2713 \u4e2d\U0001F600 bad \xff byte");
  EXPECT_EQ(
      writer.Write(out),
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><e>S\u00e3o Jos\u00e9 \u20ac 5 &#10003; "
      "&#20013;&#128512; bad ? byte</e>");
}

// A document read as UTF-8 is written in UTF-8 as it stands, a comment's characters too; once
// its declaration names ISO-8859-1 it is written as one read in Windows-1252.
TEST_F(WriterTest, ADocumentReadAsUtf8IsWrittenAsItStands) {
  const struct {
    const char* Encoding;
    std::string Written;
  } cases[] = {
      {"UTF-8", "<r><e>S\u00e3o \u2265 \u4e2d</e><!--\u4e2d--></r>"},
      {"ISO-8859-1", "<r><e>S\u00e3o &#8805; &#20013;</e><!--?--></r>"},
  };
  for (const auto& c : cases) {
    auto out = NewDocument();
    // Marks the document as read from UTF-8 without a byte-order mark; the other tests leave the
    // reading as NewDocument sets it.
    out->SetReading({TTextCodec::Utf8, false});
    AddDeclaration(out, {{"version", "1.0"}, {"encoding", c.Encoding}});
    const auto r = AddElement(out, "r");
    AddElement(r, "e", "S\u00e3o \u2265 \u4e2d");
    // A parser does not expand references inside a comment, so under ISO-8859-1 this character can
    // only become "?", while the same one in the element is kept as &#20013;.
    r->AddChild(std::make_shared<TXmlComment>(r, "\u4e2d"));
    EXPECT_EQ(writer.Write(out),
              std::string("<?xml version=\"1.0\" encoding=\"") + c.Encoding + "\"?>" + c.Written)
        << c.Encoding;
  }
}

// A document without a declaration is UTF-8 to other systems: what they would not read from
// the Windows-1252 bytes as the program does is a reference.
TEST_F(WriterTest, InAUtf8DocumentSuchCharactersAreReferences) {
  auto out = NewDocument();
  // The same text as under ISO-8859-1 above, but now "ã" (227), "é" (233) and "€" (8364) become
  // references too, leaving only ASCII in the output.
  AddElement(out, "e", "S\u00e3o Jos\u00e9 \u20ac 5 \u2713 \u4e2d\U0001F600 bad \xff byte");
  EXPECT_EQ(writer.Write(out),
            "<e>S&#227;o Jos&#233; &#8364; 5 &#10003; &#20013;&#128512; bad ? byte</e>");
}

TEST_F(WriterTest, AnElementWithChildrenWritesOnlyTheChildren) {
  auto out = NewDocument();
  auto a = AddElement(out, "a");
  AddElement(a, "b", "1");
  // The value is set without an error, but Write passes over it in silence as soon as the element
  // has children.
  a->SetNodeValue("hidden");
  EXPECT_EQ(writer.Write(out), "<a><b>1</b></a>");
}

TEST_F(WriterTest, RefusesWhatCannotBeWritten) {
  struct Case {
    const char* what;
    std::function<void(const IXmlNodePtr& parent)> add;
    const char* message;
  };
  // Each message quotes the refused content in full. "--" is not allowed within a comment, "]]>"
  // and "?>" would end their sections early, and the target "xml" is reserved in either letter
  // case. The "z" after \x01 is no hexadecimal digit, so the escape ends where it should.
  const Case cases[] = {
      {"control character in a text value",
       [](const IXmlNodePtr& p) { AddElement(p, "e", "a\x01z"); },
       "\"a\x01z\" is not a valid text."},
      {"U+FFFE in a text value", [](const IXmlNodePtr& p) { AddElement(p, "e", "a\uFFFEz"); },
       "\"a\uFFFEz\" is not a valid text."},
      {"control character in an attribute",
       [](const IXmlNodePtr& p) { AddElement(p, "e")->Attributes().emplace_back("a", "\x1f"); },
       "\"\x1f\" is not a valid text."},
      {"element name starting with a digit", [](const IXmlNodePtr& p) { AddElement(p, "1e"); },
       "\"1e\" is not a valid XML name."},
      {"element name with a blank", [](const IXmlNodePtr& p) { AddElement(p, "a b"); },
       "\"a b\" is not a valid XML name."},
      {"empty attribute name",
       [](const IXmlNodePtr& p) { AddElement(p, "e")->Attributes().emplace_back("", "v"); },
       "\"\" is not a valid XML name."},
      {"comment holding --", [](const IXmlNodePtr& p) { Add<TXmlComment>(p, "a--b"); },
       "\"a--b\" is not a valid comment."},
      {"comment ending in -", [](const IXmlNodePtr& p) { Add<TXmlComment>(p, "a-"); },
       "\"a-\" is not a valid comment."},
      {"CDATA holding its end", [](const IXmlNodePtr& p) { Add<TXmlCDataSection>(p, "a]]>b"); },
       "\"a]]>b\" is not a valid CDATA section."},
      {"processing instruction named xml",
       [](const IXmlNodePtr& p) { Add<TXmlProcessingInstruction>(p, "XML", "x"); },
       "\"XML x\" is not a valid processing instruction."},
      {"processing instruction holding its end",
       [](const IXmlNodePtr& p) { Add<TXmlProcessingInstruction>(p, "pi", "a?>b"); },
       "\"pi a?>b\" is not a valid processing instruction."},
  };
  for (const auto& c : cases) {
    auto out = NewDocument();
    auto element = AddElement(out, "root");
    // Outside the try on purpose: building the tree must accept the bad content, and an exception
    // here would fail the test instead of passing for the writer's refusal.
    c.add(element);
    try {
      writer.Write(out, true);
      // Reached only if Write returned, which means the content went out unchecked.
      ADD_FAILURE() << c.what << ": written";
    } catch (const EXmlWriterError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.what;
    }
  }
  // EXPECT_THROW sees only the type, so the inner handler compares the message and throws again
  // for the outer check.
  EXPECT_THROW(
      {
        try {
          writer.Write(nullptr);
        } catch (const EXmlWriterError& e) {
          EXPECT_STREQ(e.what(), "AObj must be an TXmlNode.");
          throw;
        }
      },
      EXmlWriterError);
}

TEST_F(WriterTest, NamesAcceptXmlNameCharacters) {
  auto out = NewDocument();
  // Hyphen, point, underscore, digit and accented letters are all allowed after the first
  // character. The accents stay as they are even without a declaration, because a name cannot hold
  // a reference.
  auto e = AddElement(out, "ans:a-b.c_d\u00e7\u00e3o1");
  e->Attributes().emplace_back("xml:lang", "pt");
  EXPECT_EQ(writer.Write(out), "<ans:a-b.c_d\u00e7\u00e3o1 xml:lang=\"pt\"/>");
}

TEST_F(WriterTest, AVeryDeepTreeIsWrittenWithoutRecursion) {
  // Deep enough that one call frame a level could exhaust the stack. The tree is written flat,
  // since indenting it would add some 80 billion blanks.
  constexpr int kDepth = 200000;
  auto out = NewDocument();
  IXmlNodePtr node = out;
  // Each new element becomes the parent of the next, making a single chain.
  for (int i = 0; i < kDepth; ++i) node = AddElement(node, "d");
  std::string expected;
  // Starts at 1 because the innermost element has no content and is written <d/>: a depth of 3
  // gives <d><d><d/></d></d>.
  for (int i = 1; i < kDepth; ++i) expected += "<d>";
  expected += "<d/>";
  for (int i = 1; i < kDepth; ++i) expected += "</d>";
  EXPECT_EQ(writer.Write(out), expected);
}

}  // namespace
