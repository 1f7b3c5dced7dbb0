#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/Files.h"
#include "support/RepeatedStrays.h"
#include "support/StandardParser.h"
#include "support/TempFolder.h"
#include "support/TextEdits.h"
#include "support/ToolRun.h"
#include "xml/XmlTextReading.h"

// A file of stray bytes through every tool: the first 100 strays each at its place, and one
// finding more that counts the rest.
namespace {

namespace fs = std::filesystem;
using vexa::test::TStrayFile;

const fs::path kSchemas(ZEZ_SCHEMA_DIR);

constexpr std::string_view kStrayReason = "O XML declara a codificação \"UTF-8\", mas o caractere";

std::vector<std::string> LinesOf(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The places of the findings that the reasons name, the last the one that counts the rest when
// rest is given.
void ExpectFindings(const std::vector<std::pair<std::pair<int, int>, std::string>>& found,
                    const TStrayFile& file, std::string_view rest) {
  ASSERT_EQ(found.size(), file.Places.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(found[i].first, file.Places[i]);
    const bool counting = !rest.empty() && i + 1 == found.size();
    EXPECT_TRUE(found[i].second.starts_with(counting ? rest : kStrayReason)) << found[i].second;
    EXPECT_NE(found[i].second.find("Para corrigir, use \"Formatar XML\" e depois \"Salvar\""),
              std::string::npos)
        << found[i].second;
  }
}

class RepeatedStrayBytesTest : public testing::Test {
 protected:
  RepeatedStrayBytesTest() {
    const fs::path data = FHome.Path() / "MorvessaTISS" / "ZezovedUROZ";
    fs::create_directories(data);
    fs::copy_file(ZEZ_TUSS_DB, data / "tuss.db");
  }

  vexa::test::TToolRun Run(const std::string& tool, const std::vector<std::string>& arguments) {
    return vexa::test::RunTool(tool, arguments, {FHome.Path(), FFolder.Path()});
  }

  fs::path Write(const std::string& name, const std::string& bytes) {
    std::ofstream(FFolder.Path() / name, std::ios::binary) << bytes;
    return FFolder.Path() / name;
  }

  // tiss-check's text summary of a file: its counts of fatal errors and errors.
  std::pair<int, int> SummaryCounts(const fs::path& file) {
    const std::vector<std::string> lines =
        LinesOf(Run(ZEZ_TISS_CHECK, {"--schemas", kSchemas.string(), "-q", file.string()}).Output);
    EXPECT_FALSE(lines.empty());
    if (lines.empty()) return {};
    std::smatch counts;
    const std::regex summary(": (\\d+) erros? fata(?:l|is), (\\d+) erros?,");
    EXPECT_TRUE(std::regex_search(lines.back(), counts, summary)) << lines.back();
    if (counts.empty()) return {};
    return {std::stoi(counts[1]), std::stoi(counts[2])};
  }

  vexa::test::TempFolder FHome;
  vexa::test::TempFolder FFolder;
};

// xml-check with the file's schema: the encoding findings are its only errors, each line
// "FILE:LINE:COLUMN: reason".
TEST_F(RepeatedStrayBytesTest, XmlCheckListsTheFirstStraysAndCountsTheRest) {
  for (const auto& fixture : vexa::test::kStrayFixtures) {
    for (const auto& c : vexa::test::kRepeatedStrayCases) {
      SCOPED_TRACE(std::string(fixture.Name) + ", " + std::to_string(c.Strays) + " strays");
      const TStrayFile file = vexa::test::StrayFile(fixture, c.Strays);
      const fs::path path = Write("strays.xml", file.Bytes);
      const std::string schema =
          (kSchemas / (std::string(fixture.Path).starts_with("4.01.00")
                           ? "4.01.00/tissV4_01_00.xsd"
                           : "monitoramento-1.02.00/tissMonitoramentoV1_02_00.xsd"))
              .string();
      const fs::path twin = Write("gemeo.xml", file.Twin);
      EXPECT_EQ(Run(ZEZ_XML_CHECK, {"--schema", schema, twin.string()}).Output,
                twin.string() + ": ok\n");
      const vexa::test::TToolRun run = Run(ZEZ_XML_CHECK, {"--schema", schema, path.string()});
      EXPECT_EQ(run.Status, 1);
      std::vector<std::pair<std::pair<int, int>, std::string>> found;
      const std::regex line("^" + path.string() + ":(\\d+):(\\d+): (.*)$");
      for (const std::string& text : LinesOf(run.Output)) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(text, match, line)) << text;
        found.push_back({{std::stoi(match[1]), std::stoi(match[2])}, match[3]});
      }
      ExpectFindings(found, file, c.Rest);
    }
  }
}

// tiss-check: the encoding findings (each naming the first guide where the rule names guides),
// beside what its twin gets; the summary counts the findings given.
TEST_F(RepeatedStrayBytesTest, TissCheckListsTheFirstStraysAndCountsTheRest) {
  for (const auto& fixture : vexa::test::kStrayFixtures) {
    for (const auto& c : vexa::test::kRepeatedStrayCases) {
      SCOPED_TRACE(std::string(fixture.Name) + ", " + std::to_string(c.Strays) + " strays");
      const TStrayFile file = vexa::test::StrayFile(fixture, c.Strays);
      const fs::path path = Write("strays.xml", file.Bytes);
      const fs::path twin = Write("gemeo.xml", file.Twin);
      const vexa::test::TToolRun run = Run(
          ZEZ_TISS_CHECK, {"--schemas", kSchemas.string(), "--format", "tsv", "-q", path.string()});
      EXPECT_EQ(run.Status, 1);
      EXPECT_EQ(run.Errors, "");
      std::vector<std::pair<std::pair<int, int>, std::string>> found;
      std::vector<std::string> guides;
      for (const std::string& text : LinesOf(run.Output)) {
        // FILE, type, line, column, rule, guide, field, reason.
        std::vector<std::string> fields;
        std::istringstream in(text);
        for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
        if (fields.size() < 8 || !fields[4].ends_with(".codificacao")) continue;
        EXPECT_EQ(fields[1], "error");
        found.push_back({{std::stoi(fields[2]), std::stoi(fields[3])}, fields[7]});
        guides.push_back(fields[5]);
      }
      ExpectFindings(found, file, c.Rest);
      if (fixture.Guide) {
        EXPECT_EQ(std::count(guides.begin(), guides.end(), fixture.Guide),
                  static_cast<long>(file.Places.size()));
      }
      const auto [twinFatal, twinErrors] = SummaryCounts(twin);
      EXPECT_EQ(SummaryCounts(path),
                std::make_pair(twinFatal, twinErrors + static_cast<int>(file.Places.size())));
    }
  }
}

// tiss-convert writes each stray's character in UTF-8: the result has no encoding finding, reads
// back to the program and to libxml2 as the text converted, and its hash is that of the text
// libxml2 reads.
TEST_F(RepeatedStrayBytesTest, TissConvertWritesEveryStrayAsItsCharacter) {
  const auto& fixture = vexa::test::kStrayFixtures[0];
  for (const auto& c : vexa::test::kRepeatedStrayCases) {
    SCOPED_TRACE(std::to_string(c.Strays) + " strays");
    const TStrayFile file = vexa::test::StrayFile(fixture, c.Strays);
    const fs::path path = Write("strays.xml", file.Bytes);
    const fs::path out = FFolder.Path() / "convertido.xml";
    const vexa::test::TToolRun run =
        Run(ZEZ_TISS_CONVERT, {"-o", out.string(), path.string(), "4.00.00"});
    EXPECT_EQ(run.Status, 0) << run.Errors;
    EXPECT_EQ(run.Errors, "");
    const std::string written = vexa::platform::ReadRegularFile(out);
    std::string comment = "<!--";
    for (std::size_t i = 0; i < c.Strays; ++i) comment += "\xC3\xA3";
    comment += "-->";
    EXPECT_NE(vexa::xml::ReadText(std::string(written)).Text.find(comment), std::string::npos);
    const vexa::test::TStandardReading standard = vexa::test::ReadAsStandardParser(written, "hash");
    ASSERT_TRUE(standard.WellFormed) << standard.Error;
    EXPECT_EQ(standard.Values, std::vector<std::string>{vexa::test::StandardHash(written)});
    EXPECT_EQ(Run(ZEZ_XML_CHECK, {out.string()}).Output, out.string() + ": ok\n");
  }
}

}  // namespace
