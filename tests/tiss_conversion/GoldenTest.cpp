#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "ConversionTestSupport.h"

// The fixtures converted by each step that has edits of its own, held against reviewed golden
// files (Windows-1252, lines ending in LF). A missing golden file is written and the test
// skipped, for review.
namespace conversion_test {
namespace {

struct TGolden {
  TStep Step;
  std::vector<std::string> Kinds;
};

// The case as its name, where gtest would print the struct's raw bytes (heap addresses too).
void PrintTo(const TGolden& c, std::ostream* os) {
  *os << c.Step.From << "-" << c.Step.To;
}

std::string Label(const TStep& step, const std::string& kind) {
  return step.From + "-" + step.To + "-" + kind;
}

fs::path GoldenPath(const std::string& label) {
  return fs::path(ZEZ_FIXTURES_DIR) / "conversion" / "golden" / (label + ".xml");
}

std::string WithoutCarriageReturns(const std::string& text) {
  return ReplacedAll(text, "\r\n", "\n");
}

// The line where two texts first differ, for the failure message.
std::string FirstDifference(const std::string& golden, const std::string& actual) {
  std::istringstream a(golden);
  std::istringstream b(actual);
  std::string left;
  std::string right;
  for (int line = 1;; ++line) {
    const bool moreLeft = static_cast<bool>(std::getline(a, left));
    const bool moreRight = static_cast<bool>(std::getline(b, right));
    if (!moreLeft && !moreRight) return "no difference";
    if (!moreLeft || !moreRight || left != right) {
      return "line " + std::to_string(line) + ":\n  golden: " + (moreLeft ? left : "<end>") +
             "\n  actual: " + (moreRight ? right : "<end>");
    }
  }
}

class GoldenTest : public testing::TestWithParam<TGolden> {};

TEST_P(GoldenTest, TheConvertedFixtureEqualsItsGoldenFile) {
  const TStep& step = GetParam().Step;
  std::vector<std::string> written;
  for (const std::string& kind : GetParam().Kinds) {
    SCOPED_TRACE(kind);
    const std::string label = Label(step, kind);
    const std::string actual =
        WithoutCarriageReturns(Convert(FixtureText(step.From, kind), step.To, step.Up));
    if (!fs::exists(GoldenPath(label))) {
      fs::create_directories(GoldenPath(label).parent_path());
      std::ofstream(GoldenPath(label), std::ios::binary)
          << vexa::platform::windows1252::FromUtf8(actual);
      written.push_back(label);
      continue;
    }
    const std::string golden = ReadText(GoldenPath(label));
    EXPECT_EQ(golden, actual) << FirstDifference(golden, actual);
  }
  if (!written.empty()) GTEST_SKIP() << "golden files written: " << testing::PrintToString(written);
}

const std::vector<std::string> kWithProfessionals{"consulta", "spsadt", "internacao", "honorarios"};

INSTANTIATE_TEST_SUITE_P(OwnEdits, GoldenTest,
                         testing::Values(
                             // The header's version element.
                             TGolden{{"3.02.01", "3.02.02", true}, {"consulta"}},
                             TGolden{{"3.02.02", "3.02.01", false}, {"consulta"}},
                             // Council codes; the dental guide has none.
                             TGolden{{"3.02.02", "3.03.00", true}, kKinds},
                             TGolden{{"3.03.00", "3.02.02", false}, kWithProfessionals},
                             // Item numbers; the consultation has no items.
                             TGolden{{"3.03.03", "3.04.00", true}, kKinds},
                             // Names moved and removed, the regime of attendance.
                             TGolden{{"3.05.00", "4.00.00", true}, kKinds}),
                         [](const testing::TestParamInfo<TGolden>& testInfo) {
                           std::string name = Label(testInfo.param.Step, "");
                           std::replace(name.begin(), name.end(), '.', '_');
                           std::replace(name.begin(), name.end(), '-', '_');
                           return "v" + name.substr(0, name.size() - 1);
                         });

}  // namespace
}  // namespace conversion_test
