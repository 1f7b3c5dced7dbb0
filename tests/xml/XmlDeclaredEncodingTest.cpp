#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Windows1252.h"
#include "support/StandardParser.h"
#include "xml/XmlDeclaredEncoding.h"

namespace vexa::xml {
namespace {

struct TDeclarationCase {
  const char* Name;
  std::string_view Text;
  TDeclaredEncoding Encoding;
  bool Declared;
  std::string_view DeclaredName;
};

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
    {"Windows1252", "<?xml version=\"1.0\" encoding=\"Windows-1252\"?><m/>", Windows1252, true,
     "Windows-1252"},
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
    EXPECT_EQ(c.Text.substr(declared.NameOffset, declared.Name.size()), c.DeclaredName);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DeclaredEncodingTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TDeclarationCase>& testInfo) {
                           return std::string(testInfo.param.Name);
                         });

// Names as libxml2 reads them: each is the family whose bytes libxml2 reads so. The Latin-1
// letters (bytes 0xA0 to 0xFF) read as in Windows-1252 only under its family; "Ç" in UTF-8
// reads as "Ç" only under UTF-8; ASCII refuses every byte above 0x7F.
struct TNameCase {
  const char* Name;
  TDeclaredEncoding Encoding;
};

const TNameCase kNames[] = {
    {"ISO-8859-1", Windows1252},
    {"ISO8859_1", Windows1252},
    {"latin1", Windows1252},
    {"Latin-1", Windows1252},
    {"L1", Windows1252},
    {"IBM819", Windows1252},
    {"CP819", Windows1252},
    {"iso-ir-100", Windows1252},
    {"windows-1252", Windows1252},
    {"cp1252", Windows1252},
    {"UTF-8", Utf8},
    {"utf8", Utf8},
    {"US-ASCII", Ascii},
    {"ascii", Ascii},
    {"ANSI_X3.4-1968", Ascii},
    {"UTF-16", Unknown},
    {"ISO-8859-15", Unknown},
    {"no-such-encoding", Unknown},
};

TEST(EncodingNamedTest, EveryNameIsTheFamilyLibxml2ReadsItAs) {
  std::string letters;
  for (int byte = 0xA0; byte <= 0xFF; ++byte) letters += static_cast<char>(byte);
  const std::vector<std::string> asWindows1252{platform::windows1252::ToUtf8(letters)};
  const std::vector<std::string> cedilla{"\xC3\x87"};
  for (const TNameCase& c : kNames) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(EncodingNamed(c.Name), c.Encoding);
    const std::string head = std::string("<?xml version=\"1.0\" encoding=\"") + c.Name + "\"?><a>";
    const auto latin = test::ReadAsStandardParser(head + letters + "</a>", "a");
    const auto utf8 = test::ReadAsStandardParser(head + "\xC3\x87</a>", "a");
    EXPECT_EQ(latin.Values == asWindows1252, c.Encoding == Windows1252);
    EXPECT_EQ(utf8.Values == cedilla, c.Encoding == Utf8);
    if (c.Encoding == Ascii) {
      EXPECT_EQ(test::ReadAsStandardParser(head + "C</a>", "a").Values,
                std::vector<std::string>{"C"});
      EXPECT_FALSE(latin.WellFormed);
    }
  }
}

}  // namespace
}  // namespace vexa::xml
