/*
 * Checks how the encoding a document declares is read, which family of bytes a name stands for,
 * and how a text is made to declare another encoding. The first is tested against a table of
 * declarations. The other two are held against libxml2 itself: bytes are parsed under the declared
 * name and the values read are compared. Because looking up a name can make libxml2 raise errors,
 * one test also guards the calling thread's error handler and a parser running in another thread.
 */
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <atomic>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/Windows1252.h"
#include "support/DeclaredEncodingCases.h"
#include "support/StandardParser.h"
#include "xml/XmlDeclaredEncoding.h"

namespace vexa::xml {
namespace {

// Declared is kept apart from Encoding because neither tells the other: an unknown or empty name
// is declared yet Unknown, while a missing or unterminated one is not declared and counts as Utf8.
struct TDeclarationCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* Name;
  std::string_view Text;
  TDeclaredEncoding Encoding;
  bool Declared;
  // The name as the text spells it, with its case kept.
  std::string_view DeclaredName;
};

// GoogleTest finds this by argument lookup and prints the case's name; without it a failure would
// show the struct's raw bytes.
void PrintTo(const TDeclarationCase& c, std::ostream* os) {
  *os << c.Name;
}

using enum TDeclaredEncoding;

// clang-format off
const TDeclarationCase kCases[] = {
    {"NoDeclarationIsUtf8", "<m/>", Utf8, false, ""},
    {"ADeclarationWithoutEncodingIsUtf8", "<?xml version=\"1.0\"?><m/>", Utf8, false, ""},
    {"Utf8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><m/>", Utf8, true, "UTF-8"},
    {"LatinInAnyCase", "<?xml version='1.0' encoding='iso-8859-1'?><m/>", Windows1252, true,
     "iso-8859-1"},
    {"Windows1252", "<?xml version=\"1.0\" encoding=\"Windows-1252\"?><m/>", Windows1252Strict,
     true, "Windows-1252"},
    {"Ascii", "<?xml version=\"1.0\" encoding=\"us-ascii\"?><m/>", Ascii, true, "us-ascii"},
    {"BlanksAroundTheEqualsSign", "<?xml version=\"1.0\" encoding = \"UTF-8\" ?><m/>", Utf8, true,
     "UTF-8"},
    {"AnUnknownName", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><m/>", Unknown, true, "UTF-16"},
    {"AnEmptyName", "<?xml version=\"1.0\" encoding=\"\"?><m/>", Unknown, true, ""},
    {"ADeclarationNotAtTheStartIsNone", " <?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><m/>",
     Utf8, false, ""},
    {"EncodingOnlyAfterTheDeclaration",
     "<?xml version=\"1.0\"?><m encoding=\"ISO-8859-1\"/>", Utf8, false, ""},
    {"AnUnterminatedName", "<?xml version=\"1.0\" encoding=\"UTF-8", Utf8, false, ""},
    {"APartOfAnotherWordIsNoEncoding", "<?xml version=\"1.0\" xencoding=\"ASCII\"?><m/>", Utf8,
     false, ""},
};
// clang-format on

class DeclaredEncodingTest : public testing::TestWithParam<TDeclarationCase> {};

TEST_P(DeclaredEncodingTest, ReadsTheDeclaration) {
  const TDeclarationCase& c = GetParam();
  const TEncodingDeclaration declared = DeclaredEncoding(c.Text);
  EXPECT_EQ(declared.Encoding, c.Encoding);
  EXPECT_EQ(declared.Declared, c.Declared);
  EXPECT_EQ(declared.Name, c.DeclaredName);
  if (declared.Declared) {
    // NameOffset counts from the start of the text. In <?xml version="1.0" encoding="UTF-8"?> the
    // name starts at 30 and has 5 characters.
    EXPECT_EQ(c.Text.substr(declared.NameOffset, declared.Name.size()), c.DeclaredName);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DeclaredEncodingTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TDeclarationCase>& testInfo) {
                           return std::string(testInfo.param.Name);
                         });

// Every name is the family whose bytes libxml2 reads so (DeclaredEncodingCases tells how).
TEST(EncodingNamedTest, EveryNameIsTheFamilyLibxml2ReadsItAs) {
  std::string printable;
  for (char c = ' '; c <= '~'; ++c) {
    // '<' and '&' would be read as markup, which leaves 93 of the 95 printable characters.
    if (c != '<' && c != '&') printable += c;
  }
  std::string letters;
  // An int counter, because a char could not count past 0xFF to end the loop. Windows-1252 and
  // ISO-8859-1 agree on these bytes, so one expected value serves both.
  for (int byte = 0xA0; byte <= 0xFF; ++byte) letters += static_cast<char>(byte);
  const std::vector<std::string> asWindows1252{platform::windows1252::ToUtf8(letters)};
  const std::vector<std::string> cedilla{"\xC3\x87"};
  for (const test::TEncodingNameCase& c : test::kEncodingNames) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(EncodingNamed(c.Name), c.Encoding);
    const std::string head = std::string("<?xml version=\"1.0\" encoding=\"") + c.Name + "\"?><a>";
    const auto read = [&](std::string_view bytes) {
      return test::ReadAsStandardParser(head + std::string(bytes) + "</a>", "a");
    };
    // An Unknown name has to prove that it fits no family. Without Bytes, plain ASCII must already
    // read differently; with a Reading, libxml2 must give that reading for the Bytes; with Bytes
    // alone, the parse must fail.
    if (c.Encoding == Unknown) {
      if (c.Bytes.empty()) {
        EXPECT_NE(read(printable).Values, std::vector<std::string>{printable});
      } else if (c.Reading) {
        EXPECT_EQ(read(c.Bytes).Values, std::vector<std::string>{c.Reading});
      } else {
        EXPECT_FALSE(read(c.Bytes).WellFormed);
      }
      continue;
    }
    EXPECT_EQ(read(printable).Values, std::vector<std::string>{printable});
    const auto latin = read(letters);
    const bool codePage = c.Encoding == Windows1252 || c.Encoding == Windows1252Strict;
    // Compared both ways: a code page must read the letters so, and a Utf8 or Ascii name must not.
    EXPECT_EQ(latin.Values == asWindows1252, codePage);
    // The five bytes Windows-1252 leaves unassigned. They alone tell the two code page families
    // apart: Windows1252 accepts them and Windows1252Strict refuses them.
    for (const char unassigned : {'\x81', '\x8D', '\x8F', '\x90', '\x9D'}) {
      if (codePage) {
        EXPECT_EQ(read(std::string(1, unassigned)).WellFormed, c.Encoding == Windows1252);
      }
    }
    // These two bytes are one letter in UTF-8 but two characters in a code page.
    EXPECT_EQ(read("\xC3\x87").Values == cedilla, c.Encoding == Utf8);
    if (c.Encoding == Ascii) {
      EXPECT_FALSE(latin.WellFormed);
    }
  }
}

// The first argument is the pointer registered with the handler, here an int that must live as
// long as the handler is set.
void CountError(void* count, xmlErrorPtr) {
  ++*static_cast<int*>(count);
}

// The errors libxml2's decoders raise while a name is looked up stay inside the look-up: this
// thread's handler sees none of them and is its handler again after it, and another thread
// parsing all the while gets every error of its own.
TEST(EncodingNamedTest, ALookUpKeepsLibxml2sErrorsToItself) {
  constexpr std::string_view kBroken = "<a><b></a>";
  const auto parseBroken = [&] {
    // Without the recover option a broken text gives a null document, which xmlFreeDoc accepts.
    xmlFreeDoc(xmlReadMemory(kBroken.data(), static_cast<int>(kBroken.size()), "broken.xml",
                             nullptr, XML_PARSE_NONET));
  };
  // One broken text may raise several errors, so their number is measured first and used as the
  // unit below.
  int errorsOfOne = 0;
  xmlSetStructuredErrorFunc(&errorsOfOne, CountError);
  parseBroken();
  ASSERT_GT(errorsOfOne, 0);

  // Atomic because one thread writes it while the other reads it. The plain counters of the other
  // thread are read only after join.
  std::atomic<bool> lookingUp = true;
  int parsed = 0;
  int errorsThere = 0;
  std::thread parser([&] {
    // libxml2 keeps this handler per thread, so it has to be set inside the thread that parses.
    xmlSetStructuredErrorFunc(&errorsThere, CountError);
    // The test comes after the parse, so at least one text is parsed even if the look-ups end
    // first.
    do {
      parseBroken();
      ++parsed;
    } while (lookingUp);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
  });
  int errorsHere = 0;
  // A fresh counter starts at zero, so a single error leaking out of a look-up would show.
  xmlSetStructuredErrorFunc(&errorsHere, CountError);
  for (const char* name : {"ISO646-FR", "ISO646-IT", "ISO646-NO", "EUC-JP-MS", "ISO_6937"}) {
    EXPECT_EQ(EncodingNamed(name), Unknown);
  }
  lookingUp = false;
  parser.join();
  EXPECT_EQ(errorsHere, 0);
  // If one text raises 2 errors, 50 parses must give 100: fewer means that a look-up swallowed
  // some, more that its own errors landed here.
  EXPECT_EQ(errorsThere, parsed * errorsOfOne);
  // Shows that the handler and its counter are in place again after the look-ups, not merely
  // silent.
  parseBroken();
  EXPECT_EQ(errorsHere, errorsOfOne);
  // The handler points to a local counter, so it is taken off before the test returns.
  xmlSetStructuredErrorFunc(nullptr, nullptr);
}

// A declaration made to name ISO-8859-1: the result is what libxml2 reads in ISO-8859-1 (an
// "\xE9" byte read as "é"), with the rest of the text as it was.
TEST(DeclaringEncodingTest, TheTextThenDeclaresTheEncodingAndIsOtherwiseKept) {
  // XML fixes the order version, encoding, standalone, so an added encoding goes between the other
  // two. An added declaration gets its own line, ended by CR LF where the text uses it and by LF
  // where the text has no break.
  const struct {
    const char* Name;
    std::string_view Text;
    std::string_view Declaring;
  } cases[] = {
      {"a name replaced, its quotes kept", "<?xml version='1.0' encoding='utf-16'?>\n<a>\xE9</a>",
       "<?xml version='1.0' encoding='ISO-8859-1'?>\n<a>\xE9</a>"},
      {"none declared, before standalone",
       "<?xml version=\"1.0\" standalone=\"yes\"?>\n<a>\xE9</a>",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n<a>\xE9</a>"},
      {"no declaration, its line break that of the text", "<!-- c -->\r\n<a>\xE9</a>\r\n",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<!-- c -->\r\n<a>\xE9</a>\r\n"},
      {"no declaration on a single line", "<a>\xE9</a>",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>\xE9</a>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string declaring = DeclaringEncoding(c.Text, "ISO-8859-1");
    EXPECT_EQ(declaring, c.Declaring);
    // A lone \xE9 is not valid UTF-8, so this parse succeeds only if libxml2 obeys the new
    // declaration.
    const test::TStandardReading read = test::ReadAsStandardParser(declaring, "a");
    ASSERT_TRUE(read.WellFormed) << read.Error;
    EXPECT_EQ(read.Values, std::vector<std::string>{"\xC3\xA9"});
  }
}

}  // namespace
}  // namespace vexa::xml
