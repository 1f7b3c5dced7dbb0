#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/CaseNames.h"
#include "tiss/validation/DocumentsValidation.h"

namespace vexa::tiss::validation {
namespace {

struct TDocumentCase {
  std::string Text;
  bool Valid;
};

// The case as its name, where gtest would print the struct's raw bytes (heap addresses too).
void PrintTo(const TDocumentCase& c, std::ostream* os) {
  *os << '"' << c.Text << (c.Valid ? "\" valid" : "\" invalid");
}

class CpfTest : public testing::TestWithParam<TDocumentCase> {};
class CnpjTest : public testing::TestWithParam<TDocumentCase> {};
class CnsTest : public testing::TestWithParam<TDocumentCase> {};

TEST_P(CpfTest, ChecksDigits) {
  EXPECT_EQ(TDocumentsValidation::IsValidCpf(GetParam().Text), GetParam().Valid);
}
TEST_P(CnpjTest, ChecksDigits) {
  EXPECT_EQ(TDocumentsValidation::IsValidCnpj(GetParam().Text), GetParam().Valid);
}
TEST_P(CnsTest, ChecksDigits) {
  EXPECT_EQ(TDocumentsValidation::IsValidCNS(GetParam().Text), GetParam().Valid);
}

// The text and the expected answer: "111_444_777_35_invalid".
std::string DocumentCaseName(const testing::TestParamInfo<TDocumentCase>& testInfo) {
  const std::string text = vexa::test::TestName(testInfo.param.Text);
  return (text.empty() ? "empty" : text) + (testInfo.param.Valid ? "_valid" : "_invalid");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, CpfTest, testing::Values(
    TDocumentCase{"11144477735", true},
    TDocumentCase{"52998224725", true},
    TDocumentCase{"11144477734", false},      // wrong second digit
    TDocumentCase{"11144477725", false},      // wrong first digit
    TDocumentCase{"111.444.777-35", false},   // formatted
    TDocumentCase{" 11144477735", false},     // not trimmed
    TDocumentCase{"1114447773", false},       // ten digits
    TDocumentCase{"111444777350", false},     // twelve digits, first eleven valid
    TDocumentCase{"11111111111", false},      // equal digits pass the check digits
    TDocumentCase{"00000000000", false},
    TDocumentCase{"1114447773a", false},
    TDocumentCase{"", false}),
    DocumentCaseName);

INSTANTIATE_TEST_SUITE_P(Cases, CnpjTest, testing::Values(
    TDocumentCase{"11222333000181", true},
    TDocumentCase{"11222333000180", false},
    TDocumentCase{"11222333000171", false},
    TDocumentCase{"11.222.333/0001-81", false},
    TDocumentCase{"1122233300018", false},
    TDocumentCase{"112223330001810", false},  // fifteen digits, first fourteen valid
    TDocumentCase{"00000000000000", false},   // all zero passes the check digits
    TDocumentCase{"11111111111111", false},
    TDocumentCase{"", false}),
    DocumentCaseName);

INSTANTIATE_TEST_SUITE_P(Cases, CnsTest, testing::Values(
    TDocumentCase{"200000000000003", true},   // definitive, "000" and the check digit
    TDocumentCase{"200000000000004", false},
    TDocumentCase{"100000000060018", true},   // check digit 10: "001" and the sum plus 2
    TDocumentCase{"100000000060008", false},
    TDocumentCase{"100000000080000", true},   // check digit 11 becomes 0
    TDocumentCase{"20000000000000", false},   // definitive of fourteen characters
    TDocumentCase{"2000000000000030", false},
    TDocumentCase{"898001160660001", true},   // provisional, sum a multiple of 11
    TDocumentCase{"898001160660002", false},
    TDocumentCase{"700000000000005", true},
    TDocumentCase{"912345678901239", true},
    TDocumentCase{"8980011606600010", false}, // sixteen digits, first fifteen valid
    TDocumentCase{"89800116066000", false},
    TDocumentCase{"898 0011 6066 0001", false},
    TDocumentCase{"89800116066000x", false},
    TDocumentCase{"", false}),
    DocumentCaseName);
// clang-format on

}  // namespace
}  // namespace vexa::tiss::validation
