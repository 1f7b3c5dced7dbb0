#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "support/ToolRun.h"

namespace {

namespace fs = std::filesystem;
using vexa::test::TToolRun;

const fs::path kSchemas(ZEZ_SCHEMA_DIR);
const fs::path kFixtures(ZEZ_FIXTURES_DIR);

class XmlCheckTest : public testing::Test {
 protected:
  TToolRun Run(const std::vector<std::string>& arguments) {
    return vexa::test::RunTool(ZEZ_XML_CHECK, arguments, {FFolder.Path(), FFolder.Path()});
  }
  fs::path Write(const std::string& name, const std::string& bytes) {
    std::ofstream(FFolder.Path() / name, std::ios::binary) << bytes;
    return FFolder.Path() / name;
  }

  vexa::test::TempFolder FFolder;
};

// Several files, each with its own lines; the worst result decides the exit status.
TEST_F(XmlCheckTest, ChecksEveryFileGiven) {
  const fs::path good = Write("bom.xml", "<a>Jos\xE9</a>");
  const fs::path bad = Write("ruim.xml", "<a>\n  <b></a>\n");
  TToolRun run = Run({good.string(), bad.string()});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Output.substr(0, run.Output.find('\n')), good.string() + ": ok");
  EXPECT_NE(run.Output.find("\n" + bad.string() + ":2:"), std::string::npos) << run.Output;

  const fs::path odonto = kFixtures / "tiss" / "4.01.00" / "odonto.xml";
  run = Run({"--schema", (kSchemas / "4.01.00" / "tissV4_01_00.xsd").string(), odonto.string()});
  EXPECT_EQ(run.Status, 0) << run.Output;
  EXPECT_EQ(run.Output, odonto.string() + ": ok\n");
  run = Run({"--schema", (kSchemas / "4.00.00" / "tissV4_00_00.xsd").string(), odonto.string()});
  EXPECT_EQ(run.Status, 1);
  EXPECT_TRUE(run.Output.starts_with(odonto.string() + ":")) << run.Output;
}

// A directory, a FIFO and an endless device are refused at once, each with its reason; the
// other files are still checked.
TEST_F(XmlCheckTest, SpecialFilesAreRefusedWithTheirReason) {
  const fs::path fifo = FFolder.Path() / "fila";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path good = Write("bom.xml", "<a/>");
  const TToolRun run = Run({FFolder.Path().string(), "/dev/zero", fifo.string(),
                            (FFolder.Path() / "falta.xml").string(), good.string()});
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Output, good.string() + ": ok\n");
  EXPECT_EQ(run.Errors, "xml-check: cannot read " + FFolder.Path().string() + ": Is a directory\n" +
                            "xml-check: cannot read /dev/zero: not a regular file\n" +
                            "xml-check: cannot read " + fifo.string() + ": not a regular file\n" +
                            "xml-check: cannot read " + (FFolder.Path() / "falta.xml").string() +
                            ": No such file or directory\n");
}

TEST_F(XmlCheckTest, OptionsHelpAndNamesStartingWithADash) {
  TToolRun run = Run({"--help"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_TRUE(run.Output.starts_with("usage: xml-check [--schema XSD] [--] FILE...\n"));
  EXPECT_NE(run.Output.find("\n  --schema XSD "), std::string::npos);
  EXPECT_NE(run.Output.find("\nExit status:\n"), std::string::npos);

  Write("-a.xml", "<a/>");
  run = Run({"--", "-a.xml"});
  EXPECT_EQ(run.Status, 0) << run.Errors;
  EXPECT_EQ(run.Output, "-a.xml: ok\n");

  const struct {
    std::vector<std::string> Arguments;
    std::string Errors;
  } refused[] = {
      {{}, "xml-check: expected FILE...\n"},
      {{"-a.xml"}, "xml-check: unknown option -a.xml\n"},
      {{"--schema"}, "xml-check: option --schema needs XSD\n"},
  };
  for (const auto& c : refused) {
    run = Run(c.Arguments);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Errors, c.Errors + "usage: xml-check [--schema XSD] [--] FILE...\n");
  }
  run = Run({"--schema", "falta.xsd", "--", "-a.xml"});
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Errors,
            "xml-check: Schema file falta.xsd cannot be read: No such file or directory\n");
}

}  // namespace
