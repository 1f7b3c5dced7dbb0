#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "LegacyV2TestSupport.h"
#include "MensagemReads.h"
#include "xml/XmlSchema.h"

// The net of 2.x fixtures: one batch per version and guide kind, each read for every getter of
// the model and written for every date and time field.
using namespace legacy_v2_test;
using vexa::tiss::binding::test::CalendarFields;
using vexa::tiss::binding::test::MensagemReads;
using vexa::xml::TDate;
using vexa::xml::TTime;

namespace {

namespace fs = std::filesystem;

struct TFixture {
  TVersao Versao;
  std::string Kind;
};

void PrintTo(const TFixture& fixture, std::ostream* out) {
  *out << fixture.Versao.Versao << " " << fixture.Kind;
}

std::vector<TFixture> Fixtures() {
  std::vector<TFixture> fixtures;
  for (const TVersao& versao : Versoes()) {
    for (const std::string& kind : Kinds()) fixtures.push_back({versao, kind});
  }
  return fixtures;
}

// The value the test writes into a date or a time field.
TDate NewValue(const vexa::xml::Node<TDate>&) {
  return {2010, 11, 12};
}
TTime NewValue(const vexa::xml::Node<TTime>&) {
  return {7, 8, 0, 0};
}

class LegacyV2Net : public testing::TestWithParam<TFixture> {
 protected:
  std::string Contents() const { return FixtureText(GetParam().Versao.Versao, GetParam().Kind); }
};

// The reads are reviewed once and kept, one file per fixture. Set ZEZ_UPDATE_GOLDEN to write
// the current reads instead (then review the diff).
TEST_P(LegacyV2Net, EveryGetterReadsTheReviewedValues) {
  const fs::path golden = fs::path(ZEZ_FIXTURES_DIR) / "tiss" / "golden" / "reads" /
                          GetParam().Versao.Versao / (GetParam().Kind + ".txt");
  const std::string actual = MensagemReads(BindText(Contents()).Mensagem);
  if (std::getenv("ZEZ_UPDATE_GOLDEN")) {
    fs::create_directories(golden.parent_path());
    std::ofstream(golden, std::ios::binary) << actual;
    GTEST_SKIP() << "golden file written: " << golden;
  }
  std::ifstream file(golden, std::ios::binary);
  const std::string reviewed{std::istreambuf_iterator<char>(file), {}};
  ASSERT_FALSE(reviewed.empty()) << golden;
  EXPECT_EQ(reviewed, actual);
}

// Every date and time field takes a new value, an absent one included; each reads back after
// all were written (a date-time element keeps the half that the other write set), and the file
// stays valid against its version's schema.
TEST_P(LegacyV2Net, EveryDateAndTimeIsWrittenInTheVersionsForm) {
  const TBoundFile file = BindText(Contents());
  const auto fields = CalendarFields(file.Mensagem);
  ASSERT_FALSE(fields.empty());
  for (const auto& field : fields) {
    std::visit([](const auto& node) { node.SetValue(NewValue(node)); }, field.Node);
  }
  for (const auto& field : fields) {
    std::visit(
        [&](const auto& node) {
          EXPECT_EQ(Text(node.Value()), Text(NewValue(node))) << field.Path;
        },
        field.Node);
  }
  const auto schema = vexa::xml::TXmlSchema::FromFile(SchemaPath(GetParam().Versao));
  const auto errors = schema->Validate(file.Render());
  EXPECT_TRUE(errors.empty()) << errors.front().Reason;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, LegacyV2Net, testing::ValuesIn(Fixtures()),
                         [](const testing::TestParamInfo<TFixture>& testInfo) {
                           return testInfo.param.Versao.Label() + "_" + testInfo.param.Kind;
                         });

}  // namespace
