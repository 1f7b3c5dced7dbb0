#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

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

}  // namespace
}  // namespace vexa::xml
