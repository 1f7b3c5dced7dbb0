#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/TempFolder.h"
#include "support/ToolRun.h"

namespace {

namespace fs = std::filesystem;
using vexa::test::TToolRun;

TEST(TussBuildToolTest, OptionsAreNeverTakenForTheFolder) {
  vexa::test::TempFolder folder;
  const auto run = [&](const std::vector<std::string>& arguments) {
    return vexa::test::RunTool(ZEZ_TUSS_BUILD, arguments, {folder.Path(), folder.Path()});
  };
  const std::string usage = "usage: tuss-build [--sample] [--] CSV_FOLDER OUTPUT.db\n";
  TToolRun result = run({"--bogus", "x"});
  EXPECT_EQ(result.Status, 2);
  EXPECT_EQ(result.Errors, "tuss-build: unknown option --bogus\n" + usage);
  EXPECT_FALSE(fs::exists(folder.Path() / "x"));

  result = run({"--help"});
  EXPECT_EQ(result.Status, 0);
  EXPECT_TRUE(result.Output.starts_with(usage));
  EXPECT_NE(result.Output.find("\nExit status:\n"), std::string::npos);

  fs::copy(ZEZ_FIXTURES_DIR "/tuss", folder.Path() / "-tabelas");
  result = run({"--", "-tabelas", "-tuss.db"});
  EXPECT_EQ(result.Status, 0) << result.Errors;
  EXPECT_TRUE(fs::is_regular_file(folder.Path() / "-tuss.db"));

  result = run({"--", "-tabelas", "-tabelas/tabela_22.csv"});
  EXPECT_EQ(result.Status, 1);
  EXPECT_EQ(result.Errors,
            "tuss-build: -tabelas/tabela_22.csv: is one of the input tables; choose another "
            "output\n");
}

}  // namespace
